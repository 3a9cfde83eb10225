#pragma once
// Holds the operations the level progress uses; the rest of the component comes with its own subsystem.
//
// The leaderboard tables of the game services. A table is found by the key
// of the stored value it submits (`klicSkore`).

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class SkoreManager : public pf::Component, public pf::Singleton<SkoreManager> {
public:
    struct Tabulka {
        std::string klicSkore;  // tamper-evident key of the value this table submits
        static void Reflect(pf::Fields<Tabulka>& f);
    };

    std::vector<Tabulka> nejlepsiSkore;

    // Submits table `vynutIndex` (logged "SkoreManager: posilam tabulku <i> (<key>)").
    void PosliSkore(int vynutIndex);
    // Shows table `indexTabulky` (logged "SkoreManager: zobrazuji tabulku <i>").
    void ZobrazSkore(int indexTabulky);

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
    static void Reflect(pf::Fields<SkoreManager>& f);
};

}  // namespace pondhop
