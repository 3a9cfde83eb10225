/*
 * Makes the character components known to the type registry, each under a string equal to its
 * class name. The behaviours, the off-mesh links, the characters and the behaviour switches are
 * all entered by one call to RegisterCharacterComponents.
 */
#include "game_types.h"

#include "characters/nav_mesh_chovani.h"
#include "characters/nav_mesh_manager.h"
#include "characters/nav_mesh_off_mesh_link.h"
#include "characters/nav_mesh_off_mesh_link_v2.h"
#include "characters/nav_mesh_pomocna_cesta.h"
#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_postava_zmena_chovani.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "characters/nav_mesh_zmena_chovani_trigger.h"
#include "characters/nav_mesh_zmena_chovani_viditelnost.h"
#include "characters/nav_mesh_zmena_chovani_vzdalenost.h"
#include "platform/core/type_registry.h"

namespace pondhop {

// A new component of this group needs its header included above and a line here. The string is
// separate from the C++ name, so renaming a class does not change the registered name by itself.
void RegisterCharacterComponents(pf::TypeRegistry& r) {
    r.Register<NavMesh_ChovaniTrasa>("NavMesh_ChovaniTrasa");
    r.Register<NavMesh_ChovaniNahodneChozeni>("NavMesh_ChovaniNahodneChozeni");
    r.Register<NavMesh_ChovaniUtek>("NavMesh_ChovaniUtek");
    r.Register<NavMesh_Manager>("NavMesh_Manager");
    r.Register<NavMesh_OffMeshLink>("NavMesh_OffMeshLink");
    r.Register<NavMesh_OffMeshLinkOverride>("NavMesh_OffMeshLinkOverride");
    r.Register<NavMesh_OffMeshLink_V2>("NavMesh_OffMeshLink_V2");
    r.Register<NavMesh_OffMeshLinkOverride_V2>("NavMesh_OffMeshLinkOverride_V2");
    r.Register<NavMesh_PomocnaCesta>("NavMesh_PomocnaCesta");
    r.Register<NavMesh_Postava>("NavMesh_Postava");
    r.Register<NavMesh_Postava_V2>("NavMesh_Postava_V2");
    r.Register<NavMesh_PostavaZmenaChovani>("NavMesh_PostavaZmenaChovani");
    // The base switch is registered beside its three derived ones because it can be placed on an
    // object by itself and driven by scene events.
    r.Register<NavMesh_ZmenaChovani>("NavMesh_ZmenaChovani");
    r.Register<NavMesh_ZmenaChovaniTrigger>("NavMesh_ZmenaChovaniTrigger");
    r.Register<NavMesh_ZmenaChovaniViditelnost>("NavMesh_ZmenaChovaniViditelnost");
    r.Register<NavMesh_ZmenaChovaniVzdalenost>("NavMesh_ZmenaChovaniVzdalenost");
}

}  // namespace pondhop
