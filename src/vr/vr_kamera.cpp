/*
 * Turns controller or touch input into per-frame press flags and drives the reticle pointer over
 * the UI. OnUpdate refreshes the flags, then ZjisteniSelectable finds the control under the
 * reticle and starts ProvedSelectable for it, which waits for a press or for the ReticlePocitani
 * countdown and ends in Aktivuj. These routines share the press flag, selectableVybrane and
 * pocitadloProslo, so the order in which they are written matters. Separately,
 * OculusGoOvladacStrana loops for as long as the component runs and keeps the reticle attached to
 * the right parent.
 */
#include "vr/vr_kamera.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/engine_types.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_events.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_selectable_nastaveni.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr int32_t kReticleNahore = 32767;  // the reticle's canvas draws above everything
constexpr float kRustReticle = 4.f;        // reticle image growth per second of real time

// Without a settings instance the answer is false, the same as when no gamepad is used.
bool PouzivamGamepad() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    return schema && schema->PouzivamGamepadVR();
}

// Walks up the parent chain starting at the object itself, so an anchor counts as being under
// itself. A null anchor gives false at once.
bool JePod(const pf::GameObject& objekt, const pf::Transform* kotva) {
    for (const pf::Transform* t = &objekt.GetTransform(); t && kotva; t = t->Parent()) {
        if (t == kotva) {
            return true;
        }
    }
    return false;
}
}  // namespace

void VR_Kamera::OrvinVR::Reflect(pf::Fields<OrvinVR>& f) {
    f.Add("gyroOffset", &OrvinVR::gyroOffset)
        .Add("leveOko", &OrvinVR::leveOko)
        .Add("praveOko", &OrvinVR::praveOko);
}

void VR_Kamera::Kotvy::Reflect(pf::Fields<Kotvy>& f) {
    f.Add("laser", &Kotvy::laser)
        .Add("leftHandAnchor", &Kotvy::leftHandAnchor)
        .Add("rightHandAnchor", &Kotvy::rightHandAnchor);
}

void VR_Kamera::OculusRift::Reflect(pf::Fields<OculusRift>& f) {
    f.Add("laser", &OculusRift::laser)
        .Add("leftHandAnchor", &OculusRift::leftHandAnchor)
        .Add("rightHandAnchor", &OculusRift::rightHandAnchor)
        .Add("schovejKontroler", &OculusRift::schovejKontroler);
}

void VR_Kamera::PicoVR::Reflect(pf::Fields<PicoVR>& f) {
    f.Add("laser", &PicoVR::laser)
        .Add("leftEye", &PicoVR::leftEye)
        .Add("rightEye", &PicoVR::rightEye)
        .Add("pvrController0", &PicoVR::pvrController0)
        .Add("pvrController1", &PicoVR::pvrController1);
}

void VR_Kamera::Reticle::Reflect(pf::Fields<Reticle>& f) {
    f.Add("aktivni", &Reticle::aktivni)
        .Add("autoAktivace", &Reticle::autoAktivace)
        .Add("canvas", &Reticle::canvas)
        .Add("progress", &Reticle::progress);
}

void VR_Kamera::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("otaceni", &DebugNastaveni::otaceni);
}

void VR_Kamera::Reflect(pf::Fields<VR_Kamera>& f) {
    f.Add("orvinVR", &VR_Kamera::orvinVR)
        .Add("oculusGO", &VR_Kamera::oculusGO)
        .Add("oculusRift", &VR_Kamera::oculusRift)
        .Add("picoVR", &VR_Kamera::picoVR)
        .Add("reticle", &VR_Kamera::reticle)
        .Add("debug", &VR_Kamera::debug)
        .Add("kamera", &VR_Kamera::kamera)
        .Add("stranaOvladace", &VR_Kamera::stranaOvladace);
}

pf::Transform& VR_Kamera::KameraTransform() {
    pf::Camera* hlava = kamera.Get();
    return hlava ? hlava->GetTransform() : GetTransform();
}

