#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// A game mode's replacement of the VR steering settings.

#include "platform/object.h"

namespace pondhop {

class VR_OvladaniOverride : public pf::Component {
public:
    // Applies this override's steering settings; logs "VROO: " + the object's
    // name (the steering records come with the VR steering).
    void ProvedOverride();
};

}  // namespace pondhop
