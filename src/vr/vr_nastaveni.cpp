#include "vr/vr_nastaveni.h"

namespace pondhop {

void VR_Nastaveni::Sledovani::Reflect(pf::Fields<Sledovani>& f) { f.Add("tag", &Sledovani::tag); }

void VR_Nastaveni::OnCreate() { instance = this; }

void VR_Nastaveni::Reflect(pf::Fields<VR_Nastaveni>& f) { f.Add("sledovani", &VR_Nastaveni::sledovani); }

}  // namespace pondhop
