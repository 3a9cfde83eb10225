/*
 * Plays a random clip from an entry looked up by name. OnCreate builds a map from each name to its
 * position in zvuky, and ProvedZvukEvent uses that map, so events sent before creation find
 * nothing.
 */
#include "settings/zvuk_event.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void ZvukEvent::Zvuky::Reflect(pf::Fields<Zvuky>& f) {
    f.Add("jmeno", &Zvuky::jmeno).Add("hlasitost", &Zvuky::hlasitost).Add("zvuk", &Zvuky::zvuk);
}

void ZvukEvent::Reflect(pf::Fields<ZvukEvent>& f) {
    f.Add("zvuky", &ZvukEvent::zvuky).Add("audioSource", &ZvukEvent::audioSource);
}

void ZvukEvent::Bind(pf::Methods<ZvukEvent>& m) {
    m.Add("ProvedZvukEvent", &ZvukEvent::ProvedZvukEvent);
}

void ZvukEvent::OnCreate() {
    // The map stores positions, not copies: reordering or shortening zvuky later would leave them
    // stale. For the names Skok, Dopad, Skok it holds 0 and 1, and the third entry is only logged.
    zvukIndexy.clear();
    for (size_t i = 0; i < zvuky.size(); ++i) {
        // The first entry of a name wins; a repeated name is a scene mistake worth seeing.
        if (!zvukIndexy.emplace(zvuky[i].jmeno, i).second) {
            pf::Log("<color=red>ZvukEvent: \"" + Name() + "\" names \"" + zvuky[i].jmeno +
                    "\" twice; the first entry plays</color>");
        }
    }
}

void ZvukEvent::ProvedZvukEvent(const std::string& jmeno) {
    // Uses find because operator[] would insert an unknown name with index 0 and play the first
    // entry.
    const auto it = zvukIndexy.find(jmeno);
    if (it == zvukIndexy.end()) {
        return;
    }
    const Zvuky& z = zvuky[it->second];
    if (z.zvuk.empty()) {
        return;
    }
    pf::AudioSource* zdroj = audioSource ? audioSource.Get() : GetComponent<pf::AudioSource>();
    if (!zdroj) {
        pf::Log("<color=red>ZvukEvent: \"" + Name() + "\" has no AudioSource; nothing plays</color>");
        return;
    }
    const auto& klip = z.zvuk[static_cast<size_t>(pf::Random::Range(0, static_cast<int>(z.zvuk.size())))];
    const float lo = std::min(z.hlasitost.x, z.hlasitost.y);
    const float hi = std::max(z.hlasitost.x, z.hlasitost.y);
    zdroj->PlayOneShot(pf::LoadClip(klip.path), std::clamp(pf::Random::Range(lo, hi), 0.f, 1.f));
}

}  // namespace pondhop
