#pragma once
// Checks of the level list that span scene files, for `pondhop check-scenes`:
// the level records (in the run-wide services) against the build list and
// against each menu's launcher list. Feed it every built scene, then read
// the result.
//
// Errors: a launcher listed twice in one level manager (a press would take
// the first entry, the state display the last). Warnings: a level record
// whose scene is not in the build (its launcher logs and loads nothing), a
// launcher list whose length differs from the number of records.

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace pondhop {

class KontrolaLevelu {
public:
    // Collects the records and launcher lists of one built scene.
    void Pridej(const pf::StagedScene& scena);
    // `jeVSestave`: whether a scene name is in the build list.
    template <class F>
    void Vyhodnot(F jeVSestave, std::vector<std::string>& chyby, std::vector<std::string>& varovani) const {
        chyby.insert(chyby.end(), dvojite.begin(), dvojite.end());
        for (const Zaznam& z : zaznamy) {
            if (!jeVSestave(z.jmeno)) {
                varovani.push_back("check-scenes: " + z.scena + ": level record \"" + z.jmeno +
                                   "\" has no scene in the build; its launcher loads nothing");
            }
        }
        for (const Seznam& s : seznamy) {
            if (!zaznamy.empty() && s.pocet != zaznamy.size()) {
                varovani.push_back("check-scenes: " + s.scena + ": level manager \"" + s.objekt +
                                   "\" lists " + std::to_string(s.pocet) + " launcher(s) for " +
                                   std::to_string(zaznamy.size()) + " level record(s)");
            }
        }
    }

private:
    struct Zaznam {
        std::string scena;
        std::string jmeno;
    };
    struct Seznam {
        std::string scena;
        std::string objekt;
        size_t pocet = 0;
    };
    std::vector<Zaznam> zaznamy;
    std::vector<Seznam> seznamy;
    std::vector<std::string> dvojite;
};

}  // namespace pondhop
