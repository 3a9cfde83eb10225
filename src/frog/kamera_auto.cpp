/*
 * Moves the camera after the toy car: OnStart measures the offset once, and OnFixedUpdate passes
 * car position plus offset to PriblizKameru as the target.
 */
#include "frog/kamera_auto.h"

#include "core/engine.h"
#include "platform/core/time.h"
#include "vehicles/auto_manager.h"

namespace pondhop {

void KameraAuto::Reflect(pf::Fields<KameraAuto>& f) {
    f.Add("rychlost", &KameraAuto::rychlost);
}

void KameraAuto::OnCreate() {
    ClaimInstance(this);
}

void KameraAuto::OnStart() {
    // The car has to exist by now, because the offset is not measured again later.
    if (const AutoManager* autoManager = AutoManager::instance.Get()) {
        offset = GetTransform().Position() - autoManager->VratTransform().Position();
    }
}

void KameraAuto::OnFixedUpdate() {
    const AutoManager* autoManager = AutoManager::instance.Get();
    const Engine* engine = Engine::instance.Get();
    // A missing Engine counts as a game still running.
    if (!autoManager || !autoManager->Aktivni() || (engine && engine->KonecHry())) {
        return;
    }
    PriblizKameru(GetTransform(), autoManager->VratTransform().Position() + offset, rychlost,
                  pf::Time::DeltaTime());
}

}  // namespace pondhop
