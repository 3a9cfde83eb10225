#pragma once
// The frog family at the goal: in the last level a little girl frog, in the
// others a group of frog children (at most one of them left out at random,
// each turned, sized, started and dressed at random). A speech bubble shows
// when the frog arrives while a fly is still needed; the family celebrates
// the level end.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/animator.h"
#include "settings/zvuk.h"

namespace pondhop {

class ZabkaHolcicka : public pf::Component {
public:
    struct HolcickaNastaveni {
        pf::Ref<pf::GameObject> model;  // the girl frog, shown in the last level only
        static void Reflect(pf::Fields<HolcickaNastaveni>& f);
    };
    struct DetiNastaveni {
        std::vector<pf::Ref<pf::GameObject>> model;  // the child frogs
        std::vector<pf::AssetRef> material;          // materials to dress them with
        static void Reflect(pf::Fields<DetiNastaveni>& f);
    };
    struct BublinaNastaveni {
        pf::Ref<pf::Animator> animator;  // the speech bubble's animator
        pf::Ref<Zvuk> zvuk;
        static void Reflect(pf::Fields<BublinaNastaveni>& f);
    };

    HolcickaNastaveni holcicka;
    DetiNastaveni deti;
    BublinaNastaveni bublina;
    pf::Ref<Zvuk> zvukKonec;  // the celebration sound

    // Runs the bubble animation (speed 1) and plays its sound.
    void ZobrazBublinku();
    // Fires "Konec" on the girl and, each after a random real-time delay, on every child; plays the sound.
    void AnimaceKonec();
    // Waits 0..0.5 s of real time, then fires "Konec" on `animator`.
    pf::Routine SkokNahodny(pf::Ref<pf::Animator> animator);

    void OnStart() override;
    static void Reflect(pf::Fields<ZabkaHolcicka>& f);

private:
    void PripravDite(pf::GameObject& dite);
};

}  // namespace pondhop
