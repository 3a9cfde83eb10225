#pragma once
// The follow camera of toy-car levels. Sits on the camera object, keeps the
// offset to the car it had at start and eases toward it once per physics
// step while the car is active and the level has not ended.

#include "frog/kamera_osy.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class KameraAuto : public pf::Component, public pf::Singleton<KameraAuto> {
public:
    using RychlostNastaveni = RychlostOsy;

    RychlostNastaveni rychlost;
    pf::Vector3 offset;  // camera position minus car position, measured at start

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    static void Reflect(pf::Fields<KameraAuto>& f);
};

}  // namespace pondhop