void VR_Kamera::OnCreate() {
    ClaimInstance(this);
    if (VR_System::MamOrvinVR()) {
        if (pf::Transform* offset = orvinVR.gyroOffset.Get()) {
            // The fixed pitch sits on the offset object; set on the camera itself it would be
            // overwritten by the gyroscope rotation in OnUpdate.
            offset->SetLocalEulerAngles({90.f, 0.f, 0.f});
        }
    }
}

void VR_Kamera::OnStart() {
    // A tenth of the width on each side is dead: at 1920 pixels the edges are 192 and 1728.
    slepyKrajLevy = static_cast<int>(static_cast<float>(pf::Screen::Width()) * 0.1f);
    slepyKrajPravy = pf::Screen::Width() - slepyKrajLevy;

    pf::Canvas* canvas = reticle.canvas.Get();
    if (reticle.aktivni && canvas) {
        canvas->sortingOrder = kReticleNahore;
        pf::Transform& tr = canvas->GetTransform();
        reticlePozice = tr.LocalPosition();
        // UmistiReticle divides by this distance, so a reticle placed at depth zero uses 1
        // instead.
        puvodniVzdalenost = reticlePozice.z != 0.f ? reticlePozice.z : 1.f;
        puvodniScale = tr.LocalScale();
        const VR_Nastaveni* nastaveni = VR_Nastaveni::instance.Get();
        const pf::Canvas* menu = nastaveni ? nastaveni->canvas.Get() : nullptr;
        // With a menu canvas the reticle starts at the menu's distance from the head. The position
        // is read back afterwards because PripojReticle restores reticlePozice whenever the parent
        // changes.
        if (menu) {
            const float vzdalenost =
                (menu->GetTransform().Position() - KameraTransform().Position()).Magnitude();
            UmistiReticle(vzdalenost);
            reticlePozice = tr.LocalPosition();
        }
        // The flag is not cleared again, so a repeated start cannot launch a second copy of the
        // endless routine.
        if (!stranaRutinaBezi) {
            stranaRutinaBezi = true;
            StartRoutine(OculusGoOvladacStrana());
        }
    } else {
        // A reticle switched off by `aktivni` ends up here as well as one without a canvas; the
        // side routine, which otherwise sets `init`, is not started.
        init = true;
    }
}

// The main button and the primary index count equally. The adapter is asked first, and the touch
// screen is consulted only if it reports no press of this type.
bool VR_Kamera::TestStisknutiVRTlacitka(TypStisknuti typ) const {
    if (const VR_Kontroler* k = VR_Kontroler::instance.Get()) {
        const bool stisk = typ == TypStisknuti::Dolu
                               ? k->StisknutiHlavniTlacitkoDolu() || k->StisknutiPrimaryIndexDolu()
                           : typ == TypStisknuti::Nahoru
                               ? k->StisknutiHlavniTlacitkoNahoru() || k->StisknutiPrimaryIndexNahoru()
                               : k->StisknutiHlavniTlacitkoDrzeni() || k->StisknutiPrimaryIndexDrzeni();
        if (stisk) {
            return true;
        }
    }
    // Without a press from the adapter only the phone viewers have a button: the screen band.
    if (!VR_System::MamMobilniVR() || pf::Input::TouchCount() == 0) {
        return false;
    }
    const pf::Touch dotyk = pf::Input::GetTouch(0);
    // Both limits are exclusive and only x is tested: with edges 192 and 1728 a touch at x = 192
    // is ignored and one at 193 counts, at whatever height.
    const bool vPasu = dotyk.position.x > static_cast<float>(slepyKrajLevy) &&
                       dotyk.position.x < static_cast<float>(slepyKrajPravy);
    switch (typ) {
        case TypStisknuti::Dolu:
            return vPasu && dotyk.phase == pf::TouchPhase::Began;
        case TypStisknuti::Nahoru:
            return vPasu && dotyk.phase == pf::TouchPhase::Ended;
        case TypStisknuti::Drzeni:
            // The phase is not tested, so a hold is also reported in the frames where the touch
            // begins or ends.
            return vPasu;
    }
    return false;
}

