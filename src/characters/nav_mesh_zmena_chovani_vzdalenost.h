#pragma once
// A behaviour switch on distance: every `opakovaniTestu` seconds the
// distance from the creature to the first object carrying `nastaveni.tag` is
// compared with a threshold drawn once from `vzdalenost`; the condition
// starting to hold requests `aktivni`, ending requests `neaktivni`. The test
// stops for good once the creature's movement has ended.

#include <string>

#include "characters/nav_mesh_zmena_chovani.h"
#include "platform/core/math.h"

namespace pondhop {

enum class PorovnaniVzdalenost : int32_t {
    MensiNez = 0,  // holds while the distance <= the threshold
    VetsiNez = 1,  // holds while the distance >= the threshold
};
inline constexpr pf::EnumEntry<PorovnaniVzdalenost> kPorovnaniVzdalenostNames[] = {
    {"MensiNez", PorovnaniVzdalenost::MensiNez}, {"VetsiNez", PorovnaniVzdalenost::VetsiNez}};
constexpr std::span<const pf::EnumEntry<PorovnaniVzdalenost>> EnumNames(PorovnaniVzdalenost) {
    return kPorovnaniVzdalenostNames;
}

// Editor drawing of a distance switch's two distances.
enum class UkazatelNastaveni : int32_t { Vypnuto = 0, Vybrane = 1, Pernamentni = 2 };
inline constexpr pf::EnumEntry<UkazatelNastaveni> kUkazatelNastaveniNames[] = {
    {"Vypnuto", UkazatelNastaveni::Vypnuto},
    {"Vybrane", UkazatelNastaveni::Vybrane},
    {"Pernamentni", UkazatelNastaveni::Pernamentni}};
constexpr std::span<const pf::EnumEntry<UkazatelNastaveni>> EnumNames(UkazatelNastaveni) {
    return kUkazatelNastaveniNames;
}

// True when distance `d` meets the threshold by `porovnani`.
bool PlatiVzdalenost(PorovnaniVzdalenost porovnani, float d, float prah);

class NavMesh_ZmenaChovaniVzdalenost : public NavMesh_ZmenaChovani {
public:
    struct Nastaveni {
        std::string tag = "Player";
        float opakovaniTestu = 0.3f;  // s between tests
        PorovnaniVzdalenost porovnani = PorovnaniVzdalenost::MensiNez;
        pf::Vector2 vzdalenost{6.f, 8.f};  // m, range of the threshold; kept with y >= x
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    struct DebugNastaveni {
        UkazatelNastaveni ukazatel = UkazatelNastaveni::Vypnuto;
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    Nastaveni nastaveni;
    DebugNastaveni debug;

    // Run-time state.
    pf::Ref<pf::Transform> objektZmeny;  // measured against
    float vzdalenostVysledek = 0.f;      // the drawn threshold (m)
    bool vzdalenostBlizko = false;       // the condition holds

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<NavMesh_ZmenaChovaniVzdalenost>& f);

private:
    pf::Routine Mereni();
};

}  // namespace pondhop
