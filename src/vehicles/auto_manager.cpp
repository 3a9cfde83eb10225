#include "vehicles/auto_manager.h"

namespace pondhop {

void AutoManager::OnCreate() { ClaimInstance(this); }

void AutoManager::Reflect(pf::Fields<AutoManager>& f) { f.Add("aktivni", &AutoManager::aktivni); }

}  // namespace pondhop
