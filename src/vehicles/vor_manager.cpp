#include "vehicles/vor_manager.h"

namespace pondhop {

void VorManager::OnCreate() { ClaimInstance(this); }

void VorManager::Reflect(pf::Fields<VorManager>& f) { f.Add("aktivni", &VorManager::aktivni); }

}  // namespace pondhop
