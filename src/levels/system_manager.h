#pragma once
// The boot scene's system object "SYSTEM": keeps it alive for the whole run
// (when it is a root object) and starts the services on it in a fixed order.
// At creation: VR_System.Init, then PlatformyManager.Init. When first
// enabled: KvalitaSystem.Init, then NactiScenuInit.Init (the boot decision).
// A missing service is logged and skipped; a stand-in system object without
// NactiScenuInit (a scene opened on its own) thus loads nothing.

#include "platform/core/object.h"

namespace pondhop {

class SystemManager : public pf::Component {
public:
    void OnCreate() override;
    void OnStart() override;
};

}  // namespace pondhop
