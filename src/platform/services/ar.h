#pragma once
// The AR tracking layer as game code reads it. This build has no camera-based tracking, so
// the layer is emulated: the input timeline reports when a surface is found or lost
// ("arTracking") and at which height it lies ("arPlane"); the surface is an unbounded
// horizontal plane in tracking space (the space of the AR rig's offset object).

#include <optional>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace pf {

class ArSession {
public:
    // A surface is being tracked this frame.
    static bool Tracking();
    // Height of the tracked surface in tracking space (m).
    static float PlaneHeight();
    // Where `ray` (tracking space) meets the tracked surface, in front of its origin;
    // nullopt while nothing is tracked or when the ray runs parallel to or away from it.
    static std::optional<Vector3> HitTestPlane(const InputRay& ray);
};

}  // namespace pf
