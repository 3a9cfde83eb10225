#pragma once
// Checks that span the scene files, for `pondhop check-scenes`. Feed it every
// built scene of the build list, then read the result against the build list.
//
// Errors (each names the file, the object path and the field):
// - a level record whose scene is not in the build, or records out of build
//   order (the menu lists them in record order, "next level" follows it);
// - a level manager whose launcher count differs from the records, or that
//   lists one launcher twice;
// - a game mode, "Menu" or "Story" without a music collection of at least
//   one track, and a scene's music trigger asking for a collection that
//   does not exist;
// - a panel that code shows by its fixed name missing from the scene's panel
//   manager ("Ingame Panel" in a level, the death panel, the menu's seven);
// - a panel manager whose first panel is missing or does not resume time
//   (restarting from a paused panel would leave the next scene frozen);
// - a scene that a component loads by name missing from the build.
// Warnings: a loader target that is missing but falls back on its own (the
// VR introduction loads the first scene instead).

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace pondhop {

class KontrolaSceny {
public:
    // `soubor`: the scene file as the build list names it (shown in messages).
    void Pridej(const pf::StagedScene& scena, const std::string& soubor);
    // `sestava`: the build list's scene names in build order.
    void Vyhodnot(const std::vector<std::string>& sestava, std::vector<std::string>& chyby,
                  std::vector<std::string>& varovani) const;

private:
    struct Misto {
        std::string soubor;
        std::string objekt;  // path from the scene root, "A/B"
        std::string pole;    // "Component.field[i]"
    };
    struct Zaznam {
        Misto misto;
        std::string jmeno;
    };
    struct Seznam {
        Misto misto;
        size_t pocet = 0;
    };
    struct Kolekce {
        std::string nazev;
        size_t skladeb = 0;
    };
    struct Cil {
        Misto misto;
        std::string scena;
        bool maNahradu = false;  // the loader falls back by itself when the scene is missing
    };
    struct Pozadavek {
        Misto misto;
        std::string kolekce;
    };

    static std::string Text(const Misto& m);

    std::vector<Zaznam> zaznamy;  // from the first scene that holds the level records
    std::string souborZaznamu;
    std::vector<Seznam> seznamy;
    bool maHudbu = false;  // a music player was seen
    Misto mistoHudby;
    std::vector<Kolekce> kolekce;  // of the first music player seen
    std::vector<Pozadavek> pozadavkyHudby;
    std::vector<Cil> cile;
    std::vector<std::string> chybyScen;  // found within one scene
};

}  // namespace pondhop
