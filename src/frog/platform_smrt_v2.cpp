/*
 * Plays a death sequence at most once per component, with `smrtVolana` as the latch.
 * OnTriggerEnter decides whether a contact counts, Smrt runs the steps and UmriHned carries out
 * the death. Each optional step has its own settings struct with an `aktivni` switch and its own
 * Reflect, which the component's Reflect joins together.
 */
#include "frog/platform_smrt_v2.h"

#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "services/analytics_manager.h"

namespace pondhop {

// Used for both the opening delay and the delay before death, so a field added here appears in
// both.
void PlatformSmrt_V2::CekaniNastaveni::Reflect(pf::Fields<CekaniNastaveni>& f) {
    f.Add("aktivni", &CekaniNastaveni::aktivni).Add("cas", &CekaniNastaveni::cas);
}

void PlatformSmrt_V2::AnimaceNastaveni::Reflect(pf::Fields<AnimaceNastaveni>& f) {
    f.Add("aktivni", &AnimaceNastaveni::aktivni)
        .Add("setTrigger", &AnimaceNastaveni::setTrigger)
        .Add("animator", &AnimaceNastaveni::animator);
}

void PlatformSmrt_V2::InstanceNastaveni::Reflect(pf::Fields<InstanceNastaveni>& f) {
    f.Add("aktivni", &InstanceNastaveni::aktivni)
        .Add("objekt", &InstanceNastaveni::objekt)
        .Add("transformace", &InstanceNastaveni::transformace);
}

void PlatformSmrt_V2::ZvukNastaveni::Reflect(pf::Fields<ZvukNastaveni>& f) {
    f.Add("aktivni", &ZvukNastaveni::aktivni).Add("zvuk", &ZvukNastaveni::zvuk);
}

void PlatformSmrt_V2::SmrtNastaveni::Reflect(pf::Fields<SmrtNastaveni>& f) {
    f.Add("aktivni", &SmrtNastaveni::aktivni)
        .Add("cekani", &SmrtNastaveni::cekani)
        .Add("metody", &SmrtNastaveni::metody);
}

void PlatformSmrt_V2::Reflect(pf::Fields<PlatformSmrt_V2>& f) {
    f.Add("cekani", &PlatformSmrt_V2::cekani)
        .Add("animace", &PlatformSmrt_V2::animace)
        .Add("instance", &PlatformSmrt_V2::instance)
        .Add("zvuk", &PlatformSmrt_V2::zvuk)
        .Add("smrt", &PlatformSmrt_V2::smrt)
        .Add("analytika", &PlatformSmrt_V2::analytika);
}

void PlatformSmrt_V2::OnStart() {
    if (analytika) {
        analytikaJmenoSceny = pf::SceneManager::ActiveSceneName();
        analytikaJmenoObjektu = Name();
    }
}

void PlatformSmrt_V2::OnTriggerEnter(pf::Collider& other) {
    const PlatformManager* pm = PlatformManager::instance.Get();
    if (!pm) {
        pf::Log("PlatformSmrt_V2: \"" + Name() + "\" was touched but the level has no PlatformManager");
        return;
    }
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    // A contact counts with no frog instance, with an active frog or when the hazard does not
    // kill. A killing hazard touched by an inactive frog is ignored without setting `smrtVolana`,
    // so a later entry can still fire it.
    if (other.CompareTag(pm->nastaveni.tagHrace) && (!zabka || zabka->Aktivni() || !smrt.aktivni)) {
        StartRoutine(Smrt());
    }
}

pf::Routine PlatformSmrt_V2::Smrt() {
    if (smrtVolana) {
        co_await pf::NextFrame{};
        co_return;
    }
    // Set before the first real wait, so entries that arrive during the delays below find the
    // latch closed and end without effect.
    smrtVolana = true;
    // Sent ahead of the delays, so the report marks the contact rather than the death.
    if (analytika) {
        if (AnalyticsManager* analytics = AnalyticsManager::instance.Get()) {
            analytics->Udalost("Platform Smrt", analytikaJmenoSceny, analytikaJmenoObjektu);
        }
    }
    if (cekani.aktivni) {
        co_await pf::WaitSeconds{cekani.cas};
    }
    if (animace.aktivni && animace.animator) {
        animace.animator->SetTrigger(animace.setTrigger);
    }
    if (instance.aktivni) {
        if (instance.transformace) {
            pf::Instantiate(instance.objekt, instance.transformace->Position(),
                            instance.transformace->Rotation());
        } else {
            pf::Instantiate(instance.objekt);
        }
    }
    if (zvuk.aktivni && zvuk.zvuk) {
        zvuk.zvuk->Proved();
    }
    if (smrt.aktivni) {
        // The two delays add up: with both on at 1 s, death comes about 2 s after contact. The
        // frog keeps control through the first and is frozen through the second.
        if (smrt.cekani.aktivni) {
            if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
                zabka->SetAktivni(false);
            }
            co_await pf::WaitSeconds{smrt.cekani.cas};
        }
        UmriHned();
    }
    co_await pf::NextFrame{};
}

void PlatformSmrt_V2::UmriHned() {
    if (PlatformManager* pm = PlatformManager::instance.Get()) {
        pm->SmrtHrace();
    }
    // The callbacks come after the manager's death call and run even when there is no manager.
    if (smrt.metody.HasEntries()) {
        smrt.metody.Invoke();
    }
}

}  // namespace pondhop
