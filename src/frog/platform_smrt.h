#pragma once
// A hazard that kills on contact (first version): every entry of the frog
// while it is active (or at any time when `smrtHrace` is off) starts a death
// sequence: optional animator trigger, effect, sound and analytics report,
// then the player's death. It keeps no memory, so entries may overlap.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/animator.h"
#include "settings/zvuk.h"

namespace pondhop {

class PlatformSmrt : public pf::Component {
public:
    bool animace = false;  // fire `animaceTrigger` on `animator`
    std::string animaceTrigger;
    bool animaceCekej = false;    // delay the trigger (and what follows) by `animaceCekejCas`
    float animaceCekejCas = 1.f;  // s, game time
    pf::Ref<pf::Animator> animator;
    bool instance = false;  // create `instanceObjekt` at `instancePoloha`
    pf::TemplateRef instanceObjekt;
    pf::Ref<pf::Transform> instancePoloha;
    bool prehrejZvuk = false;
    pf::Ref<Zvuk> zvuk;
    bool smrtHrace = true;          // the contact kills the player
    bool cekejPredSmrti = false;    // freeze the frog and wait `cekejPredSmrtiCas` first
    float cekejPredSmrtiCas = 1.f;  // s, game time
    bool analytika = true;          // report "Platform Smrt"
    std::string jmenoSceny;         // filled when first enabled
    std::string jmenoObjektu;

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<PlatformSmrt>& f);

private:
    pf::Routine Smrt();
};

}  // namespace pondhop
