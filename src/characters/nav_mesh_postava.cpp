#include "characters/nav_mesh_postava.h"

#include "platform/navigation/navigation.h"

namespace pondhop {

void NavMesh_Postava::ZastavPohyb() {
    if (auto* agent = GetComponent<pf::NavMeshAgent>()) {
        agent->SetStopped(true);
    }
}

void NavMesh_Postava::PokracujPohyb() {
    if (auto* agent = GetComponent<pf::NavMeshAgent>()) {
        agent->SetStopped(false);
    }
}

}  // namespace pondhop
