#pragma once
// First-generation navigation creature: it walks the route or random walk of
// a scene-wide NavMesh_Manager (its own, found by tag, or any in the scene).
// Mechanics as NavMesh_Postava_V2 (speed spread, manual turning, walking
// speed to the animator, route and walk routines, the end of movement), with
// automatic braking on routes and an optional stop near the destination.

#include <string>
#include <vector>

#include "characters/nav_mesh_manager.h"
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

// The string that switches a string setting off.
inline constexpr const char* kVypnuto = "<off>";

class NavMesh_Postava : public pf::Component {
public:
    struct ManagerNastaveni {
        std::string tag = kVypnuto;  // tag of the object holding the manager
        pf::Ref<NavMesh_Manager> manager;
        static void Reflect(pf::Fields<ManagerNastaveni>& f);
    };
    struct RychlostNastaveni {
        bool rychlostAgenta = true;
        float nasobic = 1.f;
        static void Reflect(pf::Fields<RychlostNastaveni>& f);
    };
    struct AnimaceNastaveni {
        std::string pohybFloat = kVypnuto;  // animator float receiving the walking speed
        bool normalizace = false;           // divide by the agent's nominal speed
        RychlostNastaveni rychlost;
        pf::Ref<pf::Animator> animator;
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct AgentNastaveni {
        pf::Vector2 rychlost{0.9f, 1.1f};
        bool inteligentniAutoBraking = true;     // braking chosen by the route
        bool stopAgentVCili = false;             // stopped whenever near the destination (every frame)
        float stopVzdalenost = 0.1f;             // m
        pf::Ref<pf::NavMeshAgent> navMeshAgent;  // empty = the agent on this object
        static void Reflect(pf::Fields<AgentNastaveni>& f);
    };
    struct UkonceniNastaveni {
        bool zmenTagPoUkonceni = false;
        std::string novyTagPoUkonceni = "Untagged";
        pf::Ref<Zvuk> zvuk;
        std::vector<pf::Ref<pf::Collider>> collider;
        static void Reflect(pf::Fields<UkonceniNastaveni>& f);
    };

    ManagerNastaveni manager;
    AnimaceNastaveni animace;
    ManualniOtaceni manualniOtaceni;
    AgentNastaveni agent;
    UkonceniNastaveni ukonceni;

    // Run-time state.
    bool pohybUkoncen = false;
    int pocetProvedenychCyklu = 0;
    pf::Vector3 predchoziCilovaPozice;
    pf::Vector3 prevLoc;
    pf::Ref<pf::Transform> tr;

    // The configured manager's behaviour.
    void NastavChovani();
    void NastavChovani(TypChovani noveChovani);        // with the configured manager
    void NastavChovani(NavMesh_Manager* novyManager);  // the configured manager's type
    // Stops every routine and starts the route or walk with `m`'s settings;
    // ignored while the agent is disabled or without a manager.
    void NastavChovani(TypChovani chovani, NavMesh_Manager* m);
    void ZastavPohyb();
    void PokracujPohyb();
    void UkonciPohyb();

    bool PohybUkoncen() const { return pohybUkoncen; }
    void SetPohybUkoncen(bool ukoncen) { pohybUkoncen = ukoncen; }
    pf::NavMeshAgent* Agent() const { return agent.navMeshAgent.Get(); }
    NavMesh_Manager* Manager() const { return manager.manager.Get(); }
    pf::Animator* VratAnimator() const { return animace.animator.Get(); }
    pf::Transform* VratTransform() const { return tr.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<NavMesh_Postava>& f);
    static void Bind(pf::Methods<NavMesh_Postava>& m);

private:
    bool AgentZapnuty() const;
    pf::Vector3 Pozice() const;
    pf::Routine Trasa(pf::Ref<NavMesh_Manager> m);
    pf::Routine NahodneChozeni(pf::Ref<NavMesh_Manager> m);
    void HlasNepouzitelnyBod(const NavMesh_Manager& m, size_t index, const char* proc);
    std::vector<std::pair<const void*, size_t>> nahlaseneBody;
};

}  // namespace pondhop
