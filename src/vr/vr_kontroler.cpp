/*
 * Turns polled headset and gamepad state into press flags for the current frame and into eased
 * two-axis steering. Vzorkuj takes the sample once per frame number and stores the flags that the
 * inline getters hand out, while the static gamepad helpers poll the input directly. VratSwipe,
 * VratTouch and VratThumbstick each keep their eased value between calls and move it one step of
 * unscaled time per call, so a second call in one frame would ease twice. The steering kind stored
 * in the preferences replaces the scene's kind in OnStart.
 */
#include "vr/vr_kontroler.h"

#include <string>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr float kTriggerStisk = 0.9f;  // trigger axis (0..1) that counts as pressed
// Right stands first, so TouchButtonPozice reports the right hand when both touchpads are touched.
// The button helpers join the hands with "or", where the order does not change the result.
constexpr pf::ControllerHand kRuce[] = {pf::ControllerHand::Right, pf::ControllerHand::Left};

bool Tlacitko(std::string_view jmeno) {
    return pf::Headset::Button(jmeno, kRuce[0]) || pf::Headset::Button(jmeno, kRuce[1]);
}
// The edges of the two hands are joined, not the held state: a press on the second hand can report
// a new edge while the first hand still holds the same button.
bool TlacitkoDolu(std::string_view jmeno) {
    return pf::Headset::ButtonDown(jmeno, kRuce[0]) || pf::Headset::ButtonDown(jmeno, kRuce[1]);
}
bool TlacitkoNahoru(std::string_view jmeno) {
    return pf::Headset::ButtonUp(jmeno, kRuce[0]) || pf::Headset::ButtonUp(jmeno, kRuce[1]);
}

bool Gamepad(pf::KeyCode klavesa, VR_Kamera::TypStisknuti typ) {
    switch (typ) {
        case VR_Kamera::TypStisknuti::Dolu:
            return pf::Input::GetKeyDown(klavesa);
        case VR_Kamera::TypStisknuti::Nahoru:
            return pf::Input::GetKeyUp(klavesa);
        case VR_Kamera::TypStisknuti::Drzeni:
            return pf::Input::GetKey(klavesa);
    }
    return false;
}

// One axis eased toward `cil` at `rychlost` per second of real time.
float Priblizeni(float hodnota, float cil, float rychlost) {
    // The step is a share of the remaining distance: at 0.02 s and speed 5 it is 0.1, so a value
    // going from 0 to 1 reads 0.1, then 0.19. Unscaled time keeps the easing independent of the
    // game's time scale.
    return pf::Mathf::Lerp(hodnota, cil, pf::Time::UnscaledDeltaTime() * rychlost);
}

float Prubeh(const pf::Curve& krivka, float hodnota) {
    return krivka.KeyCount() > 0 ? krivka.Evaluate(hodnota) : hodnota;
}
}  // namespace

std::optional<VR_Kontroler::VRKontrolerOvladani> OvladaniZCisla(int32_t cislo) {
    // Checked before the cast, because the number comes from the preferences. Touch (4) is the
    // upper bound: 4 passes, -1 and 5 give nullopt. A kind added after Touch needs this bound
    // moved.
    if (cislo < 0 || cislo > static_cast<int32_t>(VR_Kontroler::VRKontrolerOvladani::Touch)) {
        return std::nullopt;
    }
    return static_cast<VR_Kontroler::VRKontrolerOvladani>(cislo);
}

void VR_Kontroler::TouchNastaveni::Reflect(pf::Fields<TouchNastaveni>& f) {
    f.Add("lerpRychlostX", &TouchNastaveni::lerpRychlostX)
        .Add("lerpRychlostY", &TouchNastaveni::lerpRychlostY)
        .Add("prubehX", &TouchNastaveni::prubehX)
        .Add("prubehY", &TouchNastaveni::prubehY);
}

void VR_Kontroler::SwipeNastaveni::Reflect(pf::Fields<SwipeNastaveni>& f) {
    f.Add("lerpRychlostX", &SwipeNastaveni::lerpRychlostX)
        .Add("lerpRychlostY", &SwipeNastaveni::lerpRychlostY)
        .Add("invertniY", &SwipeNastaveni::invertniY);
}

void VR_Kontroler::ThumbstickNastaveni::Reflect(pf::Fields<ThumbstickNastaveni>& f) {
    f.Add("aktivniVzdy", &ThumbstickNastaveni::aktivniVzdy)
        .Add("lerpRychlost", &ThumbstickNastaveni::lerpRychlost);
}

// Only the steering kind is registered; the press flags and eased values are runtime state.
void VR_Kontroler::Reflect(pf::Fields<VR_Kontroler>& f) {
    f.Add("kontrolerOvladani", &VR_Kontroler::kontrolerOvladani);
}

