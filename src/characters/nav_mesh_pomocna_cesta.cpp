/*
 * Hides mesh-shaping geometry once, in OnCreate, by deactivating the whole object or disabling a
 * single renderer.
 */
#include "characters/nav_mesh_pomocna_cesta.h"

namespace pondhop {

void NavMesh_PomocnaCesta::Reflect(pf::Fields<NavMesh_PomocnaCesta>& f) {
    f.Add("schovejPouzeMeshRenderer", &NavMesh_PomocnaCesta::schovejPouzeMeshRenderer)
        .Add("meshRenderer", &NavMesh_PomocnaCesta::meshRenderer);
}

void NavMesh_PomocnaCesta::OnCreate() {
    if (!schovejPouzeMeshRenderer) {
        GetGameObject().SetActive(false);
        return;
    }
    // An assigned renderer wins over the object's own; with neither, the object stays as it is.
    pf::MeshRenderer* renderer = meshRenderer ? meshRenderer.Get() : GetComponent<pf::MeshRenderer>();
    if (renderer) {
        renderer->SetEnabled(false);
    }
}

}  // namespace pondhop
