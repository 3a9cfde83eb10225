/*
 * Pushes the raft off a river bank. Entering the trigger starts a routine that takes the raft out
 * of play, shifts it frame by frame through its transform and then hands control back. The raft's
 * active switch doubles as the lock: the push clears it, so another contact is ignored until the
 * push is over.
 */
#include "vehicles/vor_omezeni.h"

#include "core/engine.h"
#include "frog/kamera_vor.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "vehicles/engine_vor.h"
#include "vehicles/vor_manager.h"

namespace pondhop {

namespace {

constexpr float kOdrazCas = 0.3f;      // s
constexpr float kOdrazRychlost = 2.f;  // sideways units per second

// A missing Engine or EngineVor counts as still running.
bool LevelBezi() {
    const Engine* engine = Engine::instance.Get();
    const EngineVor* ev = EngineVor::instance.Get();
    return !(engine && engine->KonecHry()) && !(ev && ev->smrtProbehla);
}

}  // namespace

void VorOmezeni::Reflect(pf::Fields<VorOmezeni>& f) {
    f.Add("strana", &VorOmezeni::strana);
}

void VorOmezeni::OnTriggerEnter(pf::Collider& other) {
    const VorManager* vor = VorManager::instance.Get();
    if (other.CompareTag("Player") && vor && vor->Aktivni() && LevelBezi()) {
        StartRoutine(Odraz());
    }
}

pf::Routine VorOmezeni::Odraz() {
    VorManager* vor = VorManager::instance.Get();
    const bool leva = strana == TypStrana::Leva;
    pf::Log(std::string("VO: breh ") + (leva ? "Leva" : "Prava") + ", vor odrazen");
    if (pf::ParticleSystem* castice = leva ? vor->leveCastice.Get() : vor->praveCastice.Get()) {
        castice->Play(true);
    }
    if (Zvuk* zvuk = vor->voda.Get()) {
        zvuk->Proved();
    }
    vor->SetAktivni(false);
    vor->odrazeni = true;
    // Set only when this push switched the forcing on, so a forcing that was already in place
    // outlives the push.
    bool kameruVynutil = false;
    if (KameraVor* kamera = KameraVor::instance.Get(); kamera && !kamera->VynutKameru()) {
        kamera->SetVynutKameru(true);
        kameruVynutil = true;
    }
    // Moves in whole frames, so the push can overrun: frames of 0.25 s give two steps, 0.5 s and 1
    // unit sideways.
    for (float cas = 0.f; cas < kOdrazCas && LevelBezi();) {
        const float dt = pf::Time::DeltaTime();
        vor = VorManager::instance.Get();
        const EngineVor* ev = EngineVor::instance.Get();
        if (!vor) {
            co_return;
        }
        vor->VratTransform().Translate(
            {(leva ? 1.f : -1.f) * kOdrazRychlost * dt, 0.f, dt * (ev ? ev->ovladani.rychlost : 0.f)});
        cas += dt;
        co_await pf::NextFrame{};
    }
    if ((vor = VorManager::instance.Get())) {
        vor->odrazeni = false;
        // If the level ended during the push, the raft stays inactive.
        if (LevelBezi()) {
            vor->SetAktivni(true);
        }
    }
    if (KameraVor* kamera = KameraVor::instance.Get(); kamera && kameruVynutil) {
        kamera->SetVynutKameru(false);
    }
}

}  // namespace pondhop
