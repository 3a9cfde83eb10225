#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// An ability pick-up: which abilities it grants, and the callback that runs
// when it is collected (the level play state sets it to open a tutorial).

#include <functional>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class PlatformOvladaniAktivator : public pf::Component {
public:
    bool aktivujDvojitySkok = true;
    bool aktivujZmenuGravitace = true;
    std::function<void()> metodaAktivator;  // run when taken; empty = nothing

    static void Reflect(pf::Fields<PlatformOvladaniAktivator>& f);
};

}  // namespace pondhop
