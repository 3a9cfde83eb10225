/*
 * Moves a camera part of the way to a target, with a separate speed for each axis.
 */
#include "frog/kamera_osy.h"

namespace pondhop {

void RychlostOsy::Reflect(pf::Fields<RychlostOsy>& f) {
    f.Add("horizontalni", &RychlostOsy::horizontalni)
        .Add("vertikalni", &RychlostOsy::vertikalni)
        .Add("dopredna", &RychlostOsy::dopredna);
}

// With dt 0.02 and speed 6 an axis covers 12% of the remaining distance per call, so the camera
// slows as it gets closer.
void PriblizKameru(pf::Transform& kamera, const pf::Vector3& cil, const RychlostOsy& rychlost, float dt) {
    const pf::Vector3 p = kamera.Position();
    kamera.SetPosition({pf::Mathf::Lerp(p.x, cil.x, dt * rychlost.horizontalni),
                        pf::Mathf::Lerp(p.y, cil.y, dt * rychlost.vertikalni),
                        pf::Mathf::Lerp(p.z, cil.z, dt * rychlost.dopredna)});
}

}  // namespace pondhop
