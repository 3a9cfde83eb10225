#pragma once
// Crosses off-mesh links for a creature's agent: it switches the agent's own
// crossing off, and each time the agent stands on a link it fires the jump
// trigger, carries the object to the far end (teleport, straight, arc or
// height curve) and completes the link. A link object carrying a
// NavMesh_OffMeshLinkOverride_V2 changes the arc for that crossing only.

#include <string>

#include "characters/off_mesh_presun.h"
#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/navigation/navigation.h"
#include "platform/render/animator.h"

namespace pondhop {

// On a link's own object: the arc used when a creature crosses this link.
class NavMesh_OffMeshLinkOverride_V2 : public pf::Component {
public:
    struct ParabolaNastaveni {
        float vyska = 1.f;    // m above the straight line at the top
        float trvani = 0.7f;  // s
        static void Reflect(pf::Fields<ParabolaNastaveni>& f);
    };
    ParabolaNastaveni parabola;
    static void Reflect(pf::Fields<NavMesh_OffMeshLinkOverride_V2>& f);
};

class NavMesh_OffMeshLink_V2 : public pf::Component {
public:
    struct LinearniNastaveni {
        float rychlost = 1.f;  // times the agent's speed; must stay above 0
        static void Reflect(pf::Fields<LinearniNastaveni>& f);
    };
    struct ParabolaNastaveni {
        float vyska = 2.f;    // m above the straight line at the top
        float trvani = 0.5f;  // s
        static void Reflect(pf::Fields<ParabolaNastaveni>& f);
    };
    struct KrivkaNastaveni {
        pf::Curve prubeh;     // height (m) above the straight line over progress 0…1; empty = none
        float trvani = 0.5f;  // s
        static void Reflect(pf::Fields<KrivkaNastaveni>& f);
    };
    struct AnimaceNastaveni {
        bool aktivni = false;
        std::string trigger = "Skok";
        pf::Ref<pf::Animator> animator;
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct KomponentyNastaveni {
        pf::Ref<pf::NavMeshAgent> navMeshAgent;  // empty = the agent on this object
        static void Reflect(pf::Fields<KomponentyNastaveni>& f);
    };

    MetodaPresunu typPrechodu = MetodaPresunu::Parabola;
    LinearniNastaveni linearni;
    ParabolaNastaveni parabola;
    KrivkaNastaveni krivka;
    AnimaceNastaveni animace;
    KomponentyNastaveni komponenty;

    // Run-time state: the arc as configured, and the agent's transform.
    float puvodniParabolaVyska = 0.f;
    float puvodniParabolaDelkaTrvani = 0.f;
    pf::Ref<pf::Transform> trAgent;

    void OnStart() override;
    static void Reflect(pf::Fields<NavMesh_OffMeshLink_V2>& f);

private:
    pf::Routine Prechody();
    pf::Routine ObloukSNavratem(pf::Vector3 konec);
};

}  // namespace pondhop
