#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The hand-held HUD in VR; the level play state writes its fly counter.
// Exists only in VR play, so `instance` is empty otherwise.

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui_widgets.h"

namespace pondhop {

class EngineUkazatel : public pf::Component, public pf::Singleton<EngineUkazatel> {
public:
    struct MouchyNastaveni {
        pf::Ref<pf::Text> pocet;         // the fly count text
        pf::Ref<pf::GameObject> panel;   // the fly panel
        static void Reflect(pf::Fields<MouchyNastaveni>& f);
    };

    MouchyNastaveni mouchy;

    void OnCreate() override;
    static void Reflect(pf::Fields<EngineUkazatel>& f);
};

}  // namespace pondhop