void VR_Kontroler::OnCreate() {
    ClaimInstance(this);
    // A finger resting on the touchpad during a scene load gets a new swipe origin here, so its
    // next displacement is not measured from where it lay in the previous scene.
    pf::SceneManager::OnSceneLoaded(
        *this, [this](const pf::SceneInfo&) { vratTouchpadZacatek = TouchButtonPozice(); });
}

void VR_Kontroler::OnStart() {
    NactiUlozeneOvladani();
}

void VR_Kontroler::OnUpdate() {
    Vzorkuj();
}

void VR_Kontroler::NactiUlozeneOvladani() {
    // The key is tested first because the fallback 0 below is itself a valid kind, Deaktivace;
    // without this return a missing key would switch steering off.
    if (!pf::Prefs().HasKey(VR_System::ulozeneOvladaniKey)) {
        return;
    }
    const int32_t ulozene = pf::Prefs().GetInt(VR_System::ulozeneOvladaniKey, 0);
    if (std::optional<VRKontrolerOvladani> druh = OvladaniZCisla(ulozene)) {
        kontrolerOvladani = *druh;
    } else {
        pf::Log("VR Kontroler: \"" + VR_System::ulozeneOvladaniKey + "\" = " + std::to_string(ulozene) +
                " neni zadne ovladani, ponechavam " + pf::EnumName(kontrolerOvladani));
    }
}

void VR_Kontroler::Vzorkuj() {
    const uint64_t snimek = pf::Time::FrameCount();
    // A second pass in the same frame would compare the triggers with the states already stored
    // below and clear primaryGamepadDolu in the very frame it was set.
    if (snimek == vzorkovanySnimek) {
        return;
    }
    vzorkovanySnimek = snimek;

    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    // The two sources exclude each other: in gamepad mode the headset's "Back" is not read.
    // JoystickButton1 is also what GamepadB reads, so one press shows up in both.
    if (schema && schema->PouzivamGamepadVR()) {
        zpetDolu = pf::Input::GetKeyDown(pf::KeyCode::JoystickButton1) ||
                   pf::Input::GetKeyDown(pf::KeyCode::JoystickButton6);
    } else {
        zpetDolu = TlacitkoDolu("Back") || pf::Headset::HeadsetTouchpadButtonDown("Back");
    }

    primaryIndexDrzeni = Tlacitko("Trigger");
    primaryIndexDolu = TlacitkoDolu("Trigger");
    primaryIndexNahoru = TlacitkoNahoru("Trigger");

    // Button One; the hand controller reports its touchpad click as "Touchpad" too, the
    // headset's own touchpad a tap as "One".
    hlavniTlacitkoDrzeni =
        Tlacitko("One") || Tlacitko("Touchpad") || pf::Headset::HeadsetTouchpadButton("One");
    hlavniTlacitkoDolu =
        TlacitkoDolu("One") || TlacitkoDolu("Touchpad") || pf::Headset::HeadsetTouchpadButtonDown("One");
    hlavniTlacitkoNahoru =
        TlacitkoNahoru("One") || TlacitkoNahoru("Touchpad") || pf::Headset::HeadsetTouchpadButtonUp("One");

    // The triggers are axes, so the press edge is derived from the previous sample. Left readings
    // of 0.5, 0.95 and 0.97 give leva false, true, true and primaryGamepadDolu false, true, false.
    const bool leva = GamepadPrimaryIndex();
    const bool prava = GamepadSecondaryIndex();
    primaryGamepadDolu = leva && !gpidolu;
    secondaryGamepadDolu = prava && !gsidolu;
    // Stored only after both edges are computed; earlier, the edges could never be true.
    gpidolu = leva;
    gsidolu = prava;
}

bool VR_Kontroler::GamepadPrimaryIndex() {
    return pf::Input::GamepadAxisValue(pf::GamepadAxis::LeftTrigger) > kTriggerStisk;
}

bool VR_Kontroler::GamepadSecondaryIndex() {
    return pf::Input::GamepadAxisValue(pf::GamepadAxis::RightTrigger) > kTriggerStisk;
}

bool VR_Kontroler::GamepadA(VR_Kamera::TypStisknuti typ) {
    return Gamepad(pf::KeyCode::JoystickButton0, typ);
}
bool VR_Kontroler::GamepadB(VR_Kamera::TypStisknuti typ) {
    return Gamepad(pf::KeyCode::JoystickButton1, typ);
}
bool VR_Kontroler::GamepadX(VR_Kamera::TypStisknuti typ) {
    return Gamepad(pf::KeyCode::JoystickButton2, typ);
}
bool VR_Kontroler::GamepadY(VR_Kamera::TypStisknuti typ) {
    return Gamepad(pf::KeyCode::JoystickButton3, typ);
}
bool VR_Kontroler::GamepadPrimaryShoulder() {
    return pf::Input::GetKey(pf::KeyCode::JoystickButton4);
}
bool VR_Kontroler::GamepadSecondaryShoulder() {
    return pf::Input::GetKey(pf::KeyCode::JoystickButton5);
}

