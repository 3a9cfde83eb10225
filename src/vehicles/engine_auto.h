#pragma once
// The toy-car level's glue, on the car level's control object (per-class
// singleton). It reads the controls into AutoManager (stick x steers; the VR
// press or gamepad A held is full throttle, else stick y; their press fires
// the turbo), tilts the frog driver in fast curves, puts a stuck or
// overturned car back at the nearest recovery marker behind it, kills the
// driver when a hazard fires and switches the car lights.
//
// The car body starts kinematic in the scene and is released at the end of
// the first frame, when every wheel and collider is in place.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class EngineAuto : public pf::Component, public pf::Singleton<EngineAuto> {
public:
    bool svetla = true;                                   // keep the car's lights on
    std::vector<pf::Ref<pf::Transform>> poziceZaseknuti;  // recovery markers along the track
    float animaceNaklon = 0.f;                            // the driver's tilt (degrees)
    pf::Ref<pf::Transform> rotace;                        // the driver model (first child of "Player")

    // The driver dies: the car stops taking input and the frog's animator
    // gets PlatformManager's death trigger.
    void SmrtAuto();
    // Puts the car on the nearest recovery marker behind it (lower world z);
    // without one the car stays.
    void Zaseknuti();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<EngineAuto>& f);
    static void Bind(pf::Methods<EngineAuto>& m);

private:
    pf::Routine Uvolneni();
};

}  // namespace pondhop
