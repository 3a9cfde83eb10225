#include "input/kurzor_manager.h"

namespace pondhop {

void KurzorManager::OnCreate() {
    instance = this;
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

}  // namespace pondhop
