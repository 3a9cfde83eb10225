#include "services/everyplay_manager.h"

namespace pondhop {

void EveryplayManager::OnCreate() { instance = this; }

}  // namespace pondhop
