/*
 * Settles whether the player steers by touch or by buttons and keeps the scene's controls in step
 * with that choice. At each scene load NastavPodlePlatformy either fixes button control or starts
 * a watcher routine, and only then are the menu highlights applied, since they depend on the
 * scheme. The watchers poll input once per frame and change the shared `typOvladani` or
 * `pouzivamGamepadVR`. `hlidac` holds the one running watcher, which has to be stopped before
 * another starts.
 */
#include "input/konfiguruj_joysticky_nastaveni.h"

#include <cmath>
#include <string>

#include "input/konfiguruj_joysticky.h"
#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_events.h"
#include "ui/panel_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// The gamepad's face buttons One..Four and its left and right shoulder.
constexpr pf::KeyCode kTlacitkaGamepadu[] = {pf::KeyCode::JoystickButton0, pf::KeyCode::JoystickButton1,
                                             pf::KeyCode::JoystickButton2, pf::KeyCode::JoystickButton3,
                                             pf::KeyCode::JoystickButton4, pf::KeyCode::JoystickButton5};
// The buttons of a hand controller, as the headset runtime names them.

bool OculusNeboPico() {
    switch (VR_System::vr) {
        case VR_System::VR::OculusRift:
        case VR_System::VR::OculusGo:
        case VR_System::VR::OculusQuest:
        case VR_System::VR::PicoVR:
            return true;
        default:
            return false;
    }
}
}  // namespace

void KonfigurujJoystickyNastaveni::OnCreate() {
    // The return comes before ClaimInstance and the scene-load subscription, so a duplicate
    // neither replaces the first instance nor reacts to loads. Only this component is passed to
    // Destroy, because its object may carry others.
    if (instance && instance.Get() != this) {
        pf::Log("KJoyNas: dalsi instance na \"" + Name() + "\" odstranena, plati prvni");
        pf::Destroy(this);
        return;
    }
    ClaimInstance(this);
    // The scheme has to be settled before NastavHighlight, which removes or restores the
    // highlights according to it.
    pf::SceneManager::OnSceneLoaded(*this, [this](const pf::SceneInfo&) {
        NastavPodlePlatformy();
        if (KonfigurujJoysticky* joysticky = KonfigurujJoysticky::instance.Get()) {
            joysticky->NastavHighlight();
        }
    });
    // With a controller connected at creation, button control is set before the first load
    // callback. Without one the scheme stays Nezjisteno until the platform check or the first
    // input decides it.
    if (MamOvladac()) {
        typOvladani = TypOvladani::Tlacitkove;
    }
}

bool KonfigurujJoystickyNastaveni::TestDotyku() const {
    return MamDotykoveOvladani() && pf::Input::TouchCount() > 0;
}

bool KonfigurujJoystickyNastaveni::TestDotykuBegan() const {
    // TestDotyku has to come first: it guarantees at least one touch, so index 0 exists when
    // GetTouch reads it.
    return TestDotyku() && pf::Input::GetTouch(0).phase == pf::TouchPhase::Began;
}

bool KonfigurujJoystickyNastaveni::TestStiskuTlacitka(bool testAxis) const {
    // The magnitude is compared so that both directions count: -0.3 passes, while a drift of 0.05
    // does not.
    if (testAxis && (std::fabs(pf::Input::GetAxisRaw("Horizontal")) > 0.1f ||
                     std::fabs(pf::Input::GetAxisRaw("Vertical")) > 0.1f)) {
        return true;
    }
    return pf::Input::GetButton("Submit") || pf::Input::GetButton("Cancel");
}

bool KonfigurujJoystickyNastaveni::MamOvladac() const {
    bool mam = false;
    // The loop does not stop at the first hit, so that each connected controller gets logged.
    for (const std::string& jmeno : pf::Input::JoystickNames()) {
        if (!jmeno.empty()) {
            pf::Log("KJoysN: Detekovan ovladac: " + jmeno);
            mam = true;
        }
    }
    return mam;
}

void KonfigurujJoystickyNastaveni::SetPouzivamGamepadVR(bool value) {
    pouzivamGamepadVR = value;
    PanelManager* panely = PanelManager::instance.Get();
    PanelManager::Panely* panel = panely ? panely->VratSoucasnyPanel() : nullptr;
    VR_Kamera* kamera = VR_Kamera::instance.Get();
    if (value) {
        if (panel) {
            // A default button that is missing or inactive in the hierarchy cannot take the
            // selection usefully, so the panel's substitute is tried instead.
            pf::Button* vyber = panel->GUIVyber.vyber.Get();
            if (vyber && vyber->GetGameObject().ActiveInHierarchy()) {
                vyber->Select();
            } else if (pf::Button* nahradni = panel->GUIVyber.vyberNahradni.Get()) {
                nahradni->Select();
            }
        }
        if (kamera) {
            kamera->ZobrazKurzor(false);
        }
        pf::Log("KJoyNas: Pouzivam gamepad");
    } else {
        if (pf::EventSystem* system = pf::EventSystem::Current()) {
            system->SetSelectedGameObject(nullptr);
        }
        // With no current panel the inner test is false and the cursor is shown; a panel with
        // `schovejKurzor` set keeps it hidden.
        if (panely && kamera) {
            kamera->ZobrazKurzor(!(panel && panel->VR.schovejKurzor));
        }
        pf::Log("KJoyNas: Nepouzivam gamepad");
    }
}

