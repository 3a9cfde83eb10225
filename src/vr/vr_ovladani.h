#pragma once
// VR steering (one per scene that can be steered in VR; per-class
// singleton): turns the chosen steering kind of the controller adapter —
// swipe or touch position on the touchpad, tilt of the controller, thumbstick
// — or, with no controller or the kind Deaktivace, the head direction, into
// the steering vector `vysledekJoysticku` (each component about -1..1) that
// the steering joystick maps onto its axes. A gamepad in use gives (0, 0, 0).
//
// Once a VR camera exists it creates "Offset" (a child of the camera, aimed
// by the tilt offset and the player's trim) and under it "OrientaceOvladace",
// which follows the controller; tilt is read relative to the offset.

#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "vr/vr_kontroler.h"

namespace pondhop {

class VR_Ovladani : public pf::Component, public pf::Singleton<VR_Ovladani> {
public:
    enum class TypLerp : int32_t { Lerp = 0, MoveTowards = 1 };

    struct NaklonVertikalniNastaveni {
        pf::Vector3 nasobic{2.f, 2.f, 1.f};
        pf::Vector3 offset{0.f, -30.f, 0.f};  // y: pitch offset (degrees)
        bool horizontalniOptimalizace = false;
        pf::Curve prubeh;  // response curve per component; no keys = unchanged
        float lerpRychlost = 30.f;
        static void Reflect(pf::Fields<NaklonVertikalniNastaveni>& f);
    };
    struct KontrolerNastaveni {
        VR_Kontroler::TouchNastaveni touch;
        VR_Kontroler::SwipeNastaveni swipe;
        NaklonVertikalniNastaveni naklonVertikalni;
        VR_Kontroler::ThumbstickNastaveni thumbstick;
        pf::Ref<pf::Transform> offsetOvladace;     // created at start
        pf::Ref<pf::Transform> orientaceOvladace;  // created at start
        static void Reflect(pf::Fields<KontrolerNastaveni>& f);
    };
    struct PohledNastaveni {
        bool aktivni = true;
        TypLerp typLerp = TypLerp::Lerp;
        float lerpRychlost = 20.f;
        pf::Vector3 rozsah{20.f, 20.f, 20.f};  // degrees of full deflection
        pf::Vector3 offset;                    // degrees
        static void Reflect(pf::Fields<PohledNastaveni>& f);
    };

    // The notice asking a phone-viewer player to turn the phone round.
    struct LandscapeNastaveni {
        bool aktivni = false;
        pf::Ref<pf::GameObject> canvas;
        static void Reflect(pf::Fields<LandscapeNastaveni>& f);
    };

    KontrolerNastaveni kontroler;
    PohledNastaveni pohled;
    LandscapeNastaveni landscapeTest;
    // The landscape notice has been run in this run (class-wide).
    static inline bool orientaceTestovana = false;
    pf::Vector3 vysledekJoysticku;         // the steering vector
    bool kruhovyVysledekJoysticku = true;  // limit (x, y) to the unit circle, z = 0

    void SetKruhovyVysledekJoysticku(bool value) { kruhovyVysledekJoysticku = value; }
    bool KruhovyVysledekJoysticku() const { return kruhovyVysledekJoysticku; }
    // The head object for head steering (the VR set-up sets the VR camera).
    pf::Transform* GyroObjekt() const { return gyroObjekt.Get(); }
    void SetGyroObjekt(pf::Transform* objekt) { gyroObjekt = objekt; }
    pf::Transform* OffsetOvladace() const { return kontroler.offsetOvladace.Get(); }
    pf::Transform* OrientaceOvladace() const { return kontroler.orientaceOvladace.Get(); }
    // Re-aims "Offset" by the tilt offset and VR_System::naklonVertikalniOffset.
    void NastavOffset();

    // Target head angles (degrees): x turned right, y looking up, z rolled
    // right, each plus `pohled.offset` and clamped to +-`pohled.rozsah`.
    pf::Vector3 VratUhel(const pf::Transform& hlava) const;
    // The tilt vector after the response curve (eased; call once a frame).
    pf::Vector3 VratNaklonVertikalni(VR_Kontroler& adapter);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<VR_Ovladani>& f);

private:
    pf::Routine VytvorOffset();
    // After 3 s, shows the notice while the phone is held the wrong way round, until the first touch.
    pf::Routine LandscapeTest();
    pf::Vector3 VratPohled();

    pf::Ref<pf::Transform> gyroObjekt;
    pf::Vector3 uhel;
    pf::Vector3 vratNaklon;
};

inline constexpr pf::EnumEntry<VR_Ovladani::TypLerp> kTypLerpNames[] = {
    {"Lerp", VR_Ovladani::TypLerp::Lerp}, {"MoveTowards", VR_Ovladani::TypLerp::MoveTowards}};
constexpr std::span<const pf::EnumEntry<VR_Ovladani::TypLerp>> EnumNames(VR_Ovladani::TypLerp) {
    return kTypLerpNames;
}

}  // namespace pondhop
