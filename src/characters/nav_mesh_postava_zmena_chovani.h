#pragma once
// First-generation behaviour switch of a NavMesh_Postava: by distance (from
// this switch's own position), by trigger volume, or only by outside calls.
// A change (Zmena) or return (ZmenaZpet) applies at once: the animator
// trigger with an optional variant, a sound, the speeds and the behaviour or
// manager.

#include <string>

#include "characters/nav_mesh_manager.h"
#include "characters/nav_mesh_postava.h"
#include "characters/nav_mesh_zmena_chovani_vzdalenost.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "settings/zvuk.h"

namespace pondhop {

enum class Testovani : int32_t { Vzdalenost = 0, Trigger = 1, Externe = 2 };
inline constexpr pf::EnumEntry<Testovani> kTestovaniNames[] = {
    {"Vzdalenost", Testovani::Vzdalenost}, {"Trigger", Testovani::Trigger}, {"Externe", Testovani::Externe}};
constexpr std::span<const pf::EnumEntry<Testovani>> EnumNames(Testovani) {
    return kTestovaniNames;
}

enum class TypChovaniZmena : int32_t { Vypnuto = 0, Defaultni = 100, Trasa = 200, NahodneChozeni = 300 };
inline constexpr pf::EnumEntry<TypChovaniZmena> kTypChovaniZmenaNames[] = {
    {"Vypnuto", TypChovaniZmena::Vypnuto},
    {"Defaultni", TypChovaniZmena::Defaultni},
    {"Trasa", TypChovaniZmena::Trasa},
    {"NahodneChozeni", TypChovaniZmena::NahodneChozeni}};
constexpr std::span<const pf::EnumEntry<TypChovaniZmena>> EnumNames(TypChovaniZmena) {
    return kTypChovaniZmenaNames;
}

class NavMesh_PostavaZmenaChovani : public pf::Component {
public:
    struct VzdalenostNastaveni {
        std::string tag = "Player";
        float opakovaniTestu = 0.3f;  // s between tests
        PorovnaniVzdalenost porovnani = PorovnaniVzdalenost::MensiNez;
        pf::Vector2 vzdalenost{6.f, 8.f};  // m, range of the threshold
        static void Reflect(pf::Fields<VzdalenostNastaveni>& f);
    };
    struct TriggerNastaveni {
        std::string tag = "Player";
        static void Reflect(pf::Fields<TriggerNastaveni>& f);
    };
    struct Nastaveni {
        Testovani testovani = Testovani::Vzdalenost;
        VzdalenostNastaveni vzdalenost;
        TriggerNastaveni trigger;
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    struct ChovaniNastaveni {
        TypChovaniZmena nove = TypChovaniZmena::Vypnuto;
        TypChovaniZmena zpet = TypChovaniZmena::Vypnuto;
        static void Reflect(pf::Fields<ChovaniNastaveni>& f);
    };
    struct ManagerNastaveni {
        bool aktivni = false;  // also switch the manager
        pf::Ref<NavMesh_Manager> novy;
        pf::Ref<NavMesh_Manager> zpet;  // empty = the creature's manager at start
        static void Reflect(pf::Fields<ManagerNastaveni>& f);
    };
    struct StavNastaveni {
        int pocet = 1;                          // attack variants; 1 = no variant is written
        std::string parameter = "Attack Sort";  // animator float receiving the variant
        static void Reflect(pf::Fields<StavNastaveni>& f);
    };
    struct AnimaceNastaveni {
        bool aktivni = true;
        std::string trigger = "Attack";      // on a change; "<off>" = none
        std::string triggerZpet = kVypnuto;  // on a return
        StavNastaveni stav;
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct RychlostNastaveni {
        bool aktivni = true;
        pf::Vector2 nasobic{1.9f, 2.1f};
        static void Reflect(pf::Fields<RychlostNastaveni>& f);
    };
    struct ZvukNastaveni {
        pf::Ref<Zvuk> zvuk;
        pf::Ref<Zvuk> zvukZpet;
        static void Reflect(pf::Fields<ZvukNastaveni>& f);
    };
    struct KomponentyNastaveni {
        pf::Ref<NavMesh_Postava> postava;  // empty = the creature on this object or a parent
        static void Reflect(pf::Fields<KomponentyNastaveni>& f);
    };

    std::string popis;
    Nastaveni nastaveni;
    ChovaniNastaveni chovani;
    ManagerNastaveni manager;
    AnimaceNastaveni animace;
    RychlostNastaveni rychlost;
    ZvukNastaveni zvuk;
    KomponentyNastaveni komponenty;

    // Run-time state.
    bool vzdalenostBlizko = false;
    float puvodniSpeed = 0.f;
    float puvodniAngularSpeed = 0.f;
    float vzdalenostVysledek = 0.f;
    pf::Ref<pf::Transform> objektZmeny;
    pf::Ref<pf::Transform> tr;

    void Zmena();
    void ZmenaZpet();
    // 200 → route, 300 → random walk, anything else → the type of the
    // creature's manager; and back.
    TypChovani ChovaniKonverze(TypChovaniZmena typ) const;
    static TypChovaniZmena ChovaniKonverze(TypChovani typ);

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
    static void Reflect(pf::Fields<NavMesh_PostavaZmenaChovani>& f);
    static void Bind(pf::Methods<NavMesh_PostavaZmenaChovani>& m);

private:
    void Proved(bool zmena);
    pf::Routine Mereni();
};

}  // namespace pondhop
