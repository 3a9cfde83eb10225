#pragma once
// Behaviour definitions of navigation characters: a route through target
// points, a random walk around a centre and a flight from a threat. A
// definition is a scene component that many characters may share; a
// character tells the kinds apart by their exact class, so a class derived
// from one of them runs nothing.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

// How a character goes on to its next target.
enum class CilTypDalsi : int32_t {
    Vzdalenost = 0,  // when the path left is shorter than the drawn distance (m)
    Cas = 1,         // after the drawn time (s)
};
inline constexpr pf::EnumEntry<CilTypDalsi> kCilTypDalsiNames[] = {{"Vzdalenost", CilTypDalsi::Vzdalenost},
                                                                   {"Cas", CilTypDalsi::Cas}};
constexpr std::span<const pf::EnumEntry<CilTypDalsi>> EnumNames(CilTypDalsi) {
    return kCilTypDalsiNames;
}

// Which target a route pass starts at. Only `Postupne` is carried out; the
// others log a configuration error at the start of every pass.
enum class CilVyber : int32_t { Postupne = 0, Nejblizsi = 1, Konkretni = 2 };
inline constexpr pf::EnumEntry<CilVyber> kCilVyberNames[] = {
    {"Postupne", CilVyber::Postupne}, {"Nejblizsi", CilVyber::Nejblizsi}, {"Konkretni", CilVyber::Konkretni}};
constexpr std::span<const pf::EnumEntry<CilVyber>> EnumNames(CilVyber) {
    return kCilVyberNames;
}

// How a target's point is picked from its candidates.
enum class PoziceVyber : int32_t { Nahodny = 0, Nejblizsi = 1 };
inline constexpr pf::EnumEntry<PoziceVyber> kPoziceVyberNames[] = {{"Nahodny", PoziceVyber::Nahodny},
                                                                   {"Nejblizsi", PoziceVyber::Nejblizsi}};
constexpr std::span<const pf::EnumEntry<PoziceVyber>> EnumNames(PoziceVyber) {
    return kPoziceVyberNames;
}

struct DalsiCilNastaveni {
    CilTypDalsi typ = CilTypDalsi::Vzdalenost;
    pf::Vector2 hodnota{2.f, 3.f};  // range of the distance (m) or time (s)
    static void Reflect(pf::Fields<DalsiCilNastaveni>& f);
};

// The common base; it has no settings of its own.
class NavMesh_Chovani : public pf::Component {};

class NavMesh_ChovaniTrasa : public NavMesh_Chovani {
public:
    struct PoziceNastaveni {
        PoziceVyber vyber = PoziceVyber::Nahodny;
        std::string tag;                             // objects with this tag join `pozice` at creation
        std::vector<pf::Ref<pf::Transform>> pozice;  // candidate points
        float offset = 0.f;                          // m, half-width of a square scatter around the point
        static void Reflect(pf::Fields<PoziceNastaveni>& f);
    };
    struct CilNastaveni {
        std::string popis;       // a label for the level designer
        bool deaktivuj = false;  // skip this target
        bool autoZastav = true;  // brake on arrival
        PoziceNastaveni pozice;
        DalsiCilNastaveni dalsi;
        static void Reflect(pf::Fields<CilNastaveni>& f);
    };
    struct CyklovaniNastaveni {
        bool aktivni = false;  // repeat the route
        int pocet = 0;         // repetitions after the first pass; 0 = without end
        static void Reflect(pf::Fields<CyklovaniNastaveni>& f);
    };

    bool debug = false;  // editor drawing only
    CilVyber prvni = CilVyber::Postupne;
    std::vector<CilNastaveni> cil{CilNastaveni{}};  // visited in this order
    CyklovaniNastaveni cykly;

    void OnCreate() override;
    static void Reflect(pf::Fields<NavMesh_ChovaniTrasa>& f);
};

class NavMesh_ChovaniNahodneChozeni : public NavMesh_Chovani {
public:
    struct HledaniNastaveni {
        float rozsah = 10.f;            // m, search radius around the centre
        pf::Ref<pf::Transform> pozice;  // the centre; empty = the character itself
        static void Reflect(pf::Fields<HledaniNastaveni>& f);
    };

    bool debug = false;
    HledaniNastaveni hledani;
    bool autoZastav = true;
    DalsiCilNastaveni dalsi{CilTypDalsi::Vzdalenost, {2.f, 4.f}};  // kept with 0 <= x <= y

    void OnCreate() override;
    static void Reflect(pf::Fields<NavMesh_ChovaniNahodneChozeni>& f);
};

class NavMesh_ChovaniUtek : public NavMesh_Chovani {
public:
    struct ObjektNastaveni {
        std::string tag = "Player";
        pf::Ref<pf::Transform> objekt;  // the threat; found by `tag` at creation when empty
        static void Reflect(pf::Fields<ObjektNastaveni>& f);
    };
    struct VzdalenostNastaveni {
        float opakovaniTestu = 1.f;  // s between checks while the threat is far
        float utek = 10.f;           // m: a threat this near (or nearer) starts a flight
        float cil = 2.f;             // m of path left at which a flight leg is done
        static void Reflect(pf::Fields<VzdalenostNastaveni>& f);
    };

    bool debug = false;
    bool autoZastav = true;
    ObjektNastaveni objekt;
    VzdalenostNastaveni vzdalenost;

    void OnCreate() override;
    static void Reflect(pf::Fields<NavMesh_ChovaniUtek>& f);
};

}  // namespace pondhop
