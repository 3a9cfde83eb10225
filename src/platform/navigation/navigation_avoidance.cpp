// Local avoidance of obstacle circles, on the ground plane (x, z).

#include <algorithm>
#include <cmath>

#include "platform/navigation/internal/navigation_detour.h"

namespace pf::detail {

namespace {

constexpr float kRimSlack = 1e-4f;  // m: standing on the rim counts as outside

Vector3 Flat(const Vector3& v) {
    return {v.x, 0.f, v.z};
}

}  // namespace

Vector3 AvoidCircles(const Vector3& position, const Vector3& desired, std::span<const Corner> corners,
                     std::span<const AvoidCircle> circles, float agentRadius, float pushLength,
                     const GameObject* self) {
    Vector3 step = desired;
    for (const AvoidCircle& circle : circles) {
        if (circle.radius <= 0.f || (self && circle.owner == self)) {
            continue;
        }
        const float reach = circle.radius + agentRadius;
        const Vector3 out = Flat(position - circle.center);
        const float distance = out.Magnitude();
        if (distance < reach - kRimSlack) {
            // The circle grew over the agent: walk straight out of it.
            Vector3 away = distance > 1e-5f ? out / distance : Flat(-desired).Normalized();
            if (away == Vector3::Zero) {
                away = Vector3::Right;
            }
            step = away * std::min(pushLength, reach - distance);
            continue;
        }
        if (Flat(position + step - circle.center).Magnitude() >= reach) {
            continue;
        }
        const Vector3 normal = out / distance;
        // Steer for the first path corner beyond the circle; none means the path ends inside it.
        const Corner* beyond = nullptr;
        for (const Corner& c : corners) {
            if (Flat(c.position - circle.center).Magnitude() >= reach) {
                beyond = &c;
                break;
            }
        }
        const float length = Flat(step).Magnitude();
        if (beyond) {
            const Vector3 left{-normal.z, 0.f, normal.x};
            const Vector3 toward = Flat(beyond->position - position);
            step = (Vector3::Dot(left, toward) >= 0.f ? left : -left) * length;
        } else {
            // Go no further in than the rim; the sideways motion stays.
            const float inward = std::min(Vector3::Dot(Flat(step), normal), 0.f);
            step = Flat(step) - normal * inward + normal * std::max(inward, reach - distance);
        }
        // Keep the end of the step on or outside the rim.
        const Vector3 end = Flat(position + step - circle.center);
        const float endDistance = end.Magnitude();
        if (endDistance < reach) {
            const Vector3 rim = (endDistance > 1e-5f ? end / endDistance : normal) * reach;
            step = rim - out;
        }
        step.y = desired.y;
    }
    return step;
}

}  // namespace pf::detail
