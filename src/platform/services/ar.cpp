/*
 * Answers surface queries from the current input system's raw state; without an input system
 * nothing is tracked and the height reads 0.
 */
#include "platform/services/ar.h"

#include <cmath>

namespace pf {

namespace {
const RawInput* Raw() {
    const InputSystem* system = InputSystem::Current();
    return system ? &system->Raw() : nullptr;
}
}  // namespace

bool ArSession::Tracking() {
    const RawInput* raw = Raw();
    return raw && raw->arTracking;
}

float ArSession::PlaneHeight() {
    const RawInput* raw = Raw();
    return raw ? raw->arPlaneHeight : 0.f;
}

std::optional<Vector3> ArSession::HitTestPlane(const InputRay& ray) {
    // A ray this flat counts as parallel, which keeps the division below from blowing up.
    if (!Tracking() || std::abs(ray.direction.y) < 1e-6f) {
        return std::nullopt;
    }
    // Height 0, origin 1.5 and direction -0.5 give t = 3; a negative t lies behind the origin.
    const float t = (PlaneHeight() - ray.origin.y) / ray.direction.y;
    if (!std::isfinite(t) || t < 0.f) {
        return std::nullopt;
    }
    return ray.origin + ray.direction * t;
}

}  // namespace pf
