/*
 * Counts real time while a tutorial variant is shown and leaves the tutorial on a timeout or on
 * player input. Enabling restarts the count, each update holds both ways out behind the minimum
 * time, and the input test depends on the VR state and the control scheme.
 */
#include "ui/tutorial_vypnuti.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "ui/vstup_hrace.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_system.h"

namespace pondhop {

void TutorialVypnuti::Reflect(pf::Fields<TutorialVypnuti>& f) {
    f.Add("minimalniCas", &TutorialVypnuti::minimalniCas)
        .Add("autoVypnuti", &TutorialVypnuti::autoVypnuti)
        .Add("tutorialManager", &TutorialVypnuti::tutorialManager);
}

void TutorialVypnuti::Resetuj() {
    pocitaniCasu = 0.f;
    opusteno = false;
}

void TutorialVypnuti::OnEnable() {
    Resetuj();
}

void TutorialVypnuti::OnUpdate() {
    pocitaniCasu += pf::Time::UnscaledDeltaTime();
    // Input is not read before the limit, so an early press is dropped, not remembered. The limit
    // also holds back the timeout: with `minimalniCas` 2 and `autoVypnuti.cas` 1, the tutorial
    // closes at 2 s.
    if (opusteno || pocitaniCasu < minimalniCas) {
        return;
    }
    if (autoVypnuti.aktivni && pocitaniCasu >= autoVypnuti.cas) {
        Opust();
    } else if (HracReagoval()) {
        Opust();
    }
}

bool TutorialVypnuti::HracReagoval() {
    using Typ = VR_Kamera::TypStisknuti;
    if (!VR_System::MamVR()) {
        return StiskKlavesy() || DotykZacal() || pf::Input::GetMouseButtonDown(0);
    }
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    if (schema && schema->PouzivamGamepadVR()) {
        const VR_Kontroler* kontroler = VR_Kontroler::instance.Get();
        const bool index = kontroler && kontroler->StisknutiPrimaryIndexDolu();
        return VR_Kontroler::GamepadA(Typ::Dolu) || VR_Kontroler::GamepadB(Typ::Dolu) ||
               VR_Kontroler::GamepadX(Typ::Dolu) || VR_Kontroler::GamepadY(Typ::Dolu) || index ||
               VR_Kontroler::GamepadPrimaryShoulder() || VR_Kontroler::GamepadSecondaryShoulder();
    }
    const VR_Kamera* kamera = VR_Kamera::instance.Get();
    return kamera && kamera->StisknutiVRTlacitkaDolu();
}

void TutorialVypnuti::Opust() {
    // Set even when no manager is assigned, so the updates that follow return early until Resetuj.
    opusteno = true;
    if (TutorialManager* tm = tutorialManager.Get()) {
        tm->OpustTutorial();
    }
}

}  // namespace pondhop
