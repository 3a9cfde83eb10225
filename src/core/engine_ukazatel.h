#pragma once
// The hand-held HUD in VR: a small panel on the controller (created by
// Engine) whose dot shows where the steering points and whose counter shows
// the flies still to catch (Engine writes it). Exists only in VR play, so
// `instance` is empty otherwise.
//
// The dot follows the frog's velocity over its top speeds, the car's
// steering, or, in a raft level without a frog, the raft's sideways input;
// it travels `rozsah` UI units from the centre.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class EngineUkazatel : public pf::Component, public pf::Singleton<EngineUkazatel> {
public:
    struct OvladaniNastaveni {
        pf::Ref<pf::RectTransform> ukazatel;   // the dot
        pf::Ref<pf::GameObject> panel;         // the stick panel
        pf::Ref<pf::GameObject> horizontalni;  // the one-axis track for sideways-only steering
        pf::Ref<pf::GameObject> plny;          // the full two-axis pad
        pf::Ref<pf::GameObject> run;           // a run-mode marker, always hidden
        static void Reflect(pf::Fields<OvladaniNastaveni>& f);
    };
    struct MouchyNastaveni {
        pf::Ref<pf::Text> pocet;        // the fly count text
        pf::Ref<pf::GameObject> panel;  // the fly panel
        static void Reflect(pf::Fields<MouchyNastaveni>& f);
    };

    OvladaniNastaveni ovladani;
    MouchyNastaveni mouchy;
    float rozsah = 0.f;  // the dot's travel from the centre (UI units), set at first enable

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<EngineUkazatel>& f);
};

}  // namespace pondhop
