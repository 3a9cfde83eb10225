#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The on-foot follow camera: its easing speeds and offsets.

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

class PlatformKamera : public pf::Component, public pf::Singleton<PlatformKamera> {
public:
    struct RychlostKamery {
        float rychlostX = 3.f;            // easing speeds (1/s)
        float rychlostY = 8.f;
        float rychlostYGravitacni = 2.f;  // during slow fall
        static void Reflect(pf::Fields<RychlostKamery>& f);
    };
    struct OffsetKamery {
        float offsetY = 0.5f;   // height above the frog (m)
        float offsetZ = -6.f;   // the camera's fixed world depth (m)
        static void Reflect(pf::Fields<OffsetKamery>& f);
    };

    RychlostKamery rychlost;
    OffsetKamery offset;

    void OnCreate() override;
    static void Reflect(pf::Fields<PlatformKamera>& f);
};

}  // namespace pondhop
