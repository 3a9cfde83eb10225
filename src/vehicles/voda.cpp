/*
 * Scrolls a water texture each frame and answers the player entering the trigger with a sound and
 * a short-lived effect. Start-up caches the audio source, player and renderer, which the later
 * callbacks check before use.
 */
#include "vehicles/voda.h"

#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"

namespace pondhop {

namespace {

constexpr float kSplashZivot = 2.f;  // s a splash effect stays

}  // namespace

void Voda::Reflect(pf::Fields<Voda>& f) {
    f.Add("rychlostAnimaceAktivni", &Voda::rychlostAnimaceAktivni)
        .Add("rychlostAnimace", &Voda::rychlostAnimace)
        .Add("splouchance", &Voda::splouchance)
        .Add("zvukSplash", &Voda::zvukSplash);
}

void Voda::OnStart() {
    au = GetComponent<pf::AudioSource>();
    trPostavicka = pf::FindWithTag("Player");
    renderer = GetComponent<pf::MeshRenderer>();
}

void Voda::OnUpdate() {
    pf::MeshRenderer* r = renderer.Get();
    if (!rychlostAnimaceAktivni || !r) {
        return;
    }
    // The offset adds up and is not wrapped: 10 s at the default rate give (0.6, 0.16). Switching
    // the scroll off keeps it, so it resumes without a jump.
    offsetAnimace += rychlostAnimace * pf::Time::DeltaTime();
    pf::MaterialsOf(*r).Material().mainTextureOffset = offsetAnimace;
}

void Voda::OnTriggerEnter(pf::Collider& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    if (pf::AudioSource* zdroj = au.Get(); zdroj && zvukSplash) {
        zdroj->PlayOneShot(pf::LoadClip(zvukSplash.path));
    }
    if (splouchance) {
        // The player found at start gives the place; the collider that entered stands in if there
        // was none.
        const pf::Vector3 kde =
            trPostavicka ? trPostavicka->GetTransform().Position() : other.GetTransform().Position();
        if (pf::GameObject* efekt =
                pf::Instantiate(splouchance, kde, pf::Quaternion::Euler(-90.f, 0.f, 0.f))) {
            pf::Destroy(efekt, kSplashZivot);
        }
    }
}

}  // namespace pondhop
