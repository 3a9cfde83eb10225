#pragma once
// A hazard that kills on contact (second version): it fires once per level.
// Optional delay, animator trigger, effect and sound, an analytics report,
// then the player's death (optionally after freezing the frog) and the
// scene-bound callbacks of `smrt.metody`.

#include <string>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/animator.h"
#include "settings/zvuk.h"

namespace pondhop {

class PlatformSmrt_V2 : public pf::Component {
public:
    struct CekaniNastaveni {
        bool aktivni = false;
        float cas = 1.f;  // s, game time
        static void Reflect(pf::Fields<CekaniNastaveni>& f);
    };
    struct AnimaceNastaveni {
        bool aktivni = false;
        std::string setTrigger;
        pf::Ref<pf::Animator> animator;
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct InstanceNastaveni {
        bool aktivni = false;
        pf::TemplateRef objekt;               // the effect
        pf::Ref<pf::Transform> transformace;  // where it appears
        static void Reflect(pf::Fields<InstanceNastaveni>& f);
    };
    struct ZvukNastaveni {
        bool aktivni = false;
        pf::Ref<Zvuk> zvuk;
        static void Reflect(pf::Fields<ZvukNastaveni>& f);
    };
    struct SmrtNastaveni {
        bool aktivni = true;     // the contact kills
        CekaniNastaveni cekani;  // freeze the frog and wait before the death
        pf::SceneEvent metody;   // run at the death
        static void Reflect(pf::Fields<SmrtNastaveni>& f);
    };

    CekaniNastaveni cekani;  // delay before anything happens
    AnimaceNastaveni animace;
    InstanceNastaveni instance;
    ZvukNastaveni zvuk;
    SmrtNastaveni smrt;
    bool analytika = true;
    std::string analytikaJmenoSceny;  // filled when first enabled
    std::string analytikaJmenoObjektu;
    bool smrtVolana = false;  // this hazard has fired

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<PlatformSmrt_V2>& f);

private:
    pf::Routine Smrt();
    void UmriHned();
};

}  // namespace pondhop
