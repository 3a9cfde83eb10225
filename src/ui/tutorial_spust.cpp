/*
 * Delays a tutorial start behind a trigger zone: an entry starts a waiting routine, an exit may
 * stop it, and the routine makes the last check before it calls the tutorial manager. `volano` and
 * `opusteno` are set here but not cleared, which closes the zone to later entries.
 */
#include "ui/tutorial_spust.h"

#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"

namespace pondhop {

void TutorialSpust::Reflect(pf::Fields<TutorialSpust>& f) {
    f.Add("cekani", &TutorialSpust::cekani)
        .Add("spoustejPoOpusteni", &TutorialSpust::spoustejPoOpusteni)
        .Add("tagHrace", &TutorialSpust::tagHrace)
        .Add("vynutZobrazeni", &TutorialSpust::vynutZobrazeni)
        .Add("tutorialManager", &TutorialSpust::tutorialManager);
}

void TutorialSpust::OnTriggerEnter(pf::Collider& other) {
    if (volano || opusteno || !other.GetGameObject().CompareTag(tagHrace)) {
        return;
    }
    volano = true;
    cekaniRutina = StartRoutine(Spust());
}

void TutorialSpust::OnTriggerExit(pf::Collider& other) {
    // After the routine has ended there is nothing left to cancel, so a late exit leaves
    // `opusteno` false.
    if (!volano || opusteno || spoustejPoOpusteni || !cekaniRutina.Running() ||
        !other.GetGameObject().CompareTag(tagHrace)) {
        return;
    }
    opusteno = true;
    StopRoutine(cekaniRutina);
}

// A level with a platform manager but no frog controller counts as inactive.
pf::Routine TutorialSpust::Spust() {
    co_await pf::WaitSeconds{cekani};
    // Tested once, at the end of the wait: if the controller is inactive at that moment, the start
    // is dropped and not retried.
    const PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    if (!PlatformManager::instance || (zabka && zabka->Aktivni())) {
        if (TutorialManager* tm = tutorialManager.Get()) {
            tm->SpustTutorial(0.f, vynutZobrazeni);
        }
    }
}

}  // namespace pondhop
