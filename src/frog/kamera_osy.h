#pragma once
// The per-axis easing the car and raft cameras share: each frame (or step)
// the camera moves toward its target by dt × speed of the way, per axis.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

struct RychlostOsy {
    float horizontalni = 0.1f;  // easing speeds per axis (1/s); 0 holds that coordinate
    float vertikalni = 0.f;
    float dopredna = 6.f;
    static void Reflect(pf::Fields<RychlostOsy>& f);
};

// Eases `kamera` toward `cil` (world position) over `dt` seconds.
void PriblizKameru(pf::Transform& kamera, const pf::Vector3& cil, const RychlostOsy& rychlost, float dt);

}  // namespace pondhop
