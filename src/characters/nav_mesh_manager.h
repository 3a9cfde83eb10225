#pragma once
// The scene-wide route or random-walk settings of first-generation creatures
// (NavMesh_Postava). Several managers may exist; each creature picks one.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

enum class TypChovani : int32_t { Trasa = 0, NahodneChozeni = 1 };
inline constexpr pf::EnumEntry<TypChovani> kTypChovaniNames[] = {
    {"Trasa", TypChovani::Trasa}, {"NahodneChozeni", TypChovani::NahodneChozeni}};
constexpr std::span<const pf::EnumEntry<TypChovani>> EnumNames(TypChovani) {
    return kTypChovaniNames;
}

// Which point a route pass starts at; only `Postupne` is carried out.
enum class VyberBodu : int32_t { Postupne = 0, Nejblizsi = 1, Konkretni = 2 };
inline constexpr pf::EnumEntry<VyberBodu> kVyberBoduNames[] = {{"Postupne", VyberBodu::Postupne},
                                                               {"Nejblizsi", VyberBodu::Nejblizsi},
                                                               {"Konkretni", VyberBodu::Konkretni}};
constexpr std::span<const pf::EnumEntry<VyberBodu>> EnumNames(VyberBodu) {
    return kVyberBoduNames;
}

enum class VyberPozice : int32_t { Nahodna = 0, Nejblizsi = 1 };
inline constexpr pf::EnumEntry<VyberPozice> kVyberPoziceNames[] = {{"Nahodna", VyberPozice::Nahodna},
                                                                   {"Nejblizsi", VyberPozice::Nejblizsi}};
constexpr std::span<const pf::EnumEntry<VyberPozice>> EnumNames(VyberPozice) {
    return kVyberPoziceNames;
}

enum class DalsiBodTyp : int32_t { Vzdalenost = 0, Cas = 1 };
inline constexpr pf::EnumEntry<DalsiBodTyp> kDalsiBodTypNames[] = {{"Vzdalenost", DalsiBodTyp::Vzdalenost},
                                                                   {"Cas", DalsiBodTyp::Cas}};
constexpr std::span<const pf::EnumEntry<DalsiBodTyp>> EnumNames(DalsiBodTyp) {
    return kDalsiBodTypNames;
}

class NavMesh_Manager : public pf::Component {
public:
    struct Body {
        std::string popis;
        bool deaktivuj = false;  // skip the point and hide its marker objects
        VyberPozice vyberPozice = VyberPozice::Nahodna;
        std::string poziceTag;                       // objects with this tag join `pozice` at creation
        std::vector<pf::Ref<pf::Transform>> pozice;  // candidate points
        float poziceOffset = 0.f;                    // m, half-width of the scatter
        DalsiBodTyp dalsiBodTyp = DalsiBodTyp::Vzdalenost;
        pf::Vector2 dalsiBod{2.f, 3.f};  // range of the distance (m) or time (s)
        static void Reflect(pf::Fields<Body>& f);
    };
    struct TrasaNastaveni {
        VyberBodu prvniBod = VyberBodu::Postupne;
        std::vector<Body> body{Body{}};
        bool cyklujTrasu = false;
        VyberBodu prvniBodCyklu = VyberBodu::Postupne;  // not consulted
        int pocetCyklu = 0;                             // repetitions after the first pass; 0 = without end
        static void Reflect(pf::Fields<TrasaNastaveni>& f);
    };
    struct NahodneChozeniNastaveni {
        float rozsahHledani = 10.f;  // m around the creature
        DalsiBodTyp dalsiPoziceTyp = DalsiBodTyp::Vzdalenost;
        pf::Vector2 dalsiPozice{2.f, 4.f};  // kept with 0 <= x <= y
        static void Reflect(pf::Fields<NahodneChozeniNastaveni>& f);
    };

    bool debug = false;  // editor drawing only
    TypChovani typChovani = TypChovani::Trasa;
    TrasaNastaveni trasa;
    NahodneChozeniNastaveni nahodneChozeni;

    void OnCreate() override;
    static void Reflect(pf::Fields<NavMesh_Manager>& f);
};

}  // namespace pondhop
