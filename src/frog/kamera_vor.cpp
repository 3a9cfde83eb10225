#include "frog/kamera_vor.h"

#include "core/engine.h"
#include "platform/time.h"
#include "vehicles/vor_manager.h"

namespace pondhop {

void KameraVor::RychlostNastaveni::Reflect(pf::Fields<RychlostNastaveni>& f) {
    f.Add("horizontalni", &RychlostNastaveni::horizontalni)
        .Add("vertikalni", &RychlostNastaveni::vertikalni)
        .Add("dopredna", &RychlostNastaveni::dopredna);
}

void KameraVor::Reflect(pf::Fields<KameraVor>& f) {
    f.Add("rychlost", &KameraVor::rychlost).Add("vynutKameru", &KameraVor::vynutKameru);
}

void KameraVor::OnCreate() { instance = this; }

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
    if (((engine && engine->KonecHry()) || !vor->Aktivni()) && !vynutKameru) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    const pf::Vector3 cil = vor->VratTransform().Position() + offset;
    pf::Transform& tr = GetTransform();
    const pf::Vector3 p = tr.Position();
    tr.SetPosition({pf::Mathf::Lerp(p.x, cil.x, dt * rychlost.horizontalni),
                    pf::Mathf::Lerp(p.y, cil.y, dt * rychlost.vertikalni),
                    pf::Mathf::Lerp(p.z, cil.z, dt * rychlost.dopredna)});
}

}  // namespace pondhop
