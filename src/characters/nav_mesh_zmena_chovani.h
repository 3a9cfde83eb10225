#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// A behaviour switch of a navigation character; its changes wait while
// `zapnuto` is false.

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class NavMesh_ZmenaChovani : public pf::Component {
public:
    bool zapnuto = true;  // behaviour changes may run

    static void Reflect(pf::Fields<NavMesh_ZmenaChovani>& f);
};

}  // namespace pondhop
