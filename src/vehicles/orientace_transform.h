#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Orientation following of a scene object; `aktivni` switches it.

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OrientaceTransform : public pf::Component {
public:
    bool aktivni = true;  // the orientation following runs

    static void Reflect(pf::Fields<OrientaceTransform>& f);
};

}  // namespace pondhop
