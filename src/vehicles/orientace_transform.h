#pragma once
// Turns an object's `orientace` axis toward its direction of travel (by
// default its forward axis: the axis (0, 0, -1) is turned onto "previous
// position - current position"). Standing still keeps the last rotation.
// `aktivni` is also written by the level start.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OrientaceTransform : public pf::Component {
public:
    bool aktivni = true;                    // the orientation following runs
    float rychlostLerpu = 6.f;              // easing per second
    pf::Vector3 orientace{0.f, 0.f, -1.f};  // the local axis turned toward the previous position
    pf::Vector3 poziceSoucasna;
    pf::Vector3 pozicePredchozi;

    void OnCreate() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<OrientaceTransform>& f);
};

}  // namespace pondhop
