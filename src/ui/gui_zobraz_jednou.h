#pragma once
// An overlay (a hint, a picture) shown only the first time: once seen, its
// object hides itself when first enabled. While shown it may pause the game
// and switch auxiliary object sets; it hides after `casSchovani` seconds or
// on the player's first key, button, touch or click after `minimalniCas`
// seconds (both real time, so they run while the overlay has paused the game).
//
// Plain preference key: "guiZobrazJednou_" + the overlay object's name
// (+ the active scene's name with `jmenoSceny`) + `klicPostfix`; int 1 = seen.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class GUIZobrazJednou : public pf::Component {
public:
    enum class Zobrazeni : int32_t { Zobraz = 0, Schovej = 1 };

    struct PomocneObjekty {
        std::string popis;
        Zobrazeni priZobrazeni = Zobrazeni::Zobraz;  // what the set does when the overlay shows
        Zobrazeni priSchovani = Zobrazeni::Zobraz;   // and when it hides
        bool hledejPodleTagu = false;  // refill the set with every object tagged `hledanyTag` on showing
        std::string hledanyTag = "Player";
        std::vector<pf::Ref<pf::GameObject>> objekty;
        static void Reflect(pf::Fields<PomocneObjekty>& f);
    };

    bool automatickyNastavByloZobrazeno = true;  // mark as seen as soon as shown
    bool zapauzuj = false;                       // time scale 0 while shown
    bool jmenoSceny = false;
    std::string klicPostfix;
    bool schovejInterakci = true;
    float minimalniCas = 2.f;  // s of real time before input counts
    bool automatickySchovej = false;
    float casSchovani = 3.f;  // s of real time
    std::vector<PomocneObjekty> pomocneObjekty;
    bool debugZobraz = false;  // editor only; cleared when first enabled

    void NastavByloZobrazeno();
    std::string VratJmenoKlice() const;
    // Hides the overlay at the end of this frame (once).
    void Schovej();

    void OnStart() override;
    static void Reflect(pf::Fields<GUIZobrazJednou>& f);
    static void Bind(pf::Methods<GUIZobrazJednou>& m);

private:
    pf::Routine SchovejPoCase();
    pf::Routine SchovejPoInterakci();
    pf::Routine SchovejNaKonciSnimku();
    static void Prepni(PomocneObjekty& sada, Zobrazeni jak);

    bool schovavam = false;
};

inline constexpr pf::EnumEntry<GUIZobrazJednou::Zobrazeni> kZobrazeniNames[] = {
    {"Zobraz", GUIZobrazJednou::Zobrazeni::Zobraz}, {"Schovej", GUIZobrazJednou::Zobrazeni::Schovej}};
constexpr std::span<const pf::EnumEntry<GUIZobrazJednou::Zobrazeni>> EnumNames(GUIZobrazJednou::Zobrazeni) {
    return kZobrazeniNames;
}

}  // namespace pondhop
