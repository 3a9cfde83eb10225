#pragma once
// The VR controller adapter over the headset runtime: once per frame it
// samples the hand controllers' main button (button One, or a tap on the
// headset touchpad), index trigger and back button into pressed / released /
// held flags that hold for that frame; it offers the gamepad buttons, the
// touchpad, the controller's orientation and the eased steering of the
// touchpad, tilt and thumbstick kinds. Per-class singleton, one per scene.
//
// The steering kind comes from the scene and is replaced at the first enable
// by the stored plain key "VRKontrolerOvladani" (a number outside 0..4 is
// logged and the scene's kind kept).

#include <optional>

#include "input/lerp_rychlost.h"
#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/services/xr.h"
#include "vr/vr_kamera.h"

namespace pondhop {

class VR_Kontroler : public pf::Component, public pf::Singleton<VR_Kontroler> {
public:
    enum class VRKontrolerOvladani : int32_t {
        Deaktivace = 0,
        Swipe = 1,
        NaklonVertikalni = 2,
        Thumbstick = 3,
        Touch = 4
    };

    struct TouchNastaveni {
        LerpRychlost lerpRychlostX;
        LerpRychlost lerpRychlostY;
        pf::Curve prubehX;  // touchpad coordinate -> steering; no keys = unchanged
        pf::Curve prubehY;
        static void Reflect(pf::Fields<TouchNastaveni>& f);
    };
    struct SwipeNastaveni {
        LerpRychlost lerpRychlostX;
        LerpRychlost lerpRychlostY;
        bool invertniY = false;
        static void Reflect(pf::Fields<SwipeNastaveni>& f);
    };
    struct ThumbstickNastaveni {
        bool aktivniVzdy = false;  // added to tilt steering
        LerpRychlost lerpRychlost;
        static void Reflect(pf::Fields<ThumbstickNastaveni>& f);
    };

    VRKontrolerOvladani kontrolerOvladani = VRKontrolerOvladani::Deaktivace;

    // This frame's flags; tests and the frog read them directly.
    bool hlavniTlacitkoDolu = false;  // the main button went down this frame
    bool hlavniTlacitkoNahoru = false;
    bool hlavniTlacitkoDrzeni = false;
    bool primaryIndexDolu = false;  // the index trigger went down this frame
    bool primaryIndexNahoru = false;
    bool primaryIndexDrzeni = false;
    bool zpetDolu = false;  // the back button went down this frame
    bool gpidolu = false;   // the gamepad's left trigger is past the press threshold
    bool gsidolu = false;   // the gamepad's right trigger is past the press threshold

    VRKontrolerOvladani VratKontrolerOvladani() const { return kontrolerOvladani; }
    bool StisknutiHlavniTlacitkoDolu() const { return hlavniTlacitkoDolu; }
    bool StisknutiHlavniTlacitkoNahoru() const { return hlavniTlacitkoNahoru; }
    bool StisknutiHlavniTlacitkoDrzeni() const { return hlavniTlacitkoDrzeni; }
    bool StisknutiPrimaryIndexDolu() const { return primaryIndexDolu; }
    bool StisknutiPrimaryIndexNahoru() const { return primaryIndexNahoru; }
    bool StisknutiPrimaryIndexDrzeni() const { return primaryIndexDrzeni; }
    bool StisknutiVRTlacitkaZpet() const { return zpetDolu; }

    // Gamepad buttons One..Four (JoystickButton0..3) by press type.
    static bool GamepadA(VR_Kamera::TypStisknuti typ);
    static bool GamepadB(VR_Kamera::TypStisknuti typ);
    static bool GamepadX(VR_Kamera::TypStisknuti typ);
    static bool GamepadY(VR_Kamera::TypStisknuti typ);
    // The gamepad's left / right shoulder button is held.
    // The gamepad's left / right trigger is pressed (axis above 0.9).
    static bool GamepadPrimaryIndex();
    static bool GamepadSecondaryIndex();
    // The trigger crossed above 0.9 this frame (once per press; it must fall back first).
    bool GamepadPrimaryIndexDolu() const { return primaryGamepadDolu; }
    bool GamepadSecondaryIndexDolu() const { return secondaryGamepadDolu; }
    static bool GamepadPrimaryShoulder();
    static bool GamepadSecondaryShoulder();

    // The touchpad of the right or the left hand controller is touched.
    static bool TouchButton() {
        return pf::Headset::TouchpadTouched(pf::ControllerHand::Right) ||
               pf::Headset::TouchpadTouched(pf::ControllerHand::Left);
    }
    // A touch on one of those touchpads began this frame.
    static bool TouchButtonZacal();
    // The touch position on the connected controller's touchpad, -1..1 each way.
    static pf::Vector2 TouchButtonPozice();
    // The orientation of the controller in the hand VR_Kamera names; the
    // last known one without a VR camera.
    pf::Quaternion OrientaceOvladace();

    bool MamSwipe() const { return kontrolerOvladani == VRKontrolerOvladani::Swipe; }
    bool MamNaklonVertikalni() const { return kontrolerOvladani == VRKontrolerOvladani::NaklonVertikalni; }
    bool MamThumbstick() const { return kontrolerOvladani == VRKontrolerOvladani::Thumbstick; }
    bool MamTouch() const { return kontrolerOvladani == VRKontrolerOvladani::Touch; }
    // Reloads the kind from "VRKontrolerOvladani" when the key exists and holds a kind.
    void NactiUlozeneOvladani();

    // Eased swipe since the touch began, each axis -1..1 (call once a frame).
    pf::Vector2 VratSwipe(const SwipeNastaveni& nastaveni);
    // Eased touch position through the response curves (call once a frame).
    pf::Vector2 VratTouch(const TouchNastaveni& nastaveni);
    // Eased thumbstick; the reading is (0, 0) on this headset (call once a frame).
    pf::Vector2 VratThumbstick(const ThumbstickNastaveni& nastaveni);

    // Samples this frame's flags; later calls in the same frame do nothing.
    void Vzorkuj();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<VR_Kontroler>& f);

private:
    bool primaryGamepadDolu = false;
    bool secondaryGamepadDolu = false;
    uint64_t vzorkovanySnimek = 0;
    pf::Quaternion oculusNaklon = pf::Quaternion::Identity;
    pf::Vector2 vratTouch;
    pf::Vector2 vratTouchpad;
    pf::Vector2 vratTouchpadZacatek;
    pf::Vector2 thumbStick;
};

// The kind stored under a number, or nullopt outside 0..4.
std::optional<VR_Kontroler::VRKontrolerOvladani> OvladaniZCisla(int32_t cislo);

inline constexpr pf::EnumEntry<VR_Kontroler::VRKontrolerOvladani> kVRKontrolerOvladaniNames[] = {
    {"Deaktivace", VR_Kontroler::VRKontrolerOvladani::Deaktivace},
    {"Swipe", VR_Kontroler::VRKontrolerOvladani::Swipe},
    {"NaklonVertikalni", VR_Kontroler::VRKontrolerOvladani::NaklonVertikalni},
    {"Thumbstick", VR_Kontroler::VRKontrolerOvladani::Thumbstick},
    {"Touch", VR_Kontroler::VRKontrolerOvladani::Touch}};
constexpr std::span<const pf::EnumEntry<VR_Kontroler::VRKontrolerOvladani>> EnumNames(
    VR_Kontroler::VRKontrolerOvladani) {
    return kVRKontrolerOvladaniNames;
}

}  // namespace pondhop
