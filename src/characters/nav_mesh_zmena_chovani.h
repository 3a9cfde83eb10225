#pragma once
// A behaviour switch of a navigation character (NavMesh_Postava_V2): a change
// gives the creature another behaviour or its starting one, scales its agent
// and animation speeds, fires an animator trigger (with a random variant) and
// plays a sound, optionally after a random delay. `aktivni` is applied when a
// condition starts holding, `neaktivni` when it stops; the derived switches
// (trigger volume, sight, distance) supply the conditions, scene events may
// call Zmena / ZmenaZpet on this base directly (after Inicializace).
//
// Changes wait while `zapnuto` is false (the level start holds them until
// play begins) and run one at a time per switch, in the order requested.

#include <string>

#include "characters/nav_mesh_postava_v2.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "settings/zvuk.h"

namespace pondhop {

class NavMesh_ZmenaChovani : public pf::Component {
public:
    struct ChovaniNastaveni {
        bool nemenit = false;  // leave the behaviour alone
        bool aktivni = false;  // true: give `chovani`; false: back to the starting behaviour
        pf::Ref<NavMesh_Chovani> chovani;
        static void Reflect(pf::Fields<ChovaniNastaveni>& f);
    };
    struct RychlostNastaveni {
        bool nemenit = false;
        bool aktivni = false;             // true: base speeds times a random factor; false: base speeds
        pf::Vector2 nasobic{1.9f, 2.1f};  // range of the factor
        static void Reflect(pf::Fields<RychlostNastaveni>& f);
    };
    struct CasNastaveni {
        bool aktivni = false;
        pf::Vector2 aktivace;  // s, range of the delay before the change takes effect
        static void Reflect(pf::Fields<CasNastaveni>& f);
    };
    struct VariantyNastaveni {
        bool aktivni = false;
        int pocet = 2;  // variants 0 … pocet - 1
        std::string intParameter = "Attack Sort";
        static void Reflect(pf::Fields<VariantyNastaveni>& f);
    };
    struct AnimatorNastaveni {
        bool aktivni = false;
        std::string trigger = "Attack";
        VariantyNastaveni varianty;
        static void Reflect(pf::Fields<AnimatorNastaveni>& f);
    };
    struct AnimaceRychlostNastaveni {
        bool nemenit = false;
        bool aktivni = false;  // true: base animation speed times `nasobic`; false: the base speed
        float nasobic = 1.f;
        static void Reflect(pf::Fields<AnimaceRychlostNastaveni>& f);
    };
    struct AnimaceNastaveni {
        AnimatorNastaveni animator;
        AnimaceRychlostNastaveni rychlost;
        static void Reflect(pf::Fields<AnimaceNastaveni>& f);
    };
    struct ZvukNastaveni {
        bool aktivni = false;
        pf::Ref<Zvuk> zvuk;
        static void Reflect(pf::Fields<ZvukNastaveni>& f);
    };
    struct ZmenaNastaveni {
        ChovaniNastaveni chovani;
        RychlostNastaveni rychlost;
        CasNastaveni cas;
        AnimaceNastaveni animace;
        ZvukNastaveni zvuk;
        static void Reflect(pf::Fields<ZmenaNastaveni>& f);
    };
    struct KomponentyNastaveni {
        pf::Ref<NavMesh_Postava_V2> postava;  // empty = the character on this object or a parent
        static void Reflect(pf::Fields<KomponentyNastaveni>& f);
    };

    std::string popis;    // a label for the level designer
    bool zapnuto = true;  // changes may run; a requested change waits while false
    ZmenaNastaveni aktivni;
    ZmenaNastaveni neaktivni;
    KomponentyNastaveni komponenty;

    // Run-time state: the character's values when the switch was initialised.
    float puvodniAgentSpeed = 0.f;
    float puvodniAgentAngularSpeed = 0.f;
    float puvodniAgentAcceleration = 0.f;
    float puvodniAnimatorSpeed = 0.f;
    bool init = false;
    bool muzuZmenit = true;  // no change is running

    // Stores the character's current speeds as the base values.
    void Inicializace();
    void Zmena();      // requests the `aktivni` change
    void ZmenaZpet();  // requests the `neaktivni` change
    bool Init() const { return init; }

    void OnCreate() override;
    static void Reflect(pf::Fields<NavMesh_ZmenaChovani>& f) { ReflectZmeny(f); }
    // The switch's own fields and methods, for this type and the derived ones.
    template <class T>
    static void ReflectZmeny(pf::Fields<T>& f) {
        f.template Add<std::string>("popis", &T::popis)
            .template Add<bool>("zapnuto", &T::zapnuto)
            .template Add<ZmenaNastaveni>("aktivni", &T::aktivni)
            .template Add<ZmenaNastaveni>("neaktivni", &T::neaktivni)
            .template Add<KomponentyNastaveni>("komponenty", &T::komponenty);
    }
    template <class T>
    static void Bind(pf::Methods<T>& m) {
        m.Add("Inicializace", static_cast<void (T::*)()>(&NavMesh_ZmenaChovani::Inicializace))
            .Add("Zmena", static_cast<void (T::*)()>(&NavMesh_ZmenaChovani::Zmena))
            .Add("ZmenaZpet", static_cast<void (T::*)()>(&NavMesh_ZmenaChovani::ZmenaZpet));
    }

protected:
    NavMesh_Postava_V2* Postava() const { return komponenty.postava.Get(); }
    // Starts one run of the change routine with `aktivni` (true) or `neaktivni`.
    void SpustZmenu(bool naAktivni);

private:
    pf::Routine ZmenaRutina(bool naAktivni);
};

}  // namespace pondhop
