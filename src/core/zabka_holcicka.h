#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The frog family at the goal: the speech bubble (a fly is still needed) and
// the end celebration.

#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "settings/zvuk.h"

namespace pondhop {

class ZabkaHolcicka : public pf::Component {
public:
    struct BublinaNastaveni {
        pf::Ref<pf::Animator> animator;  // the speech bubble's animator
        pf::Ref<Zvuk> zvuk;
        static void Reflect(pf::Fields<BublinaNastaveni>& f);
    };

    BublinaNastaveni bublina;
    pf::Ref<Zvuk> zvukKonec;  // the celebration sound

    // Runs the bubble animation (speed 1) and plays its sound.
    void ZobrazBublinku();
    // Plays the celebration sound.
    void AnimaceKonec();

    static void Reflect(pf::Fields<ZabkaHolcicka>& f);
};

}  // namespace pondhop
