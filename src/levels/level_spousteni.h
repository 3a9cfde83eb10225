#pragma once
// Holds the operations the level progress uses; the rest of the component comes with its own subsystem.
//
// One level button of the menu's level list. The level manager tells it the
// level's state and stars in list order; a press launches the level when it
// is unlocked or completed and shows the locked-level message otherwise.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class LevelSpousteni : public pf::Component {
public:
    struct MetaZobrazeni {
        int32_t meta = 1;                // star count this display stands for
        pf::Ref<pf::GameObject> zobraz;  // shown exactly when the level's stars equal `meta`
        static void Reflect(pf::Fields<MetaZobrazeni>& f);
    };

    std::vector<MetaZobrazeni> metaZobrazeni;
    pf::Ref<pf::Text> cisloLevelu;  // level number label (written by the level manager)
    pf::Ref<pf::Text> skoreText;    // best-result label

    // Set by the state display, cleared only by the progress reset.
    bool levelSplnen = false;
    bool levelOdemcen = false;

    // Shows the level's state; a stored 0 after a completed previous level
    // (`predchoziStav` 1) shows as -1. Returns the shown state.
    int NastavStavTlacitka(int predchoziStav);
    // Shows the star display whose `meta` equals `dosazenaMeta`.
    void NastavStavMety(int dosazenaMeta);
    // The press: makes the level current and loads its scene when it is
    // unlocked or completed; the locked-level message otherwise.
    void Proved();
    // Unlocks this launcher's level after a rewarded advert (unless it is
    // completed) and offers to start it in an OK dialog.
    void RewardOdemknutiLevelu();
    // The OK of that dialog: closes the dialogs and presses the launcher.
    void SpustLevelPoRewardu();
    // The index of this launcher in the level manager's list (the last entry
    // holding it); 0 when none.
    int LevelSystemIndex() const;

    static void Reflect(pf::Fields<LevelSpousteni>& f);
    static void Bind(pf::Methods<LevelSpousteni>& m);
};

}  // namespace pondhop
