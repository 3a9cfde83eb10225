/*
 * Couples the player's controls to the car and answers signals from the car and the hazards.
 * Start-up subscribes to the hazard, standstill and overturn events and schedules the release of
 * the car body. After that each frame passes turbo, throttle and steering to AutoManager, then
 * eases the driver's tilt. The car's active flag is the shared switch: while it is off, or the
 * game is over, the frame update does nothing, and the death handler clears it.
 */
#include "vehicles/engine_auto.h"

#include "core/engine.h"
#include "frog/platform_manager.h"
#include "frog/platform_smrt_v2.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/render.h"
#include "vehicles/auto_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"

namespace pondhop {

namespace {

constexpr float kNaklonRychlost = 9.f;  // m/s: faster than this the driver leans into curves
constexpr float kNaklonUhel = 20.f;     // degrees at full steering
constexpr float kNaklonNabeh = 2.f;     // lean easing per second
constexpr float kNaklonNavrat = 4.f;    // straightening easing per second

// Without a VR camera this is false, so callers fall through to the gamepad or the stick.
bool VRStisk(VR_Kamera::TypStisknuti typ) {
    const VR_Kamera* kamera = VR_Kamera::instance.Get();
    return kamera && kamera->TestStisknutiVRTlacitka(typ);
}

}  // namespace

void EngineAuto::Reflect(pf::Fields<EngineAuto>& f) {
    f.Add("svetla", &EngineAuto::svetla).Add("poziceZaseknuti", &EngineAuto::poziceZaseknuti);
}

void EngineAuto::Bind(pf::Methods<EngineAuto>& m) {
    m.Add("SmrtAuto", &EngineAuto::SmrtAuto).Add("Zaseknuti", &EngineAuto::Zaseknuti);
}

void EngineAuto::OnCreate() {
    ClaimInstance(this);
}

void EngineAuto::OnStart() {
    if (OvladaniJoystick* j = OvladaniJoystick::instance.Get()) {
        j->SetKruhovyVysledekJoysticku(false);  // full steering and full throttle combine
    }
    if (pf::GameObject* hrac = pf::FindWithTag("Player")) {
        rotace = hrac->GetTransform().Child(0);
    }
    // Started ahead of the AutoManager check below, since the routine does its own lookup once the
    // frame has ended.
    StartRoutine(Uvolneni());
    for (PlatformSmrt_V2* smrt : pf::FindObjectsOfType<PlatformSmrt_V2>()) {
        smrt->smrt.metody.AddListener([this] { SmrtAuto(); });
    }
    AutoManager* car = AutoManager::instance.Get();
    if (!car) {
        pf::Log("<color=red>EngineAuto: the level has no AutoManager</color>");
        return;
    }
    car->zaseknuti.stoji.metody.AddListener([this] { Zaseknuti(); });
    car->zaseknuti.prevraceni.metody.AddListener([this] { Zaseknuti(); });
    if (!svetla) {
        for (pf::Light* svetlo : car->GetGameObject().GetComponentsInChildren<pf::Light>(true)) {
            svetlo->SetEnabled(false);
        }
    }
}

pf::Routine EngineAuto::Uvolneni() {
    co_await pf::EndOfFrame{};
    if (AutoManager* car = AutoManager::instance.Get()) {
        if (pf::Rigidbody* body = car->Body()) {
            body->isKinematic = false;
        }
    }
}

void EngineAuto::OnUpdate() {
    AutoManager* car = AutoManager::instance.Get();
    const Engine* engine = Engine::instance.Get();
    if (!car || !car->Aktivni() || (engine && engine->KonecHry())) {
        return;
    }
    const OvladaniJoystick* j = OvladaniJoystick::instance.Get();
    const pf::Vector2 joystick = j ? j->vysledekJoysticku : pf::Vector2{};

    if (VRStisk(VR_Kamera::TypStisknuti::Dolu) || VR_Kontroler::GamepadA(VR_Kamera::TypStisknuti::Dolu)) {
        car->Turbo();
    }
    const bool plyn =
        VRStisk(VR_Kamera::TypStisknuti::Drzeni) || VR_Kontroler::GamepadA(VR_Kamera::TypStisknuti::Drzeni);
    // A held press outranks the stick: with the stick pulled back to y = -1 the car still gets 1.
    car->SetVertikal(plyn ? 1.f : joystick.y);
    car->SetHorizontal(joystick.x);

    const float dt = pf::Time::DeltaTime();
    const bool rychle = car->Rychlost() > kNaklonRychlost;
    // At 12 m/s and x = 0.5 the target is 10 degrees; from upright, with dt = 0.02, the factor is
    // 0.04 and the first step gives 0.4. At 9 m/s or less the target is 0 and the factor doubles
    // to 0.08, so 10 degrees drop to 9.2.
    const float cil = rychle ? joystick.x * kNaklonUhel : 0.f;
    animaceNaklon = pf::Mathf::Lerp(animaceNaklon, cil, dt * (rychle ? kNaklonNabeh : kNaklonNavrat));
    if (pf::Transform* ridic = rotace.Get()) {
        ridic->SetLocalRotation(pf::Quaternion::Euler(0.f, 0.f, animaceNaklon));
    }
}

void EngineAuto::SmrtAuto() {
    AutoManager* car = AutoManager::instance.Get();
    if (!car || !car->Aktivni()) {
        return;
    }
    // Cleared before the lookups that may return, so the car stops taking input even without a
    // player or PlatformManager. A second hazard hit then returns at the check above.
    car->SetAktivni(false);
    const PlatformManager* pm = PlatformManager::instance.Get();
    pf::GameObject* hrac = pf::FindWithTag("Player");
    if (!pm || !hrac) {
        return;
    }
    if (pf::Animator* animator = hrac->GetComponentInChildren<pf::Animator>()) {
        animator->SetTrigger(pm->smrt.setTrigger);
    }
}

void EngineAuto::Zaseknuti() {
    AutoManager* car = AutoManager::instance.Get();
    if (!car) {
        return;
    }
    pf::Transform& tr = car->VratTransform();
    const pf::Vector3 kde = tr.Position();
    const pf::Transform* nejblizsi = nullptr;
    float vzdalenost = 999999.f;
    for (const pf::Ref<pf::Transform>& ref : poziceZaseknuti) {
        const pf::Transform* marker = ref.Get();
        // Markers level with the car or ahead of it are skipped, as are empty references. With the
        // car at z = 50 and markers straight along z at 30, 45 and 55, the last is skipped and 45
        // wins with distance 5 against 20. The distance is 3D, so a marker far to the side can
        // lose to one further back.
        if (!marker || marker->Position().z >= kde.z) {
            continue;
        }
        const float d = pf::Vector3::Distance(marker->Position(), kde);
        if (d < vzdalenost) {
            vzdalenost = d;
            nejblizsi = marker;
        }
    }
    if (!nejblizsi) {
        pf::Log("EA: zaseknuti, zadna pozice za autem");
        return;
    }
    pf::Log("EA: zaseknuti, auto vraceno na \"" + nejblizsi->GetGameObject().Name() + "\"");
    tr.SetPositionAndRotation(nejblizsi->Position(), nejblizsi->Rotation());
    // A put-back car starts at rest, not with the spin it had while stuck.
    if (pf::Rigidbody* body = car->Body()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

}  // namespace pondhop
