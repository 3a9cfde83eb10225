/*
 * Opens, watches and closes one dialog window with three routines. Zobraz fills the window and
 * starts Otevri, which waits for the queue token if needed, then starts the scaling (Zmena) and
 * the closing watch (Sledovani). Closing goes through SchovejOkno(bool, bool), whether it comes
 * from the OK button, a key, a touch or the elapsed time. The token taken in Otevri is shared by
 * the whole class and goes back through UvolniFrontu.
 */
#include "ui/dialog_okno.h"

#include <string_view>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "vr/vr_kamera.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// A text at font size 40 becomes 28; the cast drops any fraction.
constexpr float kVRVelikostFontu = 0.7f;  // of the service's size, outside the boot scenes
constexpr float kVRPodilKeKamere = 0.2f;  // of the way from the selected control to the camera
}  // namespace

void DialogOkno::Reflect(pf::Fields<DialogOkno>& f) {
    f.Add("dialogText", &DialogOkno::dialogText)
        .Add("okDialog", &DialogOkno::okDialog)
        .Add("dialogOKText", &DialogOkno::dialogOKText)
        .Add("dialogOKButton", &DialogOkno::dialogOKButton)
        .Add("rectTransform", &DialogOkno::rectTransform);
}

void DialogOkno::Bind(pf::Methods<DialogOkno>& m) {
    // The cast picks the overload without arguments, as the name alone would be ambiguous.
    m.Add("SchovejOkno", static_cast<void (DialogOkno::*)()>(&DialogOkno::SchovejOkno));
}

bool DialogOkno::NejakeOtevreno() {
    // Windows still waiting in the queue at zero scale and windows shrinking out exist as objects
    // too, so they count as open.
    return pf::FindObjectOfType<DialogOkno>() != nullptr;
}

void DialogOkno::OnCreate() {
    if (!rectTransform) {
        rectTransform = GetComponent<pf::RectTransform>();
    }
}

bool DialogOkno::MaTlacitkoveOvladani() const {
    // Asked both on opening and on closing: focus is moved to the OK button, and later given back,
    // only when there is such a button and the player steers by buttons.
    const KonfigurujJoystickyNastaveni* k = KonfigurujJoystickyNastaveni::instance.Get();
    return okDialog && k && k->MamTlacitkoveOvladani();
}

void DialogOkno::Zobraz(const std::string& text, bool okamzite) {
    if (MaTlacitkoveOvladani()) {
        if (pf::EventSystem* es = pf::EventSystem::Current()) {
            // The old selection is read before it is replaced, so that SchovejOkno can give it
            // back.
            guiVybranePredtim = es->CurrentSelectedGameObject();
            es->SetSelectedGameObject(dialogOKButton.Get());
        }
    }
    if (pf::Text* t = dialogText.Get()) {
        t->text = text;
    }
    if (VR_System::MamVR() && !VR_System::MamMergeCubePhone()) {
        NastavVR();
    }
    StartRoutine(Otevri(okamzite));
}

void DialogOkno::NastavVR() {
    if (pf::Text* t = dialogText.Get(); t && !pf::SceneManager::ActiveSceneName().starts_with("Init")) {
        t->fontSize = static_cast<int32_t>(static_cast<float>(t->fontSize) * kVRVelikostFontu);
    }
    const pf::EventSystem* es = pf::EventSystem::Current();
    pf::GameObject* vybrany = es ? es->CurrentSelectedGameObject() : nullptr;
    if (VR_Kamera* kamera = VR_Kamera::instance.Get(); kamera && vybrany) {
        const pf::Vector3 oko = kamera->KameraTransform().Position();
        // At 0.2 of the way, with the camera 10 units from the control, the window hangs 2 units
        // in front of the control.
        const pf::Vector3 pozice =
            pf::Vector3::Lerp(vybrany->GetTransform().Position(), oko, kVRPodilKeKamere);
        // LookRotation turns the forward axis to the camera; the half turn about the vertical axis
        // then makes it point away from the camera.
        const pf::Quaternion kKamere = pf::Quaternion::LookRotation(oko - pozice, pf::Vector3::Up);
        GetTransform().SetPositionAndRotation(pozice, kKamere * pf::Quaternion::Euler(0.f, 180.f, 0.f));
    } else if (pf::RectTransform* rt = rectTransform.Get()) {
        // With no camera or no selected control there is nothing to place the window by, so it
        // only moves one unit along z from its place in the layout.
        pf::Vector3 p = rt->AnchoredPosition3D();
        p.z -= 1.f;
        rt->SetAnchoredPosition3D(p);
    }
}

