#include "characters/nav_mesh_postava_v2.h"

#include "platform/navigation/navigation.h"

namespace pondhop {

void NavMesh_Postava_V2::ZastavPohyb() {
    if (auto* agent = GetComponent<pf::NavMeshAgent>()) {
        agent->SetStopped(true);
    }
}

void NavMesh_Postava_V2::PokracujPohyb() {
    if (auto* agent = GetComponent<pf::NavMeshAgent>()) {
        agent->SetStopped(false);
    }
}

void NavMesh_Postava_V2::Reflect(pf::Fields<NavMesh_Postava_V2>& f) {
    f.Add("cilNastaven", &NavMesh_Postava_V2::cilNastaven);
}

}  // namespace pondhop
