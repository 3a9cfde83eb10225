#pragma once
// Receiver of the frog model's animation events: the face layer (layer 2 of
// the frog's animator) on and off, and the slow-fall pose off.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"

namespace pondhop {

class EventyAnimaci : public pf::Component {
public:
    pf::Ref<pf::Animator> animatorZabka;  // the frog's animator

    void VypniMimiku();     // face layer weight 0
    void ZapniMimiku();     // face layer weight 1
    void VypniGravitaci();  // the bool "ZmenaGravitace" false

    static void Reflect(pf::Fields<EventyAnimaci>& f);
    static void Bind(pf::Methods<EventyAnimaci>& m);
};

}  // namespace pondhop
