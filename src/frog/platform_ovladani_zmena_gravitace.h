#pragma once
// The frog's slow fall, on the frog (per-class singleton). While the ability
// is owned (`aktivni`) and slow fall is requested (the "GravityChange"
// button, an on-screen control through PlatformManager, gamepad X in VR, or
// the VR button held past 0.1 s while falling), the frog's vertical speed is
// pulled toward `novaGravitace`; the frog animator bool `setBoolZmeny` and
// the platform camera's low offset show it. Nothing happens while the frog
// controller is inactive.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"

namespace pondhop {

class PlatformOvladaniZmenaGravitace : public pf::Component,
                                       public pf::Singleton<PlatformOvladaniZmenaGravitace> {
public:
    bool aktivni = false;                                  // the ability is owned
    bool deaktivujNaZemi = false;                          // no effect while the frog stands on the ground
    std::string klavesa = "GravityChange";                 // the input button that holds slow fall
    float novaGravitace = -2.f;                            // vertical speed pulled toward (m/s)
    float rychlostZmeny = 50.f;                            // how fast (m/s²)
    std::string setBoolZmeny = "ZmenaGravitace";           // frog animator bool shown while slow fall acts
    pf::Ref<pf::Animator> animator;                        // the frog's animator
    bool zmenaGravitace = false;                           // slow fall is requested
    std::vector<pf::Ref<pf::GameObject>> objektyAktivace;  // shown when the ability is granted
    std::string setTriggerAktivace = "ZmenaGravitaceAktivace";
    pf::Ref<pf::Animator> animatorAktivace;  // optional
    float pocitaniDrzeni = 0.f;              // s the VR button has been held

    void ZmenaGravitaceAktivace() { zmenaGravitace = true; }
    void ZmenaGravitaceDeaktivace() { zmenaGravitace = false; }
    // Grants (shows the granted objects, fires the trigger) or removes the ability.
    void NastavZmenuGravitace(bool stav);
    // Shows or hides the slow-fall pose and the camera's low offset.
    void AnimaceZmeny(bool stav);

    void OnCreate() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<PlatformOvladaniZmenaGravitace>& f);
    static void Bind(pf::Methods<PlatformOvladaniZmenaGravitace>& m);
};

}  // namespace pondhop
