/*
 * Plays one clip from a set through an audio source. The three lifecycle hooks each compare
 * autoProvadeni with their own moment, so at most one kind of hook starts the sound. All of them
 * go through Proved, which calls Prehraj directly or by way of a delayed routine.
 */
#include "settings/zvuk.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void Zvuk::Reflect(pf::Fields<Zvuk>& f) {
    f.Add("zvuk", &Zvuk::zvuk)
        .Add("autoProvadeni", &Zvuk::autoProvadeni)
        .Add("typZvuku", &Zvuk::typZvuku)
        .Add("zpozdeni", &Zvuk::zpozdeni)
        .Add("hlasitostOneShot", &Zvuk::hlasitostOneShot)
        .Add("audioSource", &Zvuk::audioSource);
}

void Zvuk::Bind(pf::Methods<Zvuk>& m) {
    m.Add("Proved", &Zvuk::Proved).Add("ProvedStop", &Zvuk::ProvedStop);
}

void Zvuk::OnCreate() {
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}

void Zvuk::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved();
    }
}

void Zvuk::OnEnable() {
    if (autoProvadeni == AutoProvadeni::PriKazdemZapnuti) {
        Proved();
    }
}

pf::AudioSource* Zvuk::Zdroj() {
    pf::AudioSource* zdroj = audioSource ? audioSource.Get() : GetComponent<pf::AudioSource>();
    if (!zdroj) {
        pf::Log("<color=red>Zvuk: \"" + Name() + "\" has no AudioSource; nothing plays</color>");
    }
    return zdroj;
}

void Zvuk::Proved() {
    if (zpozdeni > 0.f) {
        StartRoutine(PrehrajPozdeji());
    } else {
        Prehraj();
    }
}

pf::Routine Zvuk::PrehrajPozdeji() {
    // Source and clip are chosen after the wait, so field changes made during the delay still
    // count.
    co_await pf::WaitRealSeconds{zpozdeni};
    Prehraj();
}

void Zvuk::Prehraj() {
    pf::AudioSource* zdroj = Zdroj();
    if (!zdroj) {
        return;
    }
    // Must come before the pick, since an empty list has no element to index.
    if (zvuk.empty()) {
        zdroj->Stop();
        return;
    }
    // The upper bound has to be exclusive: three clips give Range(0, 3) and indexes 0 to 2.
    const auto& klip = zvuk[static_cast<size_t>(pf::Random::Range(0, static_cast<int>(zvuk.size())))];
    if (typZvuku == TypZvuku::OneShot) {
        // Sorting lets the bounds be entered either way round: (1, 0.4) draws from 0.4 to 1.
        const float lo = std::min(hlasitostOneShot.x, hlasitostOneShot.y);
        const float hi = std::max(hlasitostOneShot.x, hlasitostOneShot.y);
        zdroj->PlayOneShot(pf::LoadClip(klip.path), std::clamp(pf::Random::Range(lo, hi), 0.f, 1.f));
    } else {
        zdroj->SetClip(pf::LoadClip(klip.path));
        zdroj->Play();
    }
}

void Zvuk::ProvedStop() {
    if (pf::AudioSource* zdroj = Zdroj()) {
        zdroj->Stop();
        zdroj->SetClip(nullptr);
    }
}

}  // namespace pondhop
