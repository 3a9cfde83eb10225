#include "characters/nav_mesh_zmena_chovani.h"

namespace pondhop {

void NavMesh_ZmenaChovani::Reflect(pf::Fields<NavMesh_ZmenaChovani>& f) {
    f.Add("zapnuto", &NavMesh_ZmenaChovani::zapnuto);
}

}  // namespace pondhop
