#pragma once
// A hand-controller anchor of the VR rig: every frame its local rotation is
// the orientation the headset runtime reports for the controller in `ruka`
// (the last known one while that controller is off), so the pointer beam and
// the reticle under it point where the player aims. It updates before the
// rig's camera so that the pointer step sees this frame's aim.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "vr/vr_kamera.h"

namespace pondhop {

class VR_SledovaniOvladace : public pf::Component {
public:
    // Before VR_Kamera, which runs the pointer from the anchor in its update.
    static constexpr int kCreatePriority = -5;

    VR_Kamera::StranaOvladaceNastaveni ruka = VR_Kamera::StranaOvladaceNastaveni::Prava;

    void OnUpdate() override;
    static void Reflect(pf::Fields<VR_SledovaniOvladace>& f);
};

}  // namespace pondhop
