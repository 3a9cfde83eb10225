/*
 * Moves the raft forward at EngineVor's speed, steers it sideways and tilts the raft model and the
 * rider with the stick. A start-up routine holds the raft back until the first press or firm stick
 * push sets the active flag; from then on each frame checks for a hop, moves the raft, then eases
 * the two tilts. The hop routine and the frame update share the flag skacu: while it is set, the
 * stick counts as centred.
 */
#include "vehicles/vor_manager.h"

#include <cmath>

#include "core/engine.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "vehicles/engine_vor.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"

namespace pondhop {

namespace {

constexpr float kSkokDelka = 0.7f;      // s of a hop
constexpr float kZataceniNabeh = 0.8f;  // sideways easing per second
constexpr float kModelPrah = 0.2f;      // |stick| from which the model turns
constexpr float kModelYaw = 8.f;        // degrees at full stick
constexpr float kModelRoll = 6.f;
constexpr float kNaklonPrah = 0.5f;  // |stick| from which the rider leans
constexpr float kNaklonUhel = 20.f;  // degrees at full stick

}  // namespace

void VorManager::Reflect(pf::Fields<VorManager>& f) {
    f.Add("rotace", &VorManager::rotace)
        .Add("animatorVor", &VorManager::animatorVor)
        .Add("animatorZabicka", &VorManager::animatorZabicka)
        .Add("naklonZabky", &VorManager::naklonZabky)
        .Add("leveCastice", &VorManager::leveCastice)
        .Add("praveCastice", &VorManager::praveCastice)
        .Add("smrt", &VorManager::smrt)
        .Add("voda", &VorManager::voda);
}

void VorManager::Bind(pf::Methods<VorManager>& m) {
    m.Add("Skok", &VorManager::Skok);
}

void VorManager::OnCreate() {
    ClaimInstance(this);
}

void VorManager::OnStart() {
    StartRoutine(AktivniInterakci());
}

// Ends after the first input, so a later SetAktivni(false) is not undone by another press.
pf::Routine VorManager::AktivniInterakci() {
    for (;;) {
        const VR_Kamera* kamera = VR_Kamera::instance.Get();
        const KonfigurujJoystickyNastaveni* k = KonfigurujJoystickyNastaveni::instance.Get();
        const OvladaniJoystick* j = OvladaniJoystick::instance.Get();
        if ((kamera && kamera->StisknutiVRTlacitkaDolu()) || (k && k->TestStiskuTlacitka(true)) ||
            (j && j->vysledekJoysticku.Magnitude() > 0.5f)) {
            aktivni = true;
            co_return;
        }
        co_await pf::NextFrame{};
    }
}

void VorManager::OnUpdate() {
    const float dt = pf::Time::DeltaTime();
    const EngineVor* engine = EngineVor::instance.Get();
    // Without EngineVor both rates are 0: the raft does not advance, but model and rider still
    // tilt.
    const float rychlost = engine ? engine->ovladani.rychlost : 0.f;
    const float sila = engine ? engine->ovladani.zataceni : 0.f;
    pf::Transform& tr = GetTransform();
    const Engine* level = Engine::instance.Get();

    // Once the game is over an inactive raft drifts on at whatever speed is left while its model
    // levels out; an active one is not moved here.
    if (level && level->KonecHry()) {
        if (!aktivni) {
            tr.Translate({0.f, 0.f, dt * rychlost});
            if (pf::Transform* model = rotace.Get()) {
                model->SetLocalRotation(
                    pf::Quaternion::Slerp(model->LocalRotation(), pf::Quaternion::Identity, dt));
            }
        }
        return;
    }
    if (!aktivni || pf::Time::TimeScale() <= 0.f) {
        // Dropping the sideways step keeps an old slide from carrying on when the raft moves
        // again.
        zataceni = 0.f;
        return;
    }
    const VR_Kamera* kamera = VR_Kamera::instance.Get();
    if ((kamera && kamera->StisknutiVRTlacitkaDolu()) ||
        VR_Kontroler::GamepadA(VR_Kamera::TypStisknuti::Dolu)) {
        Skok();
    }
    const OvladaniJoystick* j = OvladaniJoystick::instance.Get();
    const float stick = j ? j->vysledekJoysticku.x : 0.f;
    const float x = skacu ? 0.f : stick;
    horizontal = x;
    // zataceni is a distance per frame, with dt already in it, so the move below does not multiply
    // by dt again. Full stick, strength 10 and dt = 0.02 give a target of 0.2; the factor 0.016
    // makes the first step 0.0032.
    zataceni = pf::Mathf::Lerp(zataceni, x * dt * sila, dt * kZataceniNabeh);
    tr.Translate({zataceni, 0.f, dt * rychlost});

    if (pf::Transform* model = rotace.Get()) {
        const bool toci = std::fabs(stick) > kModelPrah && !skacu;
        const pf::Quaternion cil =
            toci ? pf::Quaternion::Euler(0.f, x * kModelYaw, x * kModelRoll) : pf::Quaternion::Identity;
        model->SetLocalRotation(pf::Quaternion::Slerp(model->LocalRotation(), cil, toci ? 2.f * dt : dt));
    }
    // Between 0.2 and 0.5 of stick the model turns while the rider stays upright; at 0.8 the rider
    // heads for 16 degrees.
    const bool nakloni = std::fabs(stick) > kNaklonPrah && !skacu;
    animaceNaklon =
        pf::Mathf::Lerp(animaceNaklon, nakloni ? x * kNaklonUhel : 0.f, (nakloni ? 2.f : 4.f) * dt);
    if (pf::Transform* naklon = naklonZabky.Get()) {
        naklon->SetLocalRotation(pf::Quaternion::Euler(0.f, 0.f, animaceNaklon));
    }
}

void VorManager::Skok() {
    // A press during a hop is dropped; it neither queues another hop nor restarts the 0.7 s.
    if (!skacu) {
        StartRoutine(SkokRutina());
    }
}

pf::Routine VorManager::SkokRutina() {
    skacu = true;
    pf::Log("VM: skok");
    for (pf::Animator* a : {animatorZabicka.Get(), animatorVor.Get()}) {
        if (a) {
            a->SetTrigger("Skok");
        }
    }
    co_await pf::WaitSeconds{kSkokDelka};
    skacu = false;
}

}  // namespace pondhop
