/*
 * Copies the flagged steering records of this component into the scene's VR_Ovladani.
 * ProvedOverride does so at once if the instance exists; otherwise a routine waits for it and then
 * makes the same copy through Prepis.
 */
#include "vr/vr_ovladani_override.h"

#include "platform/core/log.h"

namespace pondhop {

void VR_OvladaniOverride::AktivaceNastaveni::Reflect(pf::Fields<AktivaceNastaveni>& f) {
    f.Add("touch", &AktivaceNastaveni::touch)
        .Add("swipe", &AktivaceNastaveni::swipe)
        .Add("naklonVertikalni", &AktivaceNastaveni::naklonVertikalni)
        .Add("thumbstick", &AktivaceNastaveni::thumbstick);
}

void VR_OvladaniOverride::Reflect(pf::Fields<VR_OvladaniOverride>& f) {
    f.Add("aktivace", &VR_OvladaniOverride::aktivace)
        .Add("touch", &VR_OvladaniOverride::touch)
        .Add("swipe", &VR_OvladaniOverride::swipe)
        .Add("naklonVertikalni", &VR_OvladaniOverride::naklonVertikalni)
        .Add("thumbstick", &VR_OvladaniOverride::thumbstick);
}

void VR_OvladaniOverride::ProvedOverride() {
    pf::Log("VROO: " + Name());
    if (VR_Ovladani* ovladani = VR_Ovladani::instance.Get()) {
        Prepis(*ovladani);
    } else {
        StartRoutine(CekejNaOvladani());
    }
}

pf::Routine VR_OvladaniOverride::CekejNaOvladani() {
    co_await pf::WaitUntil{[] { return static_cast<bool>(VR_Ovladani::instance); }};
    Prepis(*VR_Ovladani::instance);
}

// Each record is replaced whole, so fields left at their defaults in the override also overwrite
// the steering's values. Records without a flag stay as they are. The previous values are not
// kept, so this component cannot restore them.
void VR_OvladaniOverride::Prepis(VR_Ovladani& ovladani) const {
    VR_Ovladani::KontrolerNastaveni& k = ovladani.kontroler;
    if (aktivace.touch) {
        k.touch = touch;
    }
    if (aktivace.swipe) {
        k.swipe = swipe;
    }
    if (aktivace.naklonVertikalni) {
        k.naklonVertikalni = naklonVertikalni;
    }
    if (aktivace.thumbstick) {
        k.thumbstick = thumbstick;
    }
}

}  // namespace pondhop
