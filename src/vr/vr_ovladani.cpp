/*
 * Each frame, OnUpdate picks one steering source, takes a vector from it and stores the result in
 * vysledekJoysticku. Two sources keep state between frames: tilt eases vratNaklon and head
 * steering eases uhel. Tilt also needs two scene objects, which a routine started in OnStart
 * creates once the VR camera exists; until then it yields zero. A second routine drives the
 * landscape notice for phone viewers and has no effect on steering.
 */
#include "vr/vr_ovladani.h"

#include <cmath>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "vr/vr_kamera.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr float kStupne = 57.29578f;     // degrees per radian
constexpr float kLandscapeCekani = 3.f;  // s of real time before the landscape notice starts

float Prubeh(const pf::Curve& krivka, float hodnota) {
    return krivka.KeyCount() > 0 ? krivka.Evaluate(hodnota) : hodnota;
}

// The range counts by its size, so a negative one still gives ordered bounds: 35 with a range of
// -20 becomes 20. VratPohled later divides by the signed range, which turns that 20 into -1 and
// reverses the axis.
float Omez(float hodnota, float rozsah) {
    return pf::Mathf::Clamp(hodnota, -std::abs(rozsah), std::abs(rozsah));
}
}  // namespace

void VR_Ovladani::NaklonVertikalniNastaveni::Reflect(pf::Fields<NaklonVertikalniNastaveni>& f) {
    f.Add("nasobic", &NaklonVertikalniNastaveni::nasobic)
        .Add("offset", &NaklonVertikalniNastaveni::offset)
        .Add("horizontalniOptimalizace", &NaklonVertikalniNastaveni::horizontalniOptimalizace)
        .Add("prubeh", &NaklonVertikalniNastaveni::prubeh)
        .Add("lerpRychlost", &NaklonVertikalniNastaveni::lerpRychlost);
}

void VR_Ovladani::KontrolerNastaveni::Reflect(pf::Fields<KontrolerNastaveni>& f) {
    f.Add("touch", &KontrolerNastaveni::touch)
        .Add("swipe", &KontrolerNastaveni::swipe)
        .Add("naklonVertikalni", &KontrolerNastaveni::naklonVertikalni)
        .Add("thumbstick", &KontrolerNastaveni::thumbstick);
}

void VR_Ovladani::PohledNastaveni::Reflect(pf::Fields<PohledNastaveni>& f) {
    f.Add("aktivni", &PohledNastaveni::aktivni)
        .Add("typLerp", &PohledNastaveni::typLerp)
        .Add("lerpRychlost", &PohledNastaveni::lerpRychlost)
        .Add("rozsah", &PohledNastaveni::rozsah)
        .Add("offset", &PohledNastaveni::offset);
}

void VR_Ovladani::LandscapeNastaveni::Reflect(pf::Fields<LandscapeNastaveni>& f) {
    f.Add("aktivni", &LandscapeNastaveni::aktivni).Add("canvas", &LandscapeNastaveni::canvas);
}

void VR_Ovladani::Reflect(pf::Fields<VR_Ovladani>& f) {
    f.Add("kontroler", &VR_Ovladani::kontroler)
        .Add("pohled", &VR_Ovladani::pohled)
        .Add("landscapeTest", &VR_Ovladani::landscapeTest)
        .Add("gyroObjekt", &VR_Ovladani::gyroObjekt)
        .Add("kruhovyVysledekJoysticku", &VR_Ovladani::kruhovyVysledekJoysticku);
}

void VR_Ovladani::OnCreate() {
    ClaimInstance(this);
}

void VR_Ovladani::OnStart() {
    StartRoutine(VytvorOffset());
    pf::GameObject* upozorneni = landscapeTest.canvas.Get();
    if (!landscapeTest.aktivni || !upozorneni) {
        return;
    }
    upozorneni->SetActive(false);
    const bool telefonVeVieweru =
        VR_System::MamVR() && !VR_System::MamStandaloneVR() && !VR_System::MamMergeCube();
    // The flag is class-wide and outlives this object, so later scenes do not repeat the notice. A
    // start outside a phone viewer clears it, and the next start in a viewer tests again.
    if (!telefonVeVieweru) {
        orientaceTestovana = false;
    } else if (!orientaceTestovana) {
        orientaceTestovana = true;
        StartRoutine(LandscapeTest());
    }
}

