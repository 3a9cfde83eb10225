#pragma once
// Marks auxiliary geometry that only shapes the navigation mesh: at creation
// it hides itself (only its renderer, or the whole object). The mesh is baked
// from marked geometry whether it is shown or not.

#include "platform/core/engine_types.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class NavMesh_PomocnaCesta : public pf::Component {
public:
    bool schovejPouzeMeshRenderer = false;   // hide only the renderer; object and colliders stay
    pf::Ref<pf::MeshRenderer> meshRenderer;  // empty = the renderer on this object

    void OnCreate() override;
    static void Reflect(pf::Fields<NavMesh_PomocnaCesta>& f);
};

}  // namespace pondhop
