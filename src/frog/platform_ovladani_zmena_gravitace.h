#pragma once
// Holds the operations the frog controller and the level play use; the rest of the component comes with its own subsystem.
//
// The frog's slow fall; `zmenaGravitace` is the request flag the on-screen
// button and the pause release write; `setBoolZmeny` is the frog animator
// bool the frog controller clears when it is deactivated.

#include <string>

#include "platform/render/animator.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class PlatformOvladaniZmenaGravitace : public pf::Component, public pf::Singleton<PlatformOvladaniZmenaGravitace> {
public:
    std::string setBoolZmeny = "ZmenaGravitace";  // frog animator bool shown while slow fall acts
    pf::Ref<pf::Animator> animator;              // the frog's animator
    bool zmenaGravitace = false;                 // slow fall is requested

    void OnCreate() override;
    static void Reflect(pf::Fields<PlatformOvladaniZmenaGravitace>& f);
};

}  // namespace pondhop
