#include "settings/zvuk.h"

#include "platform/core/log.h"
#include "platform/core/random.h"

namespace pondhop {

void Zvuk::Reflect(pf::Fields<Zvuk>& f) { f.Add("zvuk", &Zvuk::zvuk).Add("audioSource", &Zvuk::audioSource); }

void Zvuk::Proved() {
    pf::AudioSource* zdroj = audioSource ? audioSource.Get() : GetComponent<pf::AudioSource>();
    if (!zdroj) {
        pf::Log("Zvuk: \"" + Name() + "\" has no AudioSource; nothing plays");
        return;
    }
    if (zvuk.empty()) {
        zdroj->Stop();
        return;
    }
    const int index = pf::Random::Range(0, static_cast<int>(zvuk.size()));
    zdroj->PlayOneShot(pf::LoadClip(zvuk[static_cast<size_t>(index)].path));
}

}  // namespace pondhop