void VR_Kamera::OnUpdate() {
    // The adapter's Vzorkuj runs before its buttons are read, and the three flags are refreshed
    // before ZjisteniSelectable, which reads the press flag. Changing this order would make the
    // pointer act on the previous frame's press.
    if (VR_Kontroler* k = VR_Kontroler::instance.Get()) {
        k->Vzorkuj();
    }
    stisknutiVRTlacitka = TestStisknutiVRTlacitka(TypStisknuti::Dolu);
    stisknutiVRTlacitkaNahoru = TestStisknutiVRTlacitka(TypStisknuti::Nahoru);
    stisknutiVRTlacitkaDrzeni = TestStisknutiVRTlacitka(TypStisknuti::Drzeni);

    // The instance is tested separately because PouzivamGamepad also returns false when it is
    // missing; without the instance the pointer does not run.
    if (KonfigurujJoystickyNastaveni::instance && !PouzivamGamepad() && reticle.aktivni && kurzorZobrazen) {
        ZjisteniSelectable();
    }
    if (VR_System::MamOrvinVR()) {
        if (pf::Camera* hlava = kamera.Get()) {
            // Flipping z and w converts the gyroscope's right-handed attitude to the engine's
            // left-handed axes. A quaternion and its full negation are the same rotation, so an
            // identity attitude, which becomes w = -1, still means no turn.
            const pf::Quaternion g = pf::Input::GyroAttitude();
            hlava->GetTransform().SetLocalRotation(pf::Quaternion{g.x, g.y, -g.z, -g.w});
        }
    }
}

void VR_Kamera::ZobrazKurzor(bool stav) {
    if (pf::Image* fill = reticle.progress.Get()) {
        fill->SetFillAmount(0.f);
    }
    // Without a canvas the method leaves before kurzorZobrazen is touched, so the earlier shown
    // state stays in force.
    pf::Canvas* canvas = reticle.canvas.Get();
    if (!canvas) {
        pf::Log("VR Kurzor nebyl nalezen");
        return;
    }
    kurzorZobrazen = stav && VR_System::MamVR() && !PouzivamGamepad();
    canvas->GetGameObject().SetActive(kurzorZobrazen);
    std::vector<pf::Ref<pf::Transform>> ruce{oculusGO.leftHandAnchor, oculusGO.rightHandAnchor};
    if (oculusRift.schovejKontroler) {
        ruce.push_back(oculusRift.leftHandAnchor);
        ruce.push_back(oculusRift.rightHandAnchor);
    }
    // The renderers are switched rather than the anchor objects, because PripojReticle may have
    // parented the reticle under an anchor, and deactivating that anchor would take the reticle
    // with it.
    for (const pf::Ref<pf::Transform>& ruka : ruce) {
        if (const pf::Transform* kotva = ruka.Get()) {
            for (pf::MeshRenderer* model :
                 kotva->GetGameObject().GetComponentsInChildren<pf::MeshRenderer>(true)) {
                model->SetEnabled(kurzorZobrazen);
            }
        }
    }
    // At most one side's beam is lit, the one matching stranaOvladace; a hidden pointer turns both
    // off.
    const bool prava = stranaOvladace == StranaOvladaceNastaveni::Prava;
    NastavLaser(kurzorZobrazen && prava, kurzorZobrazen && !prava);
    if (VR_System::MamPicoVR()) {
        for (const pf::Ref<pf::GameObject>& laser : picoVR.laser) {
            if (laser) {
                laser->SetActive(kurzorZobrazen);
            }
        }
    }
}

// Sorts each beam by the anchor it hangs under, trying the right one first. A beam under neither
// anchor keeps its state.
void VR_Kamera::NastavLaser(bool prava, bool leva) const {
    for (const pf::Ref<pf::GameObject>& laser : oculusGO.laser) {
        if (!laser) {
            continue;
        }
        if (JePod(*laser, oculusGO.rightHandAnchor.Get())) {
            laser->SetActive(prava);
        } else if (JePod(*laser, oculusGO.leftHandAnchor.Get())) {
            laser->SetActive(leva);
        }
    }
}

