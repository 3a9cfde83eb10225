#include "vehicles/animace_transform_v2.h"

namespace pondhop {

void AnimaceTransform_V2::Pozice::Reflect(pf::Fields<Pozice>& f) { f.Add("aktivni", &Pozice::aktivni); }

void AnimaceTransform_V2::Reflect(pf::Fields<AnimaceTransform_V2>& f) { f.Add("pozice", &AnimaceTransform_V2::pozice); }

}  // namespace pondhop
