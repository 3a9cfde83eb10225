#include "levels/kontrola_levelu.h"

#include "levels/level_manager.h"
#include "levels/level_system.h"

namespace pondhop {

void KontrolaLevelu::Pridej(const pf::StagedScene& scena) {
    for (const auto& objekt : scena.objects) {
        if (const LevelSystem* ls = objekt->GetComponent<LevelSystem>()) {
            // The services are included by several boot scenes; their records count once.
            if (zaznamy.empty()) {
                for (const LevelSystem::Level& l : ls->level) {
                    zaznamy.push_back({scena.name, l.jmeno});
                }
            }
        }
        if (const LevelManager* lm = objekt->GetComponent<LevelManager>()) {
            seznamy.push_back({scena.name, objekt->Name(), lm->level.size()});
            for (size_t i = 0; i < lm->level.size(); ++i) {
                const LevelSpousteni* s = lm->level[i].levelSpousteni.Get();
                for (size_t j = 0; s && j < i; ++j) {
                    if (lm->level[j].levelSpousteni.Get() == s) {
                        dvojite.push_back("scene error: " + scena.name + ": level manager \"" +
                                          objekt->Name() + "\" lists launcher \"" + s->Name() +
                                          "\" twice (entries " + std::to_string(j) + " and " +
                                          std::to_string(i) + ")");
                    }
                }
            }
        }
    }
}

}  // namespace pondhop
