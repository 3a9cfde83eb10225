#include "frog/kamera_auto.h"

#include "core/engine.h"
#include "platform/time.h"
#include "vehicles/auto_manager.h"

namespace pondhop {

void KameraAuto::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("horizontalni", &RychlostNastaveni::horizontalni)
        .Add("vertikalni", &RychlostNastaveni::vertikalni)
        .Add("dopredna", &RychlostNastaveni::dopredna);
}

void KameraAuto::Reflect(pf::Fields<KameraAuto>& f) { f.Add("rychlost", &KameraAuto::rychlost); }

void KameraAuto::OnCreate() { instance = this; }

void KameraAuto::OnStart() {
    if (const AutoManager* autoManager = AutoManager::instance.Get()) {
        offset = GetTransform().Position() - autoManager->VratTransform().Position();
    }
}

void KameraAuto::OnFixedUpdate() {
    const AutoManager* autoManager = AutoManager::instance.Get();
    const Engine* engine = Engine::instance.Get();
    if (!autoManager || !autoManager->Aktivni() || (engine && engine->KonecHry())) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    const pf::Vector3 cil = autoManager->VratTransform().Position() + offset;
    pf::Transform& tr = GetTransform();
    const pf::Vector3 p = tr.Position();
    tr.SetPosition({pf::Mathf::Lerp(p.x, cil.x, dt * rychlost.horizontalni),
                    pf::Mathf::Lerp(p.y, cil.y, dt * rychlost.vertikalni),
                    pf::Mathf::Lerp(p.z, cil.z, dt * rychlost.dopredna)});
}

}  // namespace pondhop
