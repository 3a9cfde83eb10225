#pragma once
// A creature that walks the level's navigation mesh on its own, driven by one
// behaviour definition at a time (route, random walk or flight; see
// nav_mesh_chovani.h) run as a routine. It owns the creature's agent: at
// creation it spreads the agent's speeds by a random factor; every frame it
// feeds the walking speed to the animator and optionally turns the creature
// itself. Behaviour switches (nav_mesh_zmena_chovani.h) change its
// definition; the level start holds it still until play begins, once its
// behaviour has given the agent a destination (`CilNastaven`).

#include <string>
#include <utility>
#include <vector>

#include "characters/nav_mesh_chovani.h"
#include "characters/nav_mesh_pohyb.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "settings/zvuk.h"

namespace pondhop {

enum class TypHledani : int32_t {
    Vypnuto = 0,  // no search
    Tag = 1,      // the first definition on the first object carrying `tag`
    Scena = 2,    // any definition in the scene
};
inline constexpr pf::EnumEntry<TypHledani> kTypHledaniNames[] = {
    {"Vypnuto", TypHledani::Vypnuto}, {"Tag", TypHledani::Tag}, {"Scena", TypHledani::Scena}};
constexpr std::span<const pf::EnumEntry<TypHledani>> EnumNames(TypHledani) {
    return kTypHledaniNames;
}

class NavMesh_Postava_V2 : public pf::Component {
public:
    struct HledaniNastaveni {
        TypHledani typ = TypHledani::Vypnuto;
        std::string tag;
        static void Reflect(pf::Fields<HledaniNastaveni>& f);
    };
    struct ChovaniNastaveni {
        HledaniNastaveni hledani;          // used when `chovani` is empty
        pf::Ref<NavMesh_Chovani> chovani;  // the starting behaviour
        static void Reflect(pf::Fields<ChovaniNastaveni>& f);
    };
    struct ParameterNastaveni {
        std::string floatParameter = "Idle Walk";  // animator float receiving the walking speed
        bool normalizace = true;                   // send the speed divided by the nominal speed
        static void Reflect(pf::Fields<ParameterNastaveni>& f);
    };
    struct RychlostNastaveni {
        bool rychlostAgenta = true;  // scale the animation speed by the agent's random factor
        float nasobic = 1.f;         // extra animation speed factor
        static void Reflect(pf::Fields<RychlostNastaveni>& f);
    };
    struct AnimaceNastaveni {
        bool aktivni = false;
        ParameterNastaveni parameter;
        RychlostNastaveni rychlost;
        pf::Ref<pf::Animator> animator;
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct AgentNastaveni {
        pf::Vector2 rychlost{0.9f, 1.1f};        // range of the random speed factor
        pf::Ref<pf::NavMeshAgent> navMeshAgent;  // empty = the agent on this object
        static void Reflect(pf::Fields<AgentNastaveni>& f);
    };
    struct TagNastaveni {
        bool aktivni = false;
        std::string tag = "Untagged";
        static void Reflect(pf::Fields<TagNastaveni>& f);
    };
    struct Ukonceni {
        TagNastaveni tag;                             // retag the creature
        pf::Ref<Zvuk> zvuk;                           // played when the movement ends
        std::vector<pf::Ref<pf::Collider>> collider;  // switched off when the movement ends
        static void Reflect(pf::Fields<Ukonceni>& f);
    };

    ChovaniNastaveni chovani;
    AnimaceNastaveni animace;
    ManualniOtaceni manualniOtaceni;
    AgentNastaveni agent;
    Ukonceni ukonceni;

    // Run-time state.
    bool pohybUkoncen = false;
    bool cilNastaven = false;           // the running behaviour has given the agent a destination
    int pocetProvedenychCyklu = 0;      // route repetitions so far; never reset
    pf::Vector3 predchoziCilovaPozice;  // the last route point, before its scatter
    pf::Vector3 prevLoc;                // the position the last direction turn saw
    pf::Vector3 predchoziPoint;         // the last flight point
    pf::Ref<pf::Transform> tr;          // the agent's transform

    // Starts the configured starting behaviour.
    void NastavChovani();
    // Replaces the running behaviour by the routine of `noveChovani`'s exact
    // class. Ignored without an enabled agent or with no definition; any other
    // class leaves the creature without a behaviour.
    void NastavChovani(NavMesh_Chovani* noveChovani);
    // Stops the behaviour (and every other routine of this component); the
    // agent keeps its last destination.
    void ZrusChovani();
    void ZastavPohyb();    // the agent brakes to a halt; the behaviour runs on
    void PokracujPohyb();  // the agent walks on
    // Ends the movement for good: routines stop, the listed colliders and the
    // agent are switched off, the optional retag and sound follow.
    void UkonciPohyb();

    bool CilNastaven() const { return cilNastaven; }
    bool PohybUkoncen() const { return pohybUkoncen; }
    void SetPohybUkoncen(bool ukoncen) { pohybUkoncen = ukoncen; }
    pf::Transform* VratTransform() const { return tr.Get(); }
    pf::NavMeshAgent* Agent() const { return agent.navMeshAgent.Get(); }
    pf::Animator* VratAnimator() const { return animace.animator.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<NavMesh_Postava_V2>& f);
    static void Bind(pf::Methods<NavMesh_Postava_V2>& m);

private:
    bool AgentZapnuty() const;
    pf::Vector3 Pozice() const;
    // The behaviour routines; each ends when its definition is destroyed.
    pf::Routine Trasa(pf::Ref<NavMesh_ChovaniTrasa> trasa);
    pf::Routine NahodneChozeni(pf::Ref<NavMesh_ChovaniNahodneChozeni> chozeni);
    pf::Routine Utek(pf::Ref<NavMesh_ChovaniUtek> utek);
    // One line per creature and route target that cannot yield a point.
    void HlasNepouzitelnyCil(const NavMesh_ChovaniTrasa& trasa, size_t index, const char* proc);
    std::vector<std::pair<const void*, size_t>> nahlaseneCile;
};

}  // namespace pondhop
