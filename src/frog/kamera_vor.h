#pragma once
// The follow camera of raft levels. Sits on the camera object, keeps the
// offset to the raft it had at start and eases toward it each frame while
// the raft is active and the level has not ended, or always when forced.

#include "frog/kamera_osy.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class KameraVor : public pf::Component, public pf::Singleton<KameraVor> {
public:
    using RychlostNastaveni = RychlostOsy;

    RychlostNastaveni rychlost;
    bool vynutKameru = false;  // keep following when the raft is inactive or the level has ended
    pf::Vector3 offset;        // camera position minus raft position, measured at start

    bool VynutKameru() const { return vynutKameru; }
    void SetVynutKameru(bool value) { vynutKameru = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    static void Reflect(pf::Fields<KameraVor>& f);
};

}  // namespace pondhop
