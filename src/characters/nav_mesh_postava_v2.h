#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Navigation character. `cilNastaven` turns true once the character has
// picked its first target; stopping and resuming set the stopped flag of the
// navigation agent on the same object.

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class NavMesh_Postava_V2 : public pf::Component {
public:
    bool cilNastaven = false;  // the first target has been chosen

    bool CilNastaven() const { return cilNastaven; }
    void ZastavPohyb();    // the agent brakes to a halt and keeps its path
    void PokracujPohyb();  // the agent walks on

    static void Reflect(pf::Fields<NavMesh_Postava_V2>& f);
};

}  // namespace pondhop
