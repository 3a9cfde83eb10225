#pragma once
// Movement pieces both generations of navigation characters share: the
// speed spread, manual turning, the walking-speed value for the animator,
// random points on the mesh and the choice of a route point.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/navigation/navigation.h"
#include "platform/render/animator.h"

namespace pondhop {

enum class OtaceniNastaveni : int32_t {
    Vypnuto = 0,
    NaCil = 1,       // face the destination
    PodleSmeru = 2,  // face the direction of travel
};
inline constexpr pf::EnumEntry<OtaceniNastaveni> kOtaceniNastaveniNames[] = {
    {"Vypnuto", OtaceniNastaveni::Vypnuto},
    {"NaCil", OtaceniNastaveni::NaCil},
    {"PodleSmeru", OtaceniNastaveni::PodleSmeru}};
constexpr std::span<const pf::EnumEntry<OtaceniNastaveni>> EnumNames(OtaceniNastaveni) {
    return kOtaceniNastaveniNames;
}

// Turning done by the character instead of the agent.
struct ManualniOtaceni {
    bool aktivni = false;
    OtaceniNastaveni otaceni = OtaceniNastaveni::Vypnuto;
    float rychlost = 15.f;  // turning rate factor (fraction of the way per second)
    static void Reflect(pf::Fields<ManualniOtaceni>& f);
};

// The red configuration line a route logs at every pass whose first-target
// choice is not the plain order.
inline constexpr const char* kNeniDodelano = "<color=red>!!!!!!!!!!!!!!!!!!!!!! NENI DODELANO</color>";

namespace pohyb {

// Multiplies the agent's speed, angular speed and acceleration by a factor
// drawn from [rozsah.x, rozsah.y] and returns it.
float RozhodRychlost(pf::NavMeshAgent& agent, pf::Vector2 rozsah);

// Restarts the animator's current state on layer 0 at a random point and
// scales its speed: by `k` when `podleAgenta`, then by `nasobic`.
void RozhodAnimaci(pf::Animator& animator, float k, bool podleAgenta, float nasobic);

// One frame of manual turning of `tr` toward the agent's destination or its
// direction of travel. Within 0.1 m of the destination, and on frames of no
// time, nothing changes (not even `prevLoc`).
void OtocManualne(pf::Transform& tr, const pf::NavMeshAgent& agent, const ManualniOtaceni& nastaveni,
                  pf::Vector3& prevLoc);

// The agent's speed, divided by its nominal speed when `normalizace` (0 for
// a nominal speed of 0).
float RychlostChuze(const pf::NavMeshAgent& agent, bool normalizace);

// Up to 30 tries of a point in the ball of `rozsah` around `stred`, each
// sampled on the mesh within 1 m; after 30 misses the zero vector.
pf::Vector3 NahodnyBod(const pf::Vector3& stred, float rozsah);

// The position of the live entry nearest `odkud` (the first of equal
// distances); nothing when no live entry lies within 9999 m.
std::optional<pf::Vector3> NejblizsiBod(const std::vector<pf::Ref<pf::Transform>>& pozice,
                                        const pf::Vector3& odkud);

// The transforms of every object carrying `tag`.
std::vector<pf::Ref<pf::Transform>> STagem(const std::string& tag);

// A uniform scatter (a, 0, b) with a and b in [-offset, offset].
pf::Vector3 Rozptyl(float offset);

}  // namespace pohyb

}  // namespace pondhop
