#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Platform flags of the device the game runs on.

#include "platform/object.h"

namespace pondhop {

class PlatformyManager : public pf::Component {
public:
    // True on a TV device (as the device profile says).
    static bool MamTV();
};

}  // namespace pondhop
