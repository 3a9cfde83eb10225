/*
 * Sets layer weights and a bool on the frog's animator, through methods that are also bound by
 * name so that they can be called from data.
 */
#include "core/eventy_animaci.h"

namespace pondhop {

namespace {
constexpr int kVrstvaMimiky = 2;  // the face layer of the frog's animator
}

void EventyAnimaci::Reflect(pf::Fields<EventyAnimaci>& f) {
    f.Add("animatorZabka", &EventyAnimaci::animatorZabka);
}

// The strings are the names callers use, so renaming one here breaks the calls that still carry
// the old name.
void EventyAnimaci::Bind(pf::Methods<EventyAnimaci>& m) {
    m.Add("VypniMimiku", &EventyAnimaci::VypniMimiku)
        .Add("ZapniMimiku", &EventyAnimaci::ZapniMimiku)
        .Add("VypniGravitaci", &EventyAnimaci::VypniGravitaci);
}

void EventyAnimaci::VypniMimiku() {
    // With no animator assigned the event is ignored, here and in the two methods below.
    if (animatorZabka) {
        animatorZabka->SetLayerWeight(kVrstvaMimiky, 0.f);
    }
}

void EventyAnimaci::ZapniMimiku() {
    if (animatorZabka) {
        animatorZabka->SetLayerWeight(kVrstvaMimiky, 1.f);
    }
}

void EventyAnimaci::VypniGravitaci() {
    if (animatorZabka) {
        animatorZabka->SetBool("ZmenaGravitace", false);
    }
}

}  // namespace pondhop
