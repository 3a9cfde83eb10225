#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The frog's slow fall; `zmenaGravitace` is the request flag the on-screen
// button and the pause release write.

#include "platform/handle.h"
#include "platform/object.h"

namespace pondhop {

class PlatformOvladaniZmenaGravitace : public pf::Component, public pf::Singleton<PlatformOvladaniZmenaGravitace> {
public:
    bool zmenaGravitace = false;  // slow fall is requested

    void OnCreate() override;
};

}  // namespace pondhop