// Projects the reticle's world position to a screen point through the head camera and raycasts the
// UI there, keeping the order in which the hits are returned. Without a camera or canvas the list
// is empty, which ZjisteniSelectable treats as pointing at nothing.
std::vector<VR_Kamera::Zasah> VR_Kamera::Zasahy() const {
    std::vector<Zasah> zasahy;
    std::vector<pf::UiHit> hity;
    if (const pf::Camera* hlava = kamera.Get(); hlava && reticle.canvas) {
        const pf::Vector3 bod = hlava->WorldToScreenPoint(reticle.canvas->GetTransform().Position());
        hity = pf::EventSystem::RaycastAll(pf::Vector2{bod.x, bod.y});
    }
    for (const pf::UiHit& hit : hity) {
        if (hit.object) {
            zasahy.push_back({hit.object.Get(), hit.distance});
        }
    }
    return zasahy;
}

void VR_Kamera::ZjisteniSelectable() {
    pf::EventSystem* eventSystem = pf::EventSystem::Current();
    for (const Zasah& zasah : Zasahy()) {
        pf::Selectable* selectable = zasah.objekt->GetComponent<pf::Selectable>();
        // Labels, backgrounds and disabled controls are passed over, so a usable control further
        // down the hit list can still be chosen.
        if (!selectable || !selectable->IsInteractable()) {
            continue;
        }
        // Staying on the same control does not restart anything, which lets a dwell run to its
        // end. A press does restart the routine, so a control that has already been activated can
        // be pressed again.
        if (selectable != selectableVybrane.Get() || stisknutiVRTlacitka) {
            if (eventSystem) {
                eventSystem->SetSelectedGameObject(zasah.objekt);
            }
            // The choice is stored before the routine starts, because Aktivuj may clear it. The
            // old routines are stopped before the handle is overwritten; otherwise they could go
            // on and activate the previous control.
            selectableVybrane = selectable;
            ZastavAktivaci();
            aktivace = StartRoutine(ProvedSelectable(selectable));
        }
        // A distance of 0 means unknown, so the reticle keeps its last depth.
        if (zasah.vzdalenost > 0.f) {
            UmistiReticle(zasah.vzdalenost);
        }
        selectableNalezeno = true;
        zastaveniVolano = false;
        return;
    }
    selectableNalezeno = false;
    // The clean-up below runs once per loss of target: zastaveniVolano stays set until a control
    // is hit again.
    if (zastaveniVolano) {
        return;
    }
    if (pf::Selectable* predchozi = selectableVybrane.Get()) {
        if (VR_SelectableNastaveni* nastaveni = predchozi->GetComponent<VR_SelectableNastaveni>();
            nastaveni && nastaveni->metody.vyberKonec.HasEntries()) {
            nastaveni->metody.vyberKonec.Invoke();
        }
    }
    // With the choice cleared, returning to the same control counts as a new selection and starts
    // a new dwell.
    selectableVybrane = nullptr;
    zastaveniVolano = true;
    if (eventSystem) {
        eventSystem->SetSelectedGameObject(nullptr);
    }
    ZastavAktivaci();
}

// The countdown is a routine of its own, so stopping `aktivace` alone would leave it running; it
// could then set pocitadloProslo and cut short the dwell on the next control.
void VR_Kamera::ZastavAktivaci() {
    StopRoutine(aktivace);
    StopRoutine(pocitani);
    if (pf::Image* fill = reticle.progress.Get()) {
        fill->SetFillAmount(0.f);
    }
}

// Scales the reticle in proportion to its distance, so it looks the same size at any depth. With a
// starting distance of 2, a hit at 6 gives three times the starting scale.
void VR_Kamera::UmistiReticle(float vzdalenost) {
    pf::Canvas* canvas = reticle.canvas.Get();
    if (!canvas) {
        return;
    }
    pf::Transform& tr = canvas->GetTransform();
    tr.SetLocalPosition({0.f, 0.f, vzdalenost});
    tr.SetLocalScale(puvodniScale * (vzdalenost / puvodniVzdalenost));
}

