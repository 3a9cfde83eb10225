#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// First-generation navigation character. Stopping and resuming set the
// stopped flag of the navigation agent on the same object.

#include "platform/core/object.h"

namespace pondhop {

class NavMesh_Postava : public pf::Component {
public:
    void ZastavPohyb();    // the agent brakes to a halt and keeps its path
    void PokracujPohyb();  // the agent walks on
};

}  // namespace pondhop
