#pragma once
// A button that opens the game service's leaderboards (one or all) or its
// achievement list. It hides itself for the kinds the service cannot show
// here, and always in VR.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class HerniSluzbyTlacitko : public pf::Component {
public:
    enum class Tabulka : int32_t { SkoreKonkretni = 0, SkoreSeznam = 1, Achievementy = 2 };

    struct SeznamHracu {
        bool vynutNacteni = false;  // reload the player lists when the game regains focus
        int32_t timeScope = 0;
        int32_t odJakehoHrace = 1;
        int32_t kolikHracu = 1;
        static void Reflect(pf::Fields<SeznamHracu>& f);
    };

    Tabulka tabulka = Tabulka::SkoreKonkretni;
    int32_t indexKonkretniTabulky = 0;
    SeznamHracu seznamHracu;

    bool vynutitNacteniPoNavratu =
        false;  // a leaderboard click with `vynutNacteni`: reload on the next focus

    // The click: stores "prvniManualniPrihlaseni" = 1 and opens the chosen screen.
    void Proved();

    void OnStart() override;
    // Marks every table's player list for a fresh load.
    void NactiSeznamyHracu();
    static void Reflect(pf::Fields<HerniSluzbyTlacitko>& f);
    static void Bind(pf::Methods<HerniSluzbyTlacitko>& m);
};

inline constexpr pf::EnumEntry<HerniSluzbyTlacitko::Tabulka> kHerniSluzbyTabulkaNames[] = {
    {"SkoreKonkretni", HerniSluzbyTlacitko::Tabulka::SkoreKonkretni},
    {"SkoreSeznam", HerniSluzbyTlacitko::Tabulka::SkoreSeznam},
    {"Achievementy", HerniSluzbyTlacitko::Tabulka::Achievementy}};
constexpr std::span<const pf::EnumEntry<HerniSluzbyTlacitko::Tabulka>> EnumNames(
    HerniSluzbyTlacitko::Tabulka) {
    return kHerniSluzbyTabulkaNames;
}

}  // namespace pondhop
