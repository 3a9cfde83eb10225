/*
 * Lends this component's limit record to the platform camera, from start or while the player is
 * inside the trigger. OnStart must note whose limits are in force before sharing its own, because
 * OnTriggerExit hands that earlier record back.
 */
#include "frog/platform_kamera_zmena_omezeni.h"

#include "frog/platform_manager.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace pondhop {

void PlatformKameraZmenaOmezeni::Reflect(pf::Fields<PlatformKameraZmenaOmezeni>& f) {
    f.Add("autoProvadeni", &PlatformKameraZmenaOmezeni::autoProvadeni)
        .Add("noveOmezeniKamery", &PlatformKameraZmenaOmezeni::noveOmezeniKamery);
}

void PlatformKameraZmenaOmezeni::OnStart() {
    PlatformKamera* kamera = PlatformKamera::instance.Get();
    if (!kamera) {
        if (autoProvadeni != AutoProvadeni::Vypnuto) {
            pf::Log("PKZO: \"" + Name() + "\" finds no PlatformKamera; the limits stay");
        }
        return;
    }
    // When the camera uses its own limits, both remembered fields stay empty, and passing them to
    // SdilejOmezeni later selects the camera's own record again.
    if (pf::Component* vlastnik = kamera->VlastnikOmezeni()) {
        puvodniVlastnik = vlastnik;
        puvodniOmezeniKamery = &kamera->Omezeni();
    }
    if (autoProvadeni == AutoProvadeni::Spusteni) {
        kamera->SdilejOmezeni(this, &noveOmezeniKamery);
    }
}

bool PlatformKameraZmenaOmezeni::JeHrac(const pf::Collider& other) const {
    const PlatformManager* pm = PlatformManager::instance.Get();
    // Without a manager to supply the tag, the literal "Player" is used.
    return other.CompareTag(pm ? pm->nastaveni.tagHrace : "Player");
}

void PlatformKameraZmenaOmezeni::OnTriggerEnter(pf::Collider& other) {
    PlatformKamera* kamera = PlatformKamera::instance.Get();
    if (autoProvadeni == AutoProvadeni::Trigger && kamera && JeHrac(other)) {
        kamera->SdilejOmezeni(this, &noveOmezeniKamery);
    }
}

void PlatformKameraZmenaOmezeni::OnTriggerExit(pf::Collider& other) {
    PlatformKamera* kamera = PlatformKamera::instance.Get();
    if (autoProvadeni == AutoProvadeni::Trigger && kamera && JeHrac(other)) {
        // If the remembered owner has gone, its handle yields null and the camera returns to its
        // own limits.
        kamera->SdilejOmezeni(puvodniVlastnik.Get(), puvodniOmezeniKamery);
    }
}

}  // namespace pondhop
