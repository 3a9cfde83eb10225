#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The level's end-of-level controller: at completion it shows the
// level-done panel after its delay (the level records come with the level
// progress).

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "ui/panel_manager.h"

namespace pondhop {

class LevelSpousteniIngame : public pf::Component {
public:
    struct Panely {
        pf::Ref<pf::GameObject> dohranoPanel;  // the level-done panel
        float dohranoPanelCas = 0.5f;          // delay before it shows (s, real time)
        pf::Ref<PanelManager> panelManager;    // found in the scene when empty
        static void Reflect(pf::Fields<Panely>& f);
    };

    Panely panely;

    // The level is completed with the result `skoreProMetu` (seconds).
    void LevelSplnen(float skoreProMetu);

    static void Reflect(pf::Fields<LevelSpousteniIngame>& f);
};

}  // namespace pondhop
