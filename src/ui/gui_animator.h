#pragma once
// Staged starting of element animations: each group's animation controllers
// stand still (speed 0) until `cas` + `casOffset` seconds of real time after
// the component is enabled, then play at the group's speed. With
// `interakciNaKonec.aktivni` a key, button or touch before the last group has
// started skips to the end: every controller plays its current state from its
// end, the listed show/hide animations jump to their end, and
// "GUIAnimator: Skacu na konec" is logged.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "ui/gui_animace_zobrazeni.h"

namespace pondhop {

// The list below is named after its type, which would hide the type inside the record.
using AnimaceZobrazeniRef = pf::Ref<GUIAnimaceZobrazeni>;

class GUIAnimator : public pf::Component {
public:
    struct GUICasyNastaveni {
        std::vector<pf::Ref<pf::GameObject>> GUI;
        float cas = 0.f;              // s of real time after enabling
        float rychlostAnimace = 1.f;  // playback speed once started
        // The controllers on and under the `GUI` objects, collected at creation.
        std::vector<pf::Ref<pf::Animator>> animator;
        static void Reflect(pf::Fields<GUICasyNastaveni>& f);
    };
    struct InterakciNaKonec {
        bool aktivni = false;                                  // a key, button or touch skips to the end
        std::vector<AnimaceZobrazeniRef> GUIAnimaceZobrazeni;  // also brought to their end
        static void Reflect(pf::Fields<InterakciNaKonec>& f);
    };

    std::vector<GUICasyNastaveni> GUICasy;
    float casOffset = 0.f;  // added to every group's `cas`
    InterakciNaKonec interakciNaKonec;

    void SkocNaKonec();
    // Stops every controller and the skip test.
    void ZastavAnimaci();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(pf::Fields<GUIAnimator>& f);
    static void Bind(pf::Methods<GUIAnimator>& m);

private:
    pf::Routine SpustSkupinu(size_t index);
    pf::Routine TestPreskoceni();
    void ZastavRutiny();

    std::vector<pf::RoutineHandle> skupiny;  // the waiting group routines
    pf::RoutineHandle testPreskoceni;
    size_t spustenoSkupin = 0;
};

}  // namespace pondhop
