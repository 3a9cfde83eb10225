/*
 * Hands the rig's head camera to a world-space canvas through a routine that OnEnable starts in
 * VR.
 */
#include "vr/vr_canvas.h"

#include "vr/vr_kamera.h"
#include "vr/vr_system.h"

namespace pondhop {

void VR_Canvas::Reflect(pf::Fields<VR_Canvas>& f) {
    f.Add("canvas", &VR_Canvas::canvas);
}

void VR_Canvas::OnEnable() {
    if (!canvas) {
        canvas = GetComponent<pf::Canvas>();
    }
    if (VR_System::MamVR()) {
        StartRoutine(NastavKameru());
    }
}

pf::Routine VR_Canvas::NastavKameru() {
    const auto bezKamery = [] {
        const VR_Kamera* k = VR_Kamera::instance.Get();
        return !k || !k->kamera;
    };
    // The test up front skips the wait when the camera is already there.
    if (bezKamery()) {
        co_await pf::WaitWhile{bezKamery};
    }
    if (pf::Canvas* c = canvas.Get()) {
        c->worldCamera = VR_Kamera::instance->kamera;
    }
}

}  // namespace pondhop