pf::Routine VR_Ovladani::LandscapeTest() {
    co_await pf::WaitRealSeconds{kLandscapeCekani};
    while (pf::GameObject* upozorneni = landscapeTest.canvas.Get()) {
        if (pf::Input::TouchCount() > 0) {
            upozorneni->SetActive(false);
            pf::Log("VROvladani: Schovavam dotykem, koncim testovanim");
            break;
        }
        // Held upside down in the viewer, the accelerometer's y turns positive.
        upozorneni->SetActive(pf::Input::Acceleration().y >= 0.01f);
        co_await pf::NextFrame{};
    }
}

pf::Routine VR_Ovladani::VytvorOffset() {
    if (!VR_Kamera::instance) {
        co_await pf::WaitUntil{[] { return static_cast<bool>(VR_Kamera::instance); }};
    }
    pf::GameObject& offset = pf::GameObject::Create("Offset");
    offset.GetTransform().SetParent(&VR_Kamera::instance->KameraTransform(), false);
    offset.GetTransform().SetLocalPosition(pf::Vector3::Zero);
    pf::GameObject& orientace = pf::GameObject::Create("OrientaceOvladace");
    orientace.GetTransform().SetParent(&offset.GetTransform(), false);
    orientace.GetTransform().SetLocalPosition(pf::Vector3::Zero);
    // Both handles are set before NastavOffset, which does nothing while offsetOvladace is empty.
    // A trim changed before this point is picked up by the call below.
    kontroler.offsetOvladace = &offset.GetTransform();
    kontroler.orientaceOvladace = &orientace.GetTransform();
    NastavOffset();
}

void VR_Ovladani::NastavOffset() {
    if (pf::Transform* offset = kontroler.offsetOvladace.Get()) {
        const pf::Vector3& o = kontroler.naklonVertikalni.offset;
        // The setting's y is pitch and goes into Euler's first argument; its x goes into the
        // second. An offset.y of -30 with a trim of 5 gives a pitch of -25.
        offset->SetRotation(
            pf::Quaternion::Euler(o.y + static_cast<float>(VR_System::naklonVertikalniOffset), o.x, o.z));
    }
}

// Gives the controller's rotation to the child object and reads back its local rotation, which is
// relative to the offset. The forward vector's x and y then measure turn and pitch, and the left
// vector's y measures roll. With nasobic.x at 2, a turn of 30 degrees gives 0.5 * 2 = 1, full
// deflection.
pf::Vector3 VR_Ovladani::VratNaklonVertikalni(VR_Kontroler& adapter) {
    pf::Transform* orientace = kontroler.orientaceOvladace.Get();
    pf::Transform* offset = kontroler.offsetOvladace.Get();
    if (!orientace || !offset) {
        return {};
    }
    const NaklonVertikalniNastaveni& n = kontroler.naklonVertikalni;
    const pf::Quaternion ovladac = adapter.OrientaceOvladace();
    orientace->SetRotation(ovladac);
    const pf::Vector3 f = orientace->LocalRotation() * pf::Vector3::Forward;
    const pf::Vector3 l = orientace->LocalRotation() * pf::Vector3::Left;
    pf::Vector3 cil{f.x * n.nasobic.x, 0.f, 0.f};
    if (n.horizontalniOptimalizace) {
        // Only the sideways turn counts in this mode. The parent takes the controller's pitch
        // after f and l were read, so the new aim shows in the next call; it also replaces the aim
        // set by NastavOffset.
        offset->SetRotation(pf::Quaternion::Euler(ovladac.EulerAngles().x, 0.f, 0.f));
    } else {
        cil.y = f.y * n.nasobic.y;
        cil.z = l.y * n.nasobic.z;
    }
    cil = {pf::Mathf::Clamp(cil.x, -1.f, 1.f), pf::Mathf::Clamp(cil.y, -1.f, 1.f),
           pf::Mathf::Clamp(cil.z, -1.f, 1.f)};
    // The eased value is stored before the curve is applied, so the curve does not feed back into
    // the easing. At 60 frames a second, a lerpRychlost of 30 closes half the gap per frame.
    vratNaklon = pf::Vector3::Lerp(vratNaklon, cil, pf::Time::UnscaledDeltaTime() * n.lerpRychlost);
    return {Prubeh(n.prubeh, vratNaklon.x), Prubeh(n.prubeh, vratNaklon.y), Prubeh(n.prubeh, vratNaklon.z)};
}

