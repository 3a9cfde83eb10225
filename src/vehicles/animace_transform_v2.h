#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Second-generation scripted motion; `pozice.aktivni` switches its position animation.

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class AnimaceTransform_V2 : public pf::Component {
public:
    struct Pozice {
        bool aktivni = false;  // the position animation runs
        static void Reflect(pf::Fields<Pozice>& f);
    };

    Pozice pozice;

    static void Reflect(pf::Fields<AnimaceTransform_V2>& f);
};

}  // namespace pondhop
