/*
 * Holds an object at a constant offset from the raft. OnStart measures the offset once, so the
 * raft must already be at its starting place, and OnLateUpdate eases the object toward raft
 * position plus offset.
 */
#include "frog/kamera_vor.h"

#include "core/engine.h"
#include "platform/core/time.h"
#include "vehicles/vor_manager.h"

namespace pondhop {

void KameraVor::Reflect(pf::Fields<KameraVor>& f) {
    f.Add("rychlost", &KameraVor::rychlost).Add("vynutKameru", &KameraVor::vynutKameru);
}

void KameraVor::OnCreate() {
    ClaimInstance(this);
}

void KameraVor::OnStart() {
    if (const VorManager* vor = VorManager::instance.Get()) {
        offset = GetTransform().Position() - vor->VratTransform().Position();
    }
}

void KameraVor::OnLateUpdate() {
    const VorManager* vor = VorManager::instance.Get();
    if (!vor) {
        return;
    }
    const Engine* engine = Engine::instance.Get();
    // The force flag overrides both stop conditions; a missing engine counts as a running level.
    if (((engine && engine->KonecHry()) || !vor->Aktivni()) && !vynutKameru) {
        return;
    }
    PriblizKameru(GetTransform(), vor->VratTransform().Position() + offset, rychlost, pf::Time::DeltaTime());
}

}  // namespace pondhop
