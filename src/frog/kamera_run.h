#pragma once
// The follow camera of run levels (the frog runs into depth). Sits on the
// camera object and keeps the offset to the frog it had at start: depth and
// sideways eased each frame (sideways only while the frog runs, by default),
// height eased or held at the start offset, the target optionally clamped.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class KameraRun : public pf::Component, public pf::Singleton<KameraRun> {
public:
    struct RychlostNastaveni {
        bool aktivni = true;
        bool horizontalniDopredu = true;  // sideways easing scales with the frog's depth speed
        float horizontalni = 0.1f;        // easing speeds (1/s; per m/s of depth speed when scaled)
        float vertikalni = 0.f;           // 0 = the height stays at the start offset
        float dopredna = 6.f;
        static void Reflect(pf::Fields<RychlostNastaveni>& f);
    };
    struct OmezeniNastaveni {
        bool aktivni = false;
        pf::Vector2 horizontalni;  // (min, max) of the target x (m)
        pf::Vector2 vertikalni;    // of the target y
        pf::Vector2 dopredna;      // of the target z
        static void Reflect(pf::Fields<OmezeniNastaveni>& f);
    };

    RychlostNastaveni rychlost;
    OmezeniNastaveni omezeni;
    pf::Vector3 offset;  // camera position minus frog position, measured at start

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    static void Reflect(pf::Fields<KameraRun>& f);
};

}  // namespace pondhop
