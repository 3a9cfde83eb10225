/*
 * Lets the frog eat a fly once. OnCreate finds the motion that carries the fly, OnStart varies its
 * look, and OnTriggerEnter does the catch, with sebrano guarding against a second one.
 */
#include "core/moucha.h"

#include "core/engine.h"
#include "frog/platform_ovladani.h"
#include "platform/core/random.h"

namespace pondhop {

namespace {
constexpr float kOdstraneni = 2.f;  // seconds of game time before the caught fly is removed
}

void Moucha::RotaceNastaveni::Reflect(pf::Fields<RotaceNastaveni>& f) {
    f.Add("aktivni", &RotaceNastaveni::aktivni).Add("rozsah", &RotaceNastaveni::rozsah);
}

void Moucha::Reflect(pf::Fields<Moucha>& f) {
    f.Add("rotace", &Moucha::rotace)
        .Add("animator", &Moucha::animator)
        .Add("audioSource", &Moucha::audioSource)
        .Add("sebrano", &Moucha::sebrano);
}

void Moucha::OnCreate() {
    animaceTransform = GetGameObject().GetComponentInParent<AnimaceTransform>();
}

void Moucha::OnStart() {
    // Flies placed together should not flap in step.
    if (animator) {
        // The random value is the point in the animation of layer 0 from which the flap starts.
        animator->Restart(0, pf::Random::Value());
    }
    if (rotace.aktivni) {
        GetTransform().Rotate({0.f, pf::Random::Range(rotace.rozsah.x, rotace.rozsah.y), 0.f}, true);
    }
}

void Moucha::OnTriggerEnter(pf::Collider& other) {
    PlatformOvladani* zabka = PlatformOvladani::instance.Get();
    // A fly whose sebrano is already set in its data cannot be caught either.
    if (sebrano || !other.CompareTag("Player") || !zabka || !zabka->Aktivni()) {
        return;
    }
    // Set before the effects, because the fly stays in the scene for 2 more seconds and another
    // entry in that time would lower the counter again.
    sebrano = true;
    if (audioSource) {
        audioSource->Stop();
    }
    if (animator) {
        animator->SetTrigger("Sebrani");
    }
    if (zabka->komponenty.animator) {
        zabka->komponenty.animator->SetTrigger("Snezeni");
    }
    if (Engine* engine = Engine::instance.Get()) {
        engine->SetPocetMuch(engine->PocetMuch() - 1);
    }
    // Stops the carrier, so the caught fly does not travel on during the delay before its removal.
    if (animaceTransform) {
        animaceTransform->typPosunu = TypPosunu::Vypnuto;
    }
    pf::Destroy(&GetGameObject(), kOdstraneni);
}

}  // namespace pondhop
