/*
 * Changes the frog's double jump and slow fall when it touches the pick-up, once per pick-up.
 * OnTriggerEnter plays the taking effects, passes each change through the two Nastav methods to
 * the frog's singletons and to PlatformManager's display, and finally schedules the object's
 * removal.
 */
#include "frog/platform_ovladani_aktivator.h"

#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "frog/platform_ovladani_zmena_gravitace.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace pondhop {

namespace {

constexpr float kOdstraneni = 2.f;  // s after taking until the pick-up is removed

}  // namespace

void PlatformOvladaniAktivator::Reflect(pf::Fields<PlatformOvladaniAktivator>& f) {
    f.Add("typAktivatoru", &PlatformOvladaniAktivator::typAktivatoru)
        .Add("aktivujDvojitySkok", &PlatformOvladaniAktivator::aktivujDvojitySkok)
        .Add("aktivujZmenuGravitace", &PlatformOvladaniAktivator::aktivujZmenuGravitace)
        .Add("setTriggerSebrani", &PlatformOvladaniAktivator::setTriggerSebrani)
        .Add("animator", &PlatformOvladaniAktivator::animator)
        .Add("partikly", &PlatformOvladaniAktivator::partikly)
        .Add("audioSource", &PlatformOvladaniAktivator::audioSource);
}

// Either receiver may be absent; the display is told even when no frog controller exists.
void PlatformOvladaniAktivator::NastavDvojitySkok(bool stav) {
    if (PlatformOvladani* zabka = PlatformOvladani::instance.Get()) {
        zabka->NastavDvojitySkok(stav);
    }
    if (PlatformManager* pm = PlatformManager::instance.Get()) {
        pm->DvojitySkokSebranoGUI(stav);
    }
}

void PlatformOvladaniAktivator::NastavZmenuGravitace(bool stav) {
    if (PlatformOvladaniZmenaGravitace* slowFall = PlatformOvladaniZmenaGravitace::instance.Get()) {
        slowFall->NastavZmenuGravitace(stav);
    }
    if (PlatformManager* pm = PlatformManager::instance.Get()) {
        pm->ZmenaGravitaceSebranoGUI(stav);
    }
}

void PlatformOvladaniAktivator::OnTriggerEnter(pf::Collider& other) {
    // The manager supplies the player tag, so without it no touch can be recognised as the frog's.
    const PlatformManager* pm = PlatformManager::instance.Get();
    // A level without a frog controller has nothing to grant.
    if (sebrano || !pm || !PlatformOvladani::instance || !other.CompareTag(pm->nastaveni.tagHrace)) {
        return;
    }
    if (metodaAktivator) {
        metodaAktivator();
    }
    // The object stays in the scene until the delayed removal, so this flag stops a second touch
    // from granting again.
    sebrano = true;
    pf::Log("POA: sebrano \"" + Name() + "\"");
    if (pf::AudioSource* zvuk = audioSource.Get()) {
        zvuk->Play();
    }
    if (pf::Animator* a = animator.Get()) {
        a->SetTrigger(setTriggerSebrani);
    }
    for (const pf::Ref<pf::ParticleSystem>& p : partikly) {
        if (p) {
            p->rate = 0.f;
        }
    }
    // Removal comes before the grants, or it would take back what was just given: a frog with slow
    // fall that takes an exclusive double-jump pick-up ends with the double jump alone.
    if (typAktivatoru == TypAktivatoru::Exkluzivni) {
        NastavDvojitySkok(false);
        NastavZmenuGravitace(false);
    }
    if (aktivujDvojitySkok) {
        NastavDvojitySkok(true);
    }
    if (aktivujZmenuGravitace) {
        NastavZmenuGravitace(true);
    }
    pf::Destroy(&GetGameObject(), kOdstraneni);
}

}  // namespace pondhop
