/*
 * Registers the pointer state and keeps root objects across scene loads.
 */
#include "input/kurzor_manager.h"

namespace pondhop {

void KurzorManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

}  // namespace pondhop
