#pragma once
// The moves that carry a creature's object across an off-mesh link while its
// agent waits on the link: an arc, a designer-drawn height curve and a
// straight move. Each is a routine; the link component starts it and waits
// for its end, then completes the link.

#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/navigation/navigation.h"

namespace pondhop {

enum class MetodaPresunu : int32_t { Teleport = 0, Linearni = 1, Parabola = 2, Krivka = 3 };
inline constexpr pf::EnumEntry<MetodaPresunu> kMetodaPresunuNames[] = {{"Teleport", MetodaPresunu::Teleport},
                                                                       {"Linearni", MetodaPresunu::Linearni},
                                                                       {"Parabola", MetodaPresunu::Parabola},
                                                                       {"Krivka", MetodaPresunu::Krivka}};
constexpr std::span<const pf::EnumEntry<MetodaPresunu>> EnumNames(MetodaPresunu) {
    return kMetodaPresunuNames;
}

namespace presun {

// Where every move ends: the link's end point lifted by the agent's base offset.
pf::Vector3 KonecLinku(const pf::NavMeshAgent& agent);

// The height above the straight line at progress t (0…1) of an arc `vyska` high.
inline float VyskaParaboly(float vyska, float t) {
    return vyska * 4.f * (t - t * t);
}

// From the object's position to `konec` in `trvani` seconds of frame time,
// lifted by `vyska` × 4(t − t²) (the curve's value at t when `krivka` is
// given). Writes the last position with t below 1, then waits one frame more.
// A duration <= 0 completes on the first frame.
pf::Routine Oblouk(pf::Ref<pf::Transform> tr, pf::Vector3 konec, float vyska, const pf::Curve* krivka,
                   float trvani);

// Straight toward `konec` at `rychlost` m/s until the object is there.
pf::Routine Primo(pf::Ref<pf::Transform> tr, pf::Vector3 konec, pf::Ref<pf::NavMeshAgent> agent,
                  float nasobic);

}  // namespace presun

}  // namespace pondhop
