/*
 * Holds the ordered list of levels with the index being played, grades results into stars and
 * writes scores and states to the secure store. Neighbour lookups share one clamping accessor, so
 * stepping past either end gives the edge level. Storing a score works on the level at the current
 * index, so that index must be set first. The grading and state functions are static and use just
 * the level passed to them.
 */
#include "levels/level_system.h"

#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void LevelSystem::Stupne::Reflect(pf::Fields<Stupne>& f) {
    f.Add("meta", &Stupne::meta).Add("dosazenaVzdy", &Stupne::dosazenaVzdy).Add("skore", &Stupne::skore);
}

void LevelSystem::Mety::Reflect(pf::Fields<Mety>& f) {
    f.Add("porovnani", &Mety::porovnani).Add("stupne", &Mety::stupne);
}

void LevelSystem::Odmena::Reflect(pf::Fields<Odmena>& f) {
    f.Add("platidlo", &Odmena::platidlo);
}

void LevelSystem::Level::Reflect(pf::Fields<Level>& f) {
    f.Add("jmeno", &Level::jmeno)
        .Add("EPP", &Level::EPP)
        .Add("mety", &Level::mety)
        .Add("odmena", &Level::odmena);
}

void LevelSystem::Reflect(pf::Fields<LevelSystem>& f) {
    f.Add("level", &LevelSystem::level).Add("soucasnyLevelIndex", &LevelSystem::soucasnyLevelIndex);
}

void LevelSystem::Bind(pf::Methods<LevelSystem>& m) {
    m.Add("UlozSkore", &LevelSystem::UlozSkore);
}

void LevelSystem::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

void LevelSystem::SetSoucasnyLevelIndex(int index) {
    // An empty list would give -1 here; raising it to 0 keeps the clamp's upper bound from falling
    // below its lower one.
    const int posledni = std::max(0, static_cast<int>(level.size()) - 1);
    soucasnyLevelIndex = std::clamp(index, 0, posledni);
}

LevelSystem::Level* LevelSystem::NaIndexu(int index) {
    if (level.empty()) {
        return nullptr;
    }
    // The pointer goes into the vector, so it is valid until the list is resized. With 5 levels,
    // index 5 gives the level at 4 and index -1 the one at 0.
    return &level[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(level.size()) - 1))];
}

LevelSystem::Level* LevelSystem::SoucasnyLevel() {
    return NaIndexu(soucasnyLevelIndex);
}
LevelSystem::Level* LevelSystem::DalsiLevel() {
    return NaIndexu(soucasnyLevelIndex + 1);
}
LevelSystem::Level* LevelSystem::PredchoziLevel() {
    return NaIndexu(soucasnyLevelIndex - 1);
}

int LevelSystem::VratMetu(const Level& l, float testovaneSkore) {
    // Without this exit a result of 0 would meet any positive time threshold and earn the tightest
    // grade.
    if (testovaneSkore == 0.f) {
        return 0;
    }
    const auto& stupne = l.mety.stupne;
    const auto vzdy =
        std::find_if(stupne.begin(), stupne.end(), [](const Stupne& s) { return s.dosazenaVzdy; });
    // The first always-awarded grade is the fallback when no threshold is met; without one the
    // fallback is 0 stars.
    const int zaklad = vzdy == stupne.end() ? 0 : vzdy->meta;
    const bool mensi = l.mety.porovnani == Porovnani::MensiRovno;
    const Stupne* nejtesnejsi = nullptr;
    // With time grades 30 s for 3 stars, 60 s for 2 and an always-awarded 1, a result of 45 misses
    // 30 but meets 60 and earns 2; a result of 70 meets neither and earns 1.
    for (const Stupne& s : stupne) {
        if (s.dosazenaVzdy) {
            continue;
        }
        const bool dosazeno = mensi ? testovaneSkore <= s.skore : testovaneSkore >= s.skore;
        if (!dosazeno) {
            continue;
        }
        // Only a strictly tighter grade replaces the kept one: on equal thresholds the first wins.
        if (!nejtesnejsi || (mensi ? s.skore < nejtesnejsi->skore : s.skore > nejtesnejsi->skore)) {
            nejtesnejsi = &s;
        }
    }
    return nejtesnejsi ? nejtesnejsi->meta : zaklad;
}

void LevelSystem::UlozSkore(float skore) {
    Level* r = SoucasnyLevel();
    if (!r) {
        pf::Log("<color=red>LS: zadny level v seznamu, skore neukladam</color>");
        return;
    }
    bool lepsi = false;
    if (r->mety.porovnani == Porovnani::MensiRovno) {
        lepsi = skore <= r->dosazeneSkore;
    } else if (r->mety.porovnani == Porovnani::VetsiRovno) {
        lepsi = skore >= r->dosazeneSkore;
    } else {
        return;
    }
    // A best of 0 means none yet. For times this test is needed, since no positive result is at or
    // below 0 and the first one would never be stored.
    if (lepsi || r->dosazeneSkore == 0.f) {
        pf::SecurePrefs().SetFloat(r->EPP + EPPpostfixSkore, skore);
        r->dosazeneSkore = skore;
        pf::Log("LS: Ukladam skore: [" + r->EPP + "] " + pf::FloatToText(skore));
    } else {
        pf::Log("LS: Neukladam skore: [" + r->EPP + "] " + pf::FloatToText(skore));
    }
}

int LevelSystem::VratStav(const Level& l) {
    return pf::SecurePrefs().GetInt(l.EPP, 0);
}

void LevelSystem::UlozStav(const Level& l, int stav) {
    pf::SecurePrefs().SetInt(l.EPP, stav);
}

}  // namespace pondhop
