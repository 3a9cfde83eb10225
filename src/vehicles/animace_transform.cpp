#include "vehicles/animace_transform.h"

namespace pondhop {

void AnimaceTransform::Reflect(pf::Fields<AnimaceTransform>& f) { f.Add("typPosunu", &AnimaceTransform::typPosunu); }

}  // namespace pondhop
