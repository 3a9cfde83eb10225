#include "game_types.h"

#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void RegisterCharacterComponents(pf::TypeRegistry& r) {
    r.Register<NavMesh_Postava>("NavMesh_Postava");
    r.Register<NavMesh_Postava_V2>("NavMesh_Postava_V2");
    r.Register<NavMesh_ZmenaChovani>("NavMesh_ZmenaChovani");
}

}  // namespace pondhop
