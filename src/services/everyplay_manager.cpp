#include "services/everyplay_manager.h"

namespace pondhop {

void EveryplayManager::OnCreate() { ClaimInstance(this); }

}  // namespace pondhop