// Angles come from direction vectors through atan2, so looking 10 degrees left gives -10 and not
// 350. The offset is added before the clamp: 18 + 5 with a range of 20 gives 20.
pf::Vector3 VR_Ovladani::VratUhel(const pf::Transform& hlava) const {
    const pf::Vector3 f = hlava.Rotation() * pf::Vector3::Forward;
    const pf::Vector3 r = hlava.Rotation() * pf::Vector3::Right;
    const pf::Vector3 cil{std::atan2(f.x, f.z) * kStupne, std::atan2(f.y, f.z) * kStupne,
                          std::atan2(-r.y, r.x) * kStupne};
    return {Omez(cil.x + pohled.offset.x, pohled.rozsah.x), Omez(cil.y + pohled.offset.y, pohled.rozsah.y),
            Omez(cil.z + pohled.offset.z, pohled.rozsah.z)};
}

pf::Vector3 VR_Ovladani::VratPohled() {
    const pf::Transform* hlava = gyroObjekt.Get();
    if (!pohled.aktivni || !VR_System::MamVR() || !hlava || VR_System::MamMergeCube()) {
        // Hands back the vector already held, so OnUpdate does not reset the steering to zero.
        return vysledekJoysticku;
    }
    const pf::Vector3 cil = VratUhel(*hlava);
    const float dt = pf::Time::DeltaTime();
    // MoveTowards reads lerpRychlost as degrees per second, so 20 covers 10 degrees in half a
    // second. Lerp covers a share of the remaining gap, so it slows near the target.
    if (pohled.typLerp == TypLerp::MoveTowards) {
        const float krok = pohled.lerpRychlost * dt;
        uhel = {pf::Mathf::MoveTowards(uhel.x, cil.x, krok), pf::Mathf::MoveTowards(uhel.y, cil.y, krok),
                pf::Mathf::MoveTowards(uhel.z, cil.z, krok)};
    } else {
        uhel = pf::Vector3::Lerp(uhel, cil, pohled.lerpRychlost * dt);
    }
    // Scales degrees to deflection, 10 of 20 giving 0.5; a range of 0 switches the axis off
    // instead of dividing by zero.
    const auto podil = [](float u, float rozsah) { return rozsah != 0.f ? u / rozsah : 0.f; };
    return {podil(uhel.x, pohled.rozsah.x), podil(uhel.y, pohled.rozsah.y), podil(uhel.z, pohled.rozsah.z)};
}

void VR_Ovladani::OnUpdate() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    VR_Kontroler* adapter = VR_Kontroler::instance.Get();
    const VR_System* system = VR_System::instance.Get();
    const bool kontrolerPripojen =
        system ? system->MamKontroler() : pf::Headset::ConnectedController() != pf::ControllerHand::None;
    pf::Vector3 v;
    if (schema && schema->PouzivamGamepadVR()) {
        v = {};
    } else if (adapter && kontrolerPripojen &&
               adapter->VratKontrolerOvladani() != VR_Kontroler::VRKontrolerOvladani::Deaktivace) {
        switch (adapter->VratKontrolerOvladani()) {
            case VR_Kontroler::VRKontrolerOvladani::Swipe: {
                const pf::Vector2 s = adapter->VratSwipe(kontroler.swipe);
                v = {s.x, kontroler.swipe.invertniY ? -s.y : s.y, 0.f};
                break;
            }
            case VR_Kontroler::VRKontrolerOvladani::NaklonVertikalni: {
                v = VratNaklonVertikalni(*adapter);
                if (kontroler.thumbstick.aktivniVzdy) {
                    const pf::Vector2 t = adapter->VratThumbstick(kontroler.thumbstick);
                    // The sum can pass 1, for example 0.8 + 0.6 = 1.4; it is cut back only by the
                    // circle limit at the end.
                    v += pf::Vector3{t.x, t.y, 0.f};
                }
                break;
            }
            case VR_Kontroler::VRKontrolerOvladani::Touch: {
                const pf::Vector2 t = adapter->VratTouch(kontroler.touch);
                v = {t.x, t.y, 0.f};
                break;
            }
            case VR_Kontroler::VRKontrolerOvladani::Thumbstick: {
                const pf::Vector2 t = adapter->VratThumbstick(kontroler.thumbstick);
                v = {t.x, t.y, 0.f};
                break;
            }
            case VR_Kontroler::VRKontrolerOvladani::Deaktivace:
                break;
        }
    } else {
        v = VratPohled();
    }
    if (kruhovyVysledekJoysticku) {
        // Shortens long diagonals but keeps their direction: (1, 1) becomes about (0.71, 0.71).
        // With the flag off, z passes through as well.
        const pf::Vector2 xy = pf::Vector2::ClampMagnitude({v.x, v.y}, 1.f);
        v = {xy.x, xy.y, 0.f};
    }
    vysledekJoysticku = v;
}

}  // namespace pondhop