bool VR_Kontroler::TouchButtonZacal() {
    return pf::Headset::TouchpadTouchBegan(kRuce[0]) || pf::Headset::TouchpadTouchBegan(kRuce[1]);
}

pf::Vector2 VR_Kontroler::TouchButtonPozice() {
    for (pf::ControllerHand ruka : kRuce) {
        if (pf::Headset::TouchpadTouched(ruka)) {
            return pf::Headset::TouchpadPosition(ruka);
        }
    }
    // No touch gives (0, 0), the same as a touch at the centre, so VratSwipe and VratTouch ask
    // TouchButton to tell them apart.
    return {};
}

pf::Quaternion VR_Kontroler::OrientaceOvladace() {
    if (const VR_Kamera* kamera = VR_Kamera::instance.Get()) {
        const pf::ControllerHand ruka = kamera->StranaOvladace() == VR_Kamera::StranaOvladaceNastaveni::Leva
                                            ? pf::ControllerHand::Left
                                            : pf::ControllerHand::Right;
        // Cached so that the last rotation is still returned once the camera is gone; before the
        // first reading it is the identity.
        oculusNaklon = pf::Headset::ControllerRotation(ruka);
    }
    return oculusNaklon;
}

pf::Vector2 VR_Kontroler::VratSwipe(const SwipeNastaveni& nastaveni) {
    const pf::Vector2 pozice = TouchButtonPozice();
    // The origin is set before the difference is taken, so a new touch starts with zero
    // displacement.
    if (TouchButtonZacal()) {
        vratTouchpadZacatek = pozice;
    }
    const bool dotyk = TouchButton();
    // Y is subtracted the other way round: from (0.2, 0.5) to (0.6, 0.1) the swipe is (0.4, 0.4).
    // Without a touch the target is zero and the `zpet` speeds apply.
    const pf::Vector2 zmena =
        dotyk ? pf::Vector2{pozice.x - vratTouchpadZacatek.x, vratTouchpadZacatek.y - pozice.y}
              : pf::Vector2{};
    const float rychlostX = dotyk ? nastaveni.lerpRychlostX.tam : nastaveni.lerpRychlostX.zpet;
    const float rychlostY = dotyk ? nastaveni.lerpRychlostY.tam : nastaveni.lerpRychlostY.zpet;
    // The clamp is needed because two positions within -1..1 can lie 2 apart. The stored value is
    // clamped too, so the return starts from 1 at most.
    vratTouchpad.x = pf::Mathf::Clamp(Priblizeni(vratTouchpad.x, zmena.x, rychlostX), -1.f, 1.f);
    vratTouchpad.y = pf::Mathf::Clamp(Priblizeni(vratTouchpad.y, zmena.y, rychlostY), -1.f, 1.f);
    return vratTouchpad;
}

pf::Vector2 VR_Kontroler::VratTouch(const TouchNastaveni& nastaveni) {
    // Unlike a swipe, the target is the absolute position put through the curve, and the result is
    // not clamped, so a curve may steer beyond 1.
    if (TouchButton()) {
        const pf::Vector2 pozice = TouchButtonPozice();
        vratTouch.x =
            Priblizeni(vratTouch.x, Prubeh(nastaveni.prubehX, pozice.x), nastaveni.lerpRychlostX.tam);
        vratTouch.y =
            Priblizeni(vratTouch.y, Prubeh(nastaveni.prubehY, pozice.y), nastaveni.lerpRychlostY.tam);
    } else {
        vratTouch.x = Priblizeni(vratTouch.x, 0.f, nastaveni.lerpRychlostX.zpet);
        vratTouch.y = Priblizeni(vratTouch.y, 0.f, nastaveni.lerpRychlostY.zpet);
    }
    return vratTouch;
}

pf::Vector2 VR_Kontroler::VratThumbstick(const ThumbstickNastaveni& nastaveni) {
    const pf::Vector2 cteni = pf::Headset::Thumbstick(pf::Headset::ConnectedController());
    // A reading shorter than 0.001 counts as a released stick and eases at the `zpet` speed. One
    // speed serves both axes.
    const float rychlost =
        cteni.Magnitude() >= 0.001f ? nastaveni.lerpRychlost.tam : nastaveni.lerpRychlost.zpet;
    thumbStick = pf::Vector2::Lerp(thumbStick, cteni, pf::Time::UnscaledDeltaTime() * rychlost);
    return thumbStick;
}

}  // namespace pondhop
