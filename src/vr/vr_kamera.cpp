#include "vr/vr_kamera.h"

#include "platform/input.h"

namespace pondhop {

void VR_Kamera::Kotvy::Reflect(pf::Fields<Kotvy>& f) {
    f.Add("leftHandAnchor", &Kotvy::leftHandAnchor).Add("rightHandAnchor", &Kotvy::rightHandAnchor);
}

void VR_Kamera::PicoVR::Reflect(pf::Fields<PicoVR>& f) { f.Add("pvrController0", &PicoVR::pvrController0); }

void VR_Kamera::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) { f.Add("otaceni", &DebugNastaveni::otaceni); }

void VR_Kamera::OnCreate() { instance = this; }

void VR_Kamera::OnStart() { init = true; }

void VR_Kamera::OnUpdate() {
    stisknutiVRTlacitka = pf::Input::ControllerButtonDown("Trigger") || pf::Input::ControllerButtonDown("Touchpad");
}

void VR_Kamera::Reflect(pf::Fields<VR_Kamera>& f) {
    f.Add("oculusGO", &VR_Kamera::oculusGO)
        .Add("oculusRift", &VR_Kamera::oculusRift)
        .Add("picoVR", &VR_Kamera::picoVR)
        .Add("debug", &VR_Kamera::debug)
        .Add("stranaOvladace", &VR_Kamera::stranaOvladace);
}

}  // namespace pondhop