void KonfigurujJoystickyNastaveni::NastavPodlePlatformy() {
    // This object outlives scenes, so without the stop each load would leave one more watcher
    // running. The handle is cleared because the button-only path may start none.
    StopRoutine(hlidac);
    hlidac = {};
    // A mouse in the editor does not count, so it alone does not rule out the touch and button
    // watcher there.
    const bool mys = pf::Input::MousePresent() && !pf::Device().isEditor;
    if (PlatformyManager::MamDesktop() || PlatformyManager::MamTV() || VR_System::MamVR() || mys) {
        typOvladani = TypOvladani::Tlacitkove;
        NastavGUI(true);
        // The scheme is already fixed on this path; this watcher only changes `pouzivamGamepadVR`.
        if (OculusNeboPico()) {
            hlidac = StartRoutine(PrepinejPouzitiGamepaduVR());
        }
        return;
    }
    hlidac = StartRoutine(PrepinejTlacitkoveDotykove());
}

void KonfigurujJoystickyNastaveni::NastavGUI(bool tlacitkove) {
    KonfigurujJoysticky* joysticky = KonfigurujJoysticky::instance.Get();
    if (!joysticky) {
        return;
    }
    // Empty entries are skipped. An object placed in both lists ends up in its touch state,
    // because the second loop runs last.
    for (const pf::Ref<pf::GameObject>& objekt : joysticky->tlacitkoveGUI) {
        if (objekt) {
            objekt->SetActive(tlacitkove);
        }
    }
    for (const pf::Ref<pf::GameObject>& objekt : joysticky->dotykoveGUI) {
        if (objekt) {
            objekt->SetActive(!tlacitkove);
        }
    }
}

pf::Routine KonfigurujJoystickyNastaveni::PrepinejTlacitkoveDotykove() {
    // The scheme survives from the previous scene, so the new scene's controls must be set to it
    // once here. While it is Nezjisteno, they keep the state the scene gave them.
    if (typOvladani == TypOvladani::Dotykove) {
        NastavGUI(false);
    } else if (typOvladani == TypOvladani::Tlacitkove) {
        NastavGUI(true);
    }
    while (true) {
        // In a scene without a KonfigurujJoysticky, input does not change the scheme, but the
        // routine keeps waiting.
        if (KonfigurujJoysticky* joysticky = KonfigurujJoysticky::instance.Get()) {
            // The scheme is compared first so that a held finger triggers the switch once and not
            // on each frame.
            if (typOvladani != TypOvladani::Dotykove && pf::Input::TouchCount() > 0) {
                typOvladani = TypOvladani::Dotykove;
                NastavGUI(false);
                joysticky->NastavHighlight();
                pf::Log("KJoyNas: Touch detekovan, zobrazuji");
            }
            // This is a separate test after the touch one, so when both inputs occur in the same
            // frame, buttons win. Holding Escape blocks the switch even if another button is
            // pressed.
            if (typOvladani != TypOvladani::Tlacitkove && TestStiskuTlacitka(true) &&
                !pf::Input::GetKey(pf::KeyCode::Escape)) {
                typOvladani = TypOvladani::Tlacitkove;
                NastavGUI(true);
                joysticky->NastavHighlight();
                pf::Log("KJoyNas: Klavesa detekovana, schovavam touch panel");
            }
        }
        co_await pf::NextFrame{};
    }
}

pf::Routine KonfigurujJoystickyNastaveni::PrepinejPouzitiGamepaduVR() {
    while (true) {
        if (!pouzivamGamepadVR) {
            for (pf::KeyCode tlacitko : kTlacitkaGamepadu) {
                if (pf::Input::GetKeyDown(tlacitko)) {
                    SetPouzivamGamepadVR(true);
                    // One pressed button is enough; going on could repeat the switch within the
                    // same frame.
                    break;
                }
            }
        } else if (PouzivaSeHeadset()) {
            SetPouzivamGamepadVR(false);
        }
        co_await pf::NextFrame{};
    }
}

bool KonfigurujJoystickyNastaveni::PouzivaSeHeadset() {
    const VR_Kontroler* kontroler = VR_Kontroler::instance.Get();
    // With no VR_Kontroler in the scene, a touch on the screen stands for use of the headset.
    if (!kontroler) {
        return pf::Input::TouchCount() > 0;
    }
    if (kontroler->TouchButton()) {
        return true;
    }
    return pf::Headset::AnyButtonDown(pf::ControllerHand::Right) ||
           pf::Headset::AnyButtonDown(pf::ControllerHand::Left);
}

}  // namespace pondhop
