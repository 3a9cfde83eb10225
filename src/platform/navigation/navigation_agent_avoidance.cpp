// Avoidance between agents: sampled velocity obstacles on the ground plane
// (x, z), in the manner of Detour's obstacle avoidance query.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/navigation/internal/navigation_detour.h"

namespace pf::detail {

namespace {

constexpr float kHorizon = 2.5f;            // s looked ahead for collisions
constexpr float kWeightDesired = 2.f;       // penalty per (max speed) of distance from the desired velocity
constexpr float kWeightCurrent = 0.75f;     // … from the current velocity (keeps the choice steady)
constexpr float kWeightImpact = 2.5f;       // penalty of a collision, growing as it comes sooner
constexpr int kDirections = 8;              // candidates per ring
constexpr size_t kNeighbours = 6;           // nearest agents taken into account
constexpr float kQueryRangeInRadii = 12.f;  // neighbours are looked for this many own radii away
constexpr std::array<float, 3> kRings = {1.f / 3.f, 2.f / 3.f, 1.f};  // of the max speed

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.f, v.z};
}

// A neighbour as the candidate velocities meet it: its offset toward the
// agent, its velocity and the reach of the two radii, flat on the ground.
struct Neighbour {
    Vector3 from;      // agent position − neighbour position
    Vector3 velocity;  // the neighbour's
    float reach = 0;   // sum of the radii
    float inside = 0;  // |from|² − reach²: < 0 when the circles overlap
};

// Seconds until the circle of `n.reach` around the neighbour is hit by the
// agent moving at `v` relative to it; kHorizon when not within it. An agent
// already inside hits at once unless it moves out.
float TimeToImpact(const Neighbour& n, const Vector3& v) {
    const float c = n.inside;
    const float b = Vector3::Dot(n.from, v);
    if (c < 0.f) {
        return b >= 0.f ? kHorizon : 0.f;
    }
    const float a = Vector3::Dot(v, v);
    if (a <= 1e-8f || b >= 0.f) {
        return kHorizon;
    }
    const float disc = b * b - a * c;
    if (disc < 0.f) {
        return kHorizon;
    }
    const float t = (-b - std::sqrt(disc)) / a;
    return t < kHorizon ? std::max(t, 0.f) : kHorizon;
}

float Length(const Vector3& v) {
    return std::sqrt(v.SqrMagnitude());
}

// cos and sin of the candidate directions' angles from the desired heading.
struct Turn {
    float c;
    float s;
};
const std::array<Turn, kDirections>& Turns() {
    static const std::array<Turn, kDirections> turns = [] {
        std::array<Turn, kDirections> out{};
        const float step = 6.2831853f / static_cast<float>(kDirections);
        for (int d = 0; d < kDirections; ++d) {
            const float angle = step * static_cast<float>(d);
            out[static_cast<size_t>(d)] = {std::cos(angle), std::sin(angle)};
        }
        return out;
    }();
    return turns;
}

}  // namespace

Vector3 AvoidAgents(const Vector3& position, const Vector3& desired, const Vector3& current, float radius,
                    float maxSpeed, std::span<const AvoidAgent> others, const void* self) {
    if (maxSpeed <= 0.f) {
        return desired;
    }
    // The nearest neighbours within the query range (ties keep the agents' order).
    std::array<std::pair<float, const AvoidAgent*>, kNeighbours> near{};
    size_t count = 0;
    const float range = std::max(radius, 0.1f) * kQueryRangeInRadii;
    for (const AvoidAgent& o : others) {
        if (o.who == self) {
            continue;
        }
        const float reach = range + o.radius;
        const float d2 = Flat(o.position - position).SqrMagnitude();
        if (d2 >= reach * reach) {
            continue;
        }
        if (count < near.size()) {
            near[count++] = {d2, &o};
        } else if (d2 < near[count - 1].first) {
            near[count - 1] = {d2, &o};
        } else {
            continue;
        }
        for (size_t i = count - 1; i > 0 && near[i].first < near[i - 1].first; --i) {
            std::swap(near[i], near[i - 1]);
        }
    }
    if (count == 0) {
        return desired;
    }

    const Vector3 want = Flat(desired);
    const Vector3 now = Flat(current);
    std::array<Neighbour, kNeighbours> neighbours{};
    for (size_t i = 0; i < count; ++i) {
        const AvoidAgent& o = *near[i].second;
        Neighbour& n = neighbours[i];
        n.from = Flat(position - o.position);
        n.velocity = Flat(o.velocity);
        n.reach = radius + o.radius;
        n.inside = Vector3::Dot(n.from, n.from) - n.reach * n.reach;
    }
    auto penalty = [&](const Vector3& v) {
        float impact = kHorizon;
        // Reciprocal: each side is taken to do half of the avoiding.
        const Vector3 doubled = v * 2.f - now;
        for (size_t i = 0; i < count; ++i) {
            impact = std::min(impact, TimeToImpact(neighbours[i], doubled - neighbours[i].velocity));
        }
        const float toward = Length(v - want) / maxSpeed;
        const float steady = Length(v - now) / maxSpeed;
        return kWeightDesired * toward + kWeightCurrent * steady +
               kWeightImpact * (1.f / (0.1f + impact / kHorizon)) - kWeightImpact * (1.f / 1.1f);
    };

    Vector3 best = want;
    float bestPenalty = penalty(want);
    const Vector3 forward = want.SqrMagnitude() > 1e-8f ? want.Normalized() : Vector3::Forward;
    for (const float ring : kRings) {
        for (const Turn& turn : Turns()) {
            const Vector3 dir{forward.x * turn.c - forward.z * turn.s, 0.f,
                              forward.x * turn.s + forward.z * turn.c};
            const Vector3 v = dir * (ring * maxSpeed);
            const float p = penalty(v);
            if (p < bestPenalty) {
                bestPenalty = p;
                best = v;
            }
        }
    }
    const float stand = penalty(Vector3::Zero);
    if (stand < bestPenalty) {
        best = Vector3::Zero;
    }
    best.y = desired.y;
    return best;
}

}  // namespace pf::detail
