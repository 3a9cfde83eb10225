/*
 * Turns a contact into a timed death sequence. OnTriggerEnter filters by tag and frog state, then
 * Smrt works through its optional steps in a fixed order and ends with PlatformManager::SmrtHrace.
 * OnStart supplies the names that the analytics step sends.
 */
#include "frog/platform_smrt.h"

#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "services/analytics_manager.h"

namespace pondhop {

void PlatformSmrt::Reflect(pf::Fields<PlatformSmrt>& f) {
    f.Add("animace", &PlatformSmrt::animace)
        .Add("animaceTrigger", &PlatformSmrt::animaceTrigger)
        .Add("animaceCekej", &PlatformSmrt::animaceCekej)
        .Add("animaceCekejCas", &PlatformSmrt::animaceCekejCas)
        .Add("animator", &PlatformSmrt::animator)
        .Add("instance", &PlatformSmrt::instance)
        .Add("instanceObjekt", &PlatformSmrt::instanceObjekt)
        .Add("instancePoloha", &PlatformSmrt::instancePoloha)
        .Add("prehrejZvuk", &PlatformSmrt::prehrejZvuk)
        .Add("zvuk", &PlatformSmrt::zvuk)
        .Add("smrtHrace", &PlatformSmrt::smrtHrace)
        .Add("cekejPredSmrti", &PlatformSmrt::cekejPredSmrti)
        .Add("cekejPredSmrtiCas", &PlatformSmrt::cekejPredSmrtiCas)
        .Add("analytika", &PlatformSmrt::analytika);
}

void PlatformSmrt::OnStart() {
    // The names are taken only here, so `analytika` has to be on before OnStart for the report to
    // carry them.
    if (analytika) {
        jmenoSceny = pf::SceneManager::ActiveSceneName();
        jmenoObjektu = Name();
    }
}

void PlatformSmrt::OnTriggerEnter(pf::Collider& other) {
    const PlatformManager* pm = PlatformManager::instance.Get();
    if (!pm) {
        pf::Log("PlatformSmrt: \"" + Name() + "\" was touched but the level has no PlatformManager");
        return;
    }
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    // No frog counts as inactive: a killing hazard then ignores the contact, while one with
    // `smrtHrace` off needs only the tag.
    const bool zabkaAktivni = zabka && zabka->Aktivni();
    if (other.CompareTag(pm->nastaveni.tagHrace) && (zabkaAktivni || !smrtHrace)) {
        StartRoutine(Smrt());
    }
}

pf::Routine PlatformSmrt::Smrt() {
    if (animace) {
        // This wait holds back every later step, not just the trigger, and still runs when
        // `animator` is empty. With `animace` off it is skipped, whatever `animaceCekej` says.
        if (animaceCekej) {
            co_await pf::WaitSeconds{animaceCekejCas};
        }
        if (animator) {
            animator->SetTrigger(animaceTrigger);
        }
    }
    if (instance) {
        if (instancePoloha) {
            pf::Instantiate(instanceObjekt, instancePoloha->Position(), instancePoloha->Rotation());
        } else {
            pf::Instantiate(instanceObjekt);
        }
    }
    if (prehrejZvuk && zvuk) {
        zvuk->Proved();
    }
    if (analytika) {
        if (AnalyticsManager* analytics = AnalyticsManager::instance.Get()) {
            analytics->Udalost("Platform Smrt", jmenoSceny, jmenoObjektu);
        }
    }
    // The freeze depends on `smrtHrace` because nothing in this routine gives control back; a
    // hazard that does not kill must leave the frog active. The other branch waits one frame
    // before the death call.
    if (cekejPredSmrti && smrtHrace) {
        if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
            zabka->SetAktivni(false);
        }
        co_await pf::WaitSeconds{cekejPredSmrtiCas};
    } else {
        co_await pf::NextFrame{};
    }
    if (smrtHrace) {
        // Looked up again because the level's manager may have gone during the waits since the
        // contact.
        if (PlatformManager* pm = PlatformManager::instance.Get()) {
            pm->SmrtHrace();
        }
    }
}

}  // namespace pondhop
