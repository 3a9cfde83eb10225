/*
 * Picks the tutorial variant for the current device and controls, shows it with its panel, and
 * later switches to the panel that follows. SpustTutorial hides the variants, asks VyberVariantu
 * for one and hands it to NastavTutorial, which checks the seen flag. Failed starts, the timer and
 * outside callers end in OpustTutorial. The paths share casZobrazeni, the delay of the panel
 * switches, which must be set before either of them uses it.
 */
#include "ui/tutorial_manager.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "ui/tutorial_vypnuti.h"
#include "vr/vr_system.h"

namespace pondhop {

void TutorialManager::VypnutiNastaveni::Reflect(pf::Fields<VypnutiNastaveni>& f) {
    f.Add("aktivni", &VypnutiNastaveni::aktivni).Add("cas", &VypnutiNastaveni::cas);
}

void TutorialManager::DebugTutorial::Reflect(pf::Fields<DebugTutorial>& f) {
    f.Add("autoSpust", &DebugTutorial::autoSpust)
        .Add("zobraz", &DebugTutorial::zobraz)
        .Add("tutorialPanel", &DebugTutorial::tutorialPanel);
}

void TutorialManager::Reflect(pf::Fields<TutorialManager>& f) {
    f.Add("popis", &TutorialManager::popis)
        .Add("autoSpust", &TutorialManager::autoSpust)
        .Add("autoVypnuti", &TutorialManager::autoVypnuti)
        .Add("mergeCube", &TutorialManager::mergeCube)
        .Add("VRGamepad", &TutorialManager::VRGamepad)
        .Add("VRDaydream", &TutorialManager::VRDaydream)
        .Add("VROculusGO", &TutorialManager::VROculusGO)
        .Add("VROculusRift", &TutorialManager::VROculusRift)
        .Add("VRPico", &TutorialManager::VRPico)
        .Add("VR", &TutorialManager::VR)
        .Add("appleTV", &TutorialManager::appleTV)
        .Add("ovladac", &TutorialManager::ovladac)
        .Add("desktop", &TutorialManager::desktop)
        .Add("mobil", &TutorialManager::mobil)
        .Add("ostatni", &TutorialManager::ostatni)
        .Add("panelTutorial", &TutorialManager::panelTutorial)
        .Add("panelPoTutorialu", &TutorialManager::panelPoTutorialu)
        .Add("panelManager", &TutorialManager::panelManager)
        .Add("debug", &TutorialManager::debug)
        .Replaced("vypnutiAutomaticky", "autoVypnuti.aktivni")
        .Replaced("vypnutiCas", "autoVypnuti.cas");
}

// The two start names lead to void wrappers, because SpustTutorial is overloaded and both start
// methods return bool.
void TutorialManager::Bind(pf::Methods<TutorialManager>& m) {
    m.Add("SpustTutorial", &TutorialManager::SpustBound)
        .Add("SpustTutorialVynut", &TutorialManager::SpustVynutBound)
        .Add("OpustTutorial", &TutorialManager::OpustTutorial);
}

void TutorialManager::OnStart() {
    debug = {};
    if (autoSpust) {
        SpustTutorialVynut();
    }
}

// Returns the first row whose object is set and whose condition holds, so row order is the
// priority: a gamepad beats the headset rows, and the general VR row comes after the specific
// ones. An empty variant is passed over even when its condition holds, so on Oculus Go without
// VROculusGO the VR variant can still be chosen.
pf::GameObject* TutorialManager::VyberVariantu() const {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    const struct {
        const pf::Ref<pf::GameObject>& varianta;
        bool plati;
    } poradi[] = {
        {mergeCube, VR_System::MamMergeCube()},
        {VRGamepad, VR_System::MamVR() && schema && schema->PouzivamGamepadVR()},
        {VRDaydream, VR_System::MamDaydreamVR()},
        {VROculusGO, VR_System::MamOculusGo()},
        {VROculusRift, VR_System::MamOculusRift()},
        {VRPico, VR_System::MamPicoVR()},
        {VR, VR_System::MamVR()},
        {appleTV, pf::Device().platform == pf::RuntimePlatform::TvOS},
    };
    for (const auto& p : poradi) {
        if (p.varianta && p.plati) {
            return p.varianta.Get();
        }
    }
    // With button control the touch branch is not tried: if neither ovladac nor desktop can be
    // used, the choice falls to ostatni, even when mobil is set. Without the controls object the
    // result is ostatni as well, which may be null.
    if (schema && schema->MamTlacitkoveOvladani()) {
        if (ovladac && schema->MamOvladac()) {
            return ovladac.Get();
        }
        if (desktop) {
            return desktop.Get();
        }
    } else if (mobil && schema && schema->MamDotykoveOvladani()) {
        return mobil.Get();
    }
    return ostatni.Get();
}

bool TutorialManager::SpustTutorial(float zpozdeni, bool vynutZobrazeni) {
    // Stored before anything else because OpustTutorial, called below when no variant fits, also
    // uses it as its delay.
    casZobrazeni = zpozdeni;
    tutorialOpusten = false;
    // Clears a variant left active by an earlier start; otherwise two could be visible when the
    // device or controls have changed since.
    for (const pf::Ref<pf::GameObject>* v : {&mergeCube, &VRGamepad, &VRDaydream, &VROculusGO, &VROculusRift,
                                             &VRPico, &VR, &appleTV, &ovladac, &desktop, &mobil, &ostatni}) {
        if (*v) {
            (*v)->SetActive(false);
        }
    }
    pf::GameObject* varianta = VyberVariantu();
    if (!varianta) {
        OpustTutorial();
        const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
        if (schema && schema->MamTlacitkoveOvladani()) {
            pf::Log(
                "<color=red>TM: V tlacitkovem ovladani zadny panel nesplnil podminku, nastav alespon "
                "Ostatni! "
                "(Null objekt)</color>");
        } else {
            pf::Log(
                "<color=red>TM: Zadny panel nesplnil podminku, nastav alespon Ostatni! (Null "
                "objekt)</color>");
        }
        return false;
    }
    return NastavTutorial(varianta, vynutZobrazeni);
}

bool TutorialManager::NastavTutorial(pf::GameObject* tutorial, bool vynutZobrazeni) {
    if (!tutorial) {
        OpustTutorial();
        return false;
    }
    const std::string klic = Klic(*tutorial);
    // A variant seen before counts as a failed start: the after-panel follows, still with the
    // requested delay, since casZobrazeni is cleared only further down.
    if (pf::Prefs().GetInt(klic, 0) == 1 && !vynutZobrazeni) {
        OpustTutorial();
        return false;
    }
    if (panelTutorial && panelManager) {
        panelManager->ZobrazPanel(panelTutorial.Get(), casZobrazeni);
    }
    tutorial->SetActive(true);
    // Written when the variant is shown, not when it is left, so a tutorial broken off early also
    // counts as seen.
    pf::Prefs().SetInt(klic, 1);
    // The delay belongs to this start only. After SpustTutorial(2, true) the tutorial panel comes
    // after 2 s, but leaving later requests the after-panel with delay 0.
    casZobrazeni = 0.f;
    if (autoVypnuti.aktivni) {
        // Stops the timer of an earlier start so it cannot cut this one short. The new timer
        // counts from the request, not from the panel's appearance: with cas 10 and a start delay
        // of 2, the panel is up for about 8 s.
        StopRoutine(automatickeOpusteni);
        if (GetGameObject().ActiveInHierarchy()) {
            automatickeOpusteni = StartRoutine(AutomatickeOpusteni());
        }
    }
    return true;
}

pf::Routine TutorialManager::AutomatickeOpusteni() {
    co_await pf::WaitRealSeconds{autoVypnuti.cas};
    OpustTutorial();
}

void TutorialManager::OpustTutorial() {
    pf::Log("TM: Opoustim tutorial");
    for (TutorialVypnuti* vypnuti : pf::FindObjectsOfType<TutorialVypnuti>(true)) {
        vypnuti->Resetuj();
    }
    // When the tutorial is left before its time runs out, this keeps the timer from leaving it a
    // second time.
    StopRoutine(automatickeOpusteni);
    if (panelPoTutorialu && panelManager) {
        const PanelManager::Panely* soucasny = panelManager->VratSoucasnyPanel();
        // Showing the current panel again would rerun its show actions. Before the first switch
        // there is no current entry, and the after-panel is requested.
        if (!soucasny || soucasny->panel.Get() != panelPoTutorialu.Get()) {
            panelManager->ZobrazPanel(panelPoTutorialu.Get(), casZobrazeni);
        }
    }
    // Also reached by starts that showed nothing, so TutorialOpusten is true after those too.
    tutorialOpusten = true;
}

}  // namespace pondhop
