/*
 * Copies one controller's orientation into the object's local rotation on each update and leaves
 * its position alone; a `ruka` other than `Leva` reads the right controller.
 */
#include "vr/vr_sledovani_ovladace.h"

#include "platform/services/xr.h"

namespace pondhop {

void VR_SledovaniOvladace::Reflect(pf::Fields<VR_SledovaniOvladace>& f) {
    f.Add("ruka", &VR_SledovaniOvladace::ruka);
}

void VR_SledovaniOvladace::OnUpdate() {
    const pf::ControllerHand hand = ruka == VR_Kamera::StranaOvladaceNastaveni::Leva
                                        ? pf::ControllerHand::Left
                                        : pf::ControllerHand::Right;
    GetTransform().SetLocalRotation(pf::Headset::ControllerRotation(hand));
}

}  // namespace pondhop
