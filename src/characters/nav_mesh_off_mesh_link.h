#pragma once
// The earlier form of the off-mesh link crossing (see
// nav_mesh_off_mesh_link_v2.h): flat settings, its own names of the moves,
// and a poll once per frame after every step, also right after a teleport.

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

enum class OffMeshLinkMoveMethod : int32_t { Teleport = 0, NormalniRychlost = 1, Parabola = 2, Krivka = 3 };
inline constexpr pf::EnumEntry<OffMeshLinkMoveMethod> kOffMeshLinkMoveMethodNames[] = {
    {"Teleport", OffMeshLinkMoveMethod::Teleport},
    {"NormalniRychlost", OffMeshLinkMoveMethod::NormalniRychlost},
    {"Parabola", OffMeshLinkMoveMethod::Parabola},
    {"Krivka", OffMeshLinkMoveMethod::Krivka}};
constexpr std::span<const pf::EnumEntry<OffMeshLinkMoveMethod>> EnumNames(OffMeshLinkMoveMethod) {
    return kOffMeshLinkMoveMethodNames;
}

// On a link's own object: the arc used when a creature crosses this link.
class NavMesh_OffMeshLinkOverride : public pf::Component {
public:
    float novaParabolaVyska = 1.f;         // m
    float novaParabolaDelkaTrvani = 0.7f;  // s
    static void Reflect(pf::Fields<NavMesh_OffMeshLinkOverride>& f);
};

class NavMesh_OffMeshLink : public pf::Component {
public:
    OffMeshLinkMoveMethod typPrechodu = OffMeshLinkMoveMethod::Parabola;
    float normalniRychlostNasobic = 1.f;  // times the agent's speed
    float parabolaVyska = 2.f;            // m
    float parabolaDelkaTrvani = 0.5f;     // s
    pf::Curve krivka;                     // height over progress 0…1
    float krivkaDelkaTrvani = 0.5f;       // s
    bool animace = false;
    std::string animaceTrigger = "Skok";
    pf::Ref<pf::NavMeshAgent> navMeshAgent;  // empty = the agent on this object
    pf::Ref<pf::Animator> animator;

    float puvodniParabolaVyska = 0.f;
    float puvodniParabolaDelkaTrvani = 0.f;
    pf::Ref<pf::Transform> trAgent;

    void OnStart() override;
    static void Reflect(pf::Fields<NavMesh_OffMeshLink>& f);

private:
    pf::Routine Prechody();
};

}  // namespace pondhop