// Announces the selection, waits for a press or a dwell, then activates. The control is held as a
// reference and looked up again at the end, since it may have been destroyed during the wait.
pf::Routine VR_Kamera::ProvedSelectable(pf::Ref<pf::Selectable> selectable) {
    const VR_SelectableNastaveni* nastaveni =
        selectable ? selectable->GetComponent<VR_SelectableNastaveni>() : nullptr;
    if (nastaveni && nastaveni->metody.vyber.HasEntries()) {
        nastaveni->metody.vyber.Invoke();
    }
    // `vynut` sends a control down the dwell path even in a button mode.
    const bool vynut = nastaveni && nastaveni->bezTlacitek.vynut;
    if (VR_System::MamTlacitkoveVR() && !vynut) {
        if (!stisknutiVRTlacitka) {
            // There is no time limit; the wait ends with a press or when ZastavAktivaci stops the
            // routine.
            co_await pf::WaitUntil{[this] { return stisknutiVRTlacitka; }};
        }
    } else if (!stisknutiVRTlacitka) {
        if (nastaveni && nastaveni->bezTlacitek.deaktivuj) {
            co_return;
        }
        if (nastaveni && nastaveni->cas.odlozeni > 0.f) {
            co_await pf::WaitRealSeconds{nastaveni->cas.odlozeni};
        }
        // The control's own time wins if it is above zero. An `odlozeni` of 1 s with no own time
        // and the default reticle time of 2 s activates after about 3 s.
        const float cas = nastaveni && nastaveni->cas.autoAktivace > 0.f ? nastaveni->cas.autoAktivace
                                                                         : reticle.autoAktivace;
        // A finished countdown leaves the flag true, so it has to be reset before the next one
        // starts or the wait below would end at once.
        pocitadloProslo = false;
        pocitani = StartRoutine(ReticlePocitani(cas));
        co_await pf::WaitUntil{[this] { return pocitadloProslo; }};
    }
    if (pf::Selectable* s = selectable.Get()) {
        Aktivuj(*s);
    }
}

// Only the first matching kind is operated, in the order button, toggle, dropdown, slider.
void VR_Kamera::Aktivuj(pf::Selectable& selectable) {
    pf::GameObject& objekt = selectable.GetGameObject();
    if (pf::Button* tlacitko = objekt.GetComponent<pf::Button>()) {
        tlacitko->Click();
    } else if (pf::Toggle* prepinac = objekt.GetComponent<pf::Toggle>()) {
        prepinac->SetIsOn(!prepinac->IsOn());
    } else if (pf::Dropdown* seznam = objekt.GetComponent<pf::Dropdown>()) {
        seznam->Show();
    } else if (pf::Slider* posuvnik = objekt.GetComponent<pf::Slider>()) {
        if (posuvnik->Value() < posuvnik->MaxValue()) {
            // A range of 0 to 1 steps by 0.1. A whole-number range of 0 to 5 would give 0.5, which
            // is raised to 1.
            float krok = (posuvnik->MaxValue() - posuvnik->MinValue()) / 10.f;
            if (posuvnik->WholeNumbers() && krok < 1.f) {
                krok = 1.f;
            }
            posuvnik->SetValue(posuvnik->Value() + krok);
        } else {
            posuvnik->SetValue(posuvnik->MinValue());
        }
    }
    const VR_SelectableNastaveni* nastaveni = objekt.GetComponent<VR_SelectableNastaveni>();
    // Forgetting the choice makes ZjisteniSelectable see a new control next time, so the
    // activation repeats for as long as the pointer rests on it.
    if (nastaveni && nastaveni->opakuj) {
        selectableVybrane = nullptr;
    }
}

// Counts unscaled time, so a changed game time scale does not affect the dwell, and it counts even
// without a progress image. With `cas` at zero or below the loop is skipped, which also avoids the
// division.
pf::Routine VR_Kamera::ReticlePocitani(float cas) {
    pf::Ref<pf::Image> fill = reticle.progress;
    pf::Transform* obrazek = fill ? &fill->GetTransform() : nullptr;
    if (obrazek) {
        obrazek->SetLocalScale(pf::Vector3::Zero);
    }
    float ubehlo = 0.f;
    while (ubehlo < cas) {
        co_await pf::NextFrame{};
        const float dt = pf::Time::UnscaledDeltaTime();
        ubehlo += dt;
        if (pf::Image* f = fill.Get()) {
            // After 0.5 s of a 2 s dwell the fill is 0.25. The image meanwhile grows from nothing
            // at 4 per second and reaches full size in about a quarter of a second.
            f->SetFillAmount(ubehlo / cas);
            pf::Transform& t = f->GetTransform();
            if (t.LocalScale().x < 1.f) {
                const float s = std::min(1.f, t.LocalScale().x + kRustReticle * dt);
                t.SetLocalScale({s, s, s});
            }
        }
    }
    if (pf::Image* f = fill.Get()) {
        f->GetTransform().SetLocalScale(pf::Vector3::One);
        f->SetFillAmount(0.f);
    }
    // Releases ProvedSelectable, which polls this flag.
    pocitadloProslo = true;
}