pf::Routine DialogOkno::Otevri(bool okamzite) {
    if (okamzite) {
        okamzityDialog = true;
    } else {
        // A queued window stays active while it waits, so its routine keeps running; zero scale is
        // what keeps it out of sight.
        GetTransform().SetLocalScale(pf::Vector3::Zero);
        if (!muzuDalsiDialog) {
            // Closing ends the wait as well, so a window closed while queued leaves without ever
            // taking the token.
            co_await pf::WaitUntil{[this] { return muzuDalsiDialog || zavira; }};
        }
        if (zavira) {
            co_return;
        }
        muzuDalsiDialog = false;
        // Remembers that this very window took the token, as only its holder may release it.
        drziFrontu = true;
    }
    zmena = StartRoutine(Zmena(kRychlostZvetseni));
    sleduje = true;
    sledovani = StartRoutine(Sledovani());
}

pf::Routine DialogOkno::Zmena(float rychlost) {
    // The sign of the speed picks both the start and the end: positive grows from 0 to 1, negative
    // shrinks from 1 to 0.
    float meritko = rychlost > 0.f ? 0.f : 1.f;
    GetTransform().SetLocalScale(pf::Vector3::One * meritko);
    while (rychlost > 0.f ? meritko < 1.f : meritko > 0.f) {
        co_await pf::NextFrame{};
        // At 8 units per second a frame of 1/60 s adds about 0.133, so growing takes 8 frames. The
        // clamp makes the last step land exactly on 0 or 1, which ends the loop.
        meritko = pf::Mathf::Clamp01(meritko + rychlost * pf::Time::UnscaledDeltaTime());
        GetTransform().SetLocalScale(pf::Vector3::One * meritko);
    }
}

pf::Routine DialogOkno::Sledovani() {
    co_await pf::WaitRealSeconds{kCekaniPredSledovanim};
    for (;;) {
        // Counting begins after the first wait, so a display time of 2 s closes the window about 3
        // s after it opened.
        pocitadlo += pf::Time::UnscaledDeltaTime();
        const KonfigurujJoystickyNastaveni* k = KonfigurujJoystickyNastaveni::instance.Get();
        const bool klavesa = k ? k->TestStiskuTlacitka(true)
                               : pf::Input::GetButton("Submit") || pf::Input::GetButton("Cancel");
        // With an OK button a touch anywhere must not confirm; it has to hit the button.
        const bool dotyk = !okDialog && pf::Input::TouchCount() > 0;
        if ((autoSchovej && pocitadlo > delkaTrvaniZobrazeni) || (schovejInterakci && (klavesa || dotyk))) {
            // Running out of time counts as confirming too: the callback runs just as after a key
            // press.
            SchovejOkno(false, true);
            co_return;
        }
        co_await pf::NextFrame{};
    }
}

void DialogOkno::OnUpdate() {
    // "Cancel" closes without the callback, before the watch could confirm with it.
    if (sleduje && schovejInterakci && pf::Input::GetButtonDown("Cancel")) {
        SchovejOkno(false, false);
    }
}

void DialogOkno::SchovejOkno() {
    SchovejOkno(false, true);
}

void DialogOkno::SchovejOkno(bool okamzite, bool provedMetodu) {
    if (zavira) {
        return;
    }
    // Set before the callback runs, so a callback that closes this window again returns at once
    // and cannot run twice.
    zavira = true;
    if (MaTlacitkoveOvladani()) {
        if (pf::EventSystem* es = pf::EventSystem::Current()) {
            // Focus goes back before the callback. If the callback opens another window, that one
            // stores the right selection and keeps the focus on its own button.
            es->SetSelectedGameObject(guiVybranePredtim.Get());
        }
    }
    if (provedMetodu && metodaOkDialog) {
        metodaOkDialog();
    }
    sleduje = false;
    StopRoutine(sledovani);
    if (okamzite) {
        pf::Destroy(&GetGameObject());
        return;
    }
    if (!GetGameObject().ActiveInHierarchy()) {
        // An inactive window stays where it is; it no longer holds up the queue.
        UvolniFrontu();
        return;
    }
    // A growth still in progress must stop first, or two routines would set the scale in turn.
    StopRoutine(zmena);
    zmena = StartRoutine(Zmena(-kRychlostZvetseni));
    // The shrink takes 1/8 s, but the token is released only by OnDestroy, so the next queued
    // window opens about 2 s after this one starts to close.
    pf::DestroyRealtime(&GetGameObject(), kOdstraneniPoZavreni);
}

void DialogOkno::OnDestroy() {
    // Covers every way of removal, so a window destroyed without being closed does not block the
    // queue for good.
    UvolniFrontu();
}

void DialogOkno::UvolniFrontu() {
    // Without this check, removing an immediate or still waiting window would free a token held by
    // another one, and two queued windows could be open together. A second call does nothing.
    if (drziFrontu) {
        drziFrontu = false;
        muzuDalsiDialog = true;
    }
}

}  // namespace pondhop
