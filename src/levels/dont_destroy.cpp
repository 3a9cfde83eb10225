#include "levels/dont_destroy.h"

namespace pondhop {

void DontDestroy::OnCreate() {
    pf::DontDestroyOnLoad(GetGameObject());
}

}  // namespace pondhop
