/*
 * Handles the raft rider's death and holds the speed that the raft moves by. Start-up routes each
 * hazard's event to the death handler and adjusts PlatformManager's shared death settings. The
 * handler lets one death through, switches the raft off, plays the animations and sound, then
 * starts a glide that lowers the same speed field VorManager reads.
 */
#include "vehicles/engine_vor.h"

#include "frog/kamera_vor.h"
#include "frog/platform_manager.h"
#include "frog/platform_smrt_v2.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "vehicles/vor_manager.h"

namespace pondhop {

void EngineVor::OvladaniNastaveni::Reflect(pf::Fields<OvladaniNastaveni>& f) {
    f.Add("zataceni", &OvladaniNastaveni::zataceni).Add("rychlost", &OvladaniNastaveni::rychlost);
}

void EngineVor::Reflect(pf::Fields<EngineVor>& f) {
    f.Add("ovladani", &EngineVor::ovladani).Add("casSmrti", &EngineVor::casSmrti);
}

void EngineVor::Bind(pf::Methods<EngineVor>& m) {
    m.Add("SmrtVor", &EngineVor::SmrtVor);
}

void EngineVor::OnCreate() {
    ClaimInstance(this);
}

void EngineVor::OnStart() {
    if (OvladaniJoystick* j = OvladaniJoystick::instance.Get()) {
        j->SetKruhovyVysledekJoysticku(false);
    }
    for (PlatformSmrt_V2* hazard : pf::FindObjectsOfType<PlatformSmrt_V2>()) {
        hazard->smrt.metody.AddListener([this] { SmrtVor(); });
    }
    if (PlatformManager* pm = PlatformManager::instance.Get()) {
        pm->smrt.instance.efekt = {};  // no death effect on the water
        pm->smrt.panel.cas = casSmrti;
    }
}

void EngineVor::SmrtVor() {
    VorManager* vor = VorManager::instance.Get();
    // odrazeni lets a death count while the raft is inactive; smrtProbehla stops a second hazard
    // from starting another glide.
    if (!vor || smrtProbehla || !(vor->Aktivni() || vor->odrazeni)) {
        return;
    }
    smrtProbehla = true;
    vor->SetAktivni(false);
    const PlatformManager* pm = PlatformManager::instance.Get();
    if (pf::Animator* a = vor->animatorZabicka.Get()) {
        a->SetTrigger(pm ? pm->smrt.setTrigger : std::string("Smrt"));
    }
    if (pf::Animator* a = vor->animatorVor.Get()) {
        a->SetTrigger("Smrt");
    }
    if (Zvuk* zvuk = vor->smrt.Get()) {
        zvuk->Proved();
    }
    pf::Log("EV: smrt, vor zpomaluje " + std::to_string(casSmrti) + " s");
    StartRoutine(Zpomaluj());
}

pf::Routine EngineVor::Zpomaluj() {
    KameraVor* kamera = KameraVor::instance.Get();
    if (kamera) {
        kamera->SetVynutKameru(true);
    }
    if (casSmrti <= 0.f) {
        ovladani.rychlost = 0.f;
    }
    // The rate is fixed once from the speed at death: 6 over 2 s gives 3 per second, so 3 is left
    // after 1 s. A time of zero or less has already zeroed the speed, which skips the loop and the
    // division.
    const float zpomaleni = casSmrti > 0.f ? ovladani.rychlost / casSmrti : 0.f;
    while (ovladani.rychlost > 0.f) {
        const float dt = pf::Time::DeltaTime();
        if (VorManager* vor = VorManager::instance.Get()) {
            vor->VratTransform().Translate({0.f, 0.f, dt * ovladani.rychlost});
        }
        ovladani.rychlost -= dt * zpomaleni;
        if (ovladani.rychlost > 0.f) {
            co_await pf::NextFrame{};
        }
    }
    ovladani.rychlost = 0.f;
    // Looked up afresh, because the camera may have gone during the frames waited.
    if ((kamera = KameraVor::instance.Get())) {
        kamera->SetVynutKameru(false);
    }
}

}  // namespace pondhop