// A null parent means the head camera. The stored local position and an identity rotation are
// applied after the parent changes, so the reticle sits the same way in front of either hand or
// the eyes.
void VR_Kamera::PripojReticle(pf::Transform* rodic) {
    if (pf::Canvas* canvas = reticle.canvas.Get()) {
        pf::Transform& tr = canvas->GetTransform();
        tr.SetParent(rodic ? rodic : &KameraTransform(), false);
        tr.SetLocalPosition(reticlePozice);
        tr.SetLocalRotation(pf::Quaternion::Identity);
    }
}

// Until a controller connects, the routine stays in the first wait and `init` remains false. After
// that it checks once per frame for a touchpad tap or a change of hand.
pf::Routine VR_Kamera::OculusGoOvladacStrana() {
    if (pf::Headset::ConnectedController() == pf::ControllerHand::None) {
        PripojReticle(nullptr);
        pf::Log("VR Kamera [Oculus Go]: Nemam kontroler, cekam ...");
        co_await pf::WaitUntil{[] { return pf::Headset::ConnectedController() != pf::ControllerHand::None; }};
    }
    // While `znama` is false the next pass attaches the reticle even if the side equals
    // `posledni`. The touchpad branch relies on this to move it from the head back to the same
    // hand.
    bool znama = false;
    pf::ControllerHand posledni = pf::ControllerHand::None;
    while (true) {
        if (pf::Headset::HeadsetTouchpadButtonDown("One")) {
            // A tap on the headset's own touchpad: point with the head until a controller is used again.
            PripojReticle(nullptr);
            pf::Log("VR Kamera [Oculus Go]: Pouzivam touchpad (GearVR)");
            co_await pf::WaitUntil{[] {
                return VR_Kontroler::TouchButton() || pf::Headset::AnyButtonDown(pf::ControllerHand::Right) ||
                       pf::Headset::AnyButtonDown(pf::ControllerHand::Left);
            }};
            znama = false;
        }
        // The right hand wins if both are connected. If neither is, the side stays None for the
        // comparison and the log, but the reticle goes to the right anchor.
        const pf::ControllerHand strana =
            pf::Headset::ControllerConnected(pf::ControllerHand::Right)  ? pf::ControllerHand::Right
            : pf::Headset::ControllerConnected(pf::ControllerHand::Left) ? pf::ControllerHand::Left
                                                                         : pf::ControllerHand::None;
        if (!znama || strana != posledni) {
            znama = true;
            posledni = strana;
            const bool leva = strana == pf::ControllerHand::Left;
            // Stored so that ZobrazKurzor can later light the matching beam; the NastavLaser call
            // below updates the beams now, leaving them dark while the pointer is hidden.
            stranaOvladace = leva ? StranaOvladaceNastaveni::Leva : StranaOvladaceNastaveni::Prava;
            PripojReticle((leva ? oculusGO.leftHandAnchor : oculusGO.rightHandAnchor).Get());
            NastavLaser(kurzorZobrazen && !leva, kurzorZobrazen && leva);
            pf::Log(strana == pf::ControllerHand::Right ? "VR Kamera [Oculus Go]: Mam pravy kontroler"
                    : strana == pf::ControllerHand::Left
                        ? "VR Kamera [Oculus Go]: Mam levy kontroler"
                        : "VR Kamera [Oculus Go]: Nenasel jsem stranu, nastavuji pravou");
        }
        // Set after the reticle has been attached. The wait that follows is what gives control
        // back each frame; without it the loop would never yield.
        init = true;
        co_await pf::NextFrame{};
    }
}

}  // namespace pondhop
