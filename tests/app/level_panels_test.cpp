// The fixture levels played through their panels with a scripted input:
// pause and resume by the panel buttons, death and restart through the death
// panel, and the level-done panel with the best-score texts.

#include <gtest/gtest.h>

#include "support/run_pondhop.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/engine.h"
#include "frog/platform_ovladani.h"
#include "platform/core/format.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_widgets.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "ui/panel_manager.h"

namespace {

const std::string kFixture = std::string(PONDHOP_TEST_FIXTURES) + "/level_play";

// The output of a run that must exit normally with 0.
std::string RunOk(const std::string& arguments) {
    // Checked with EXPECT because ASSERT needs a function returning void; after a failed run the
    // output still goes back to the caller.
    const pondhop::test::RunResult r = pondhop::test::RunPondhop(arguments);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

// Where `line` occurs in `output` for the `nth` time (0-based), npos if it does not.
size_t Najdi(const std::string& output, const std::string& line, int nth = 0) {
    size_t at = output.find(line);
    // Stopping at npos matters: npos + 1 wraps to 0, and the search would find the first
    // occurrence again. With two starts in the output, nth 1 gives the second and nth 2 gives
    // npos.
    for (int i = 0; i < nth && at != std::string::npos; ++i) {
        at = output.find(line, at + 1);
    }
    return at;
}

TEST(LevelPanelsHeadless, PauseResumeDeathAndRestartRunThroughThePanels) {
    pondhop::test::TempContent data;
    const std::string out =
        RunOk("--headless --seconds 5 --content " + kFixture + " --scene Level_Smrt --input " + kFixture +
              "/smrt_input.json --data-dir " + data.Dir());
    const size_t start = Najdi(out, "Level_Smrt: start");
    const size_t pauza = Najdi(out, "Level_Smrt: Pauza Panel zobrazen");
    const size_t smrt = Najdi(out, "Level_Smrt: Umrel Panel zobrazen");
    const size_t restart = Najdi(out, "Level_Smrt: start", 1);
    // These checks come before the comparisons because npos is the largest size_t: a missing line
    // would otherwise pass as coming last.
    ASSERT_NE(start, std::string::npos) << out;
    ASSERT_NE(pauza, std::string::npos) << out;
    ASSERT_NE(smrt, std::string::npos) << out;
    ASSERT_NE(restart, std::string::npos) << out;
    EXPECT_LT(start, pauza);
    EXPECT_LT(pauza, smrt);
    EXPECT_LT(smrt, restart);
    EXPECT_EQ(out.find("UI click"), std::string::npos) << "every scripted click reached its button\n" << out;
    EXPECT_EQ(out.find("PanelManager:"), std::string::npos) << out;
    EXPECT_EQ(out.find("VR Kurzor nebyl nalezen"), std::string::npos) << out;
}

TEST(LevelPanelsHeadless, TheLevelDonePanelFollowsTheTime) {
    pondhop::test::TempContent data;
    const std::string out =
        RunOk("--headless --seconds 3 --content " + kFixture + " --scene Level_Mouchy --input " + kFixture +
              "/input.json --data-dir " + data.Dir());
    const size_t skore = Najdi(out, "[Skore] ");
    const size_t panel = Najdi(out, "Level_Mouchy: Dohrano Panel zobrazen");
    ASSERT_NE(skore, std::string::npos) << out;
    ASSERT_NE(panel, std::string::npos) << out;
    EXPECT_LT(skore, panel);
}

// The same levels in this process, to look at the panels and texts frame by frame.
class LevelPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        // The time scale and the preference stores outlive a single scenario, so a pause or a best
        // score left by an earlier test would change this one. Both stores are emptied key by key.
        pf::Time::SetTimeScale(1.f);
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
    }
    void TearDown() override {
        Konec();
        pf::Time::SetTimeScale(1.f);
    }

    // Ends any earlier run first, so one test can call this twice. The timeline moves into the
    // member before it is added as a source, because `load` goes away on return, and it is added
    // before the boot so that the input is in place when the scene starts. A failed ASSERT leaves
    // only this method, not the calling test.
    void Spust(const std::string& scena, const std::string& vstup) {
        Konec();
        auto load = pf::InputTimeline::Load(kFixture + "/" + vstup);
        ASSERT_TRUE(load.timeline);
        timeline = std::move(load.timeline);
        scenario = std::make_unique<pondhop::test::Scenario>(kFixture);
        scenario->Runtime().GetInput().AddSource(*timeline);
        ASSERT_TRUE(scenario->Boot(scena));
    }
    void Konec() {
        // The source is removed while scenario and timeline both exist. Left to the destructors,
        // the timeline, declared last, would be destroyed first without having been removed.
        if (scenario && timeline) {
            scenario->Runtime().GetInput().RemoveSource(*timeline);
        }
        scenario.reset();
        timeline.reset();
    }
    // Steps until the frame counter reaches `snimek`.
    void DoSnimku(uint64_t snimek) {
        // The target is an absolute frame number, so callers add the count they read after the
        // boot. A target already reached takes no step.
        while (pf::Time::FrameCount() < snimek) {
            scenario->Step();
        }
    }
    std::string Soucasny() {
        // Needs a live PanelManager. No current panel, or an entry without its panel object, reads
        // as an empty name.
        const pondhop::PanelManager::Panely* p = pondhop::PanelManager::instance->VratSoucasnyPanel();
        return p && p->panel ? p->panel->Name() : "";
    }
    std::string Text(const std::string& cesta) { return pf::Find(cesta)->GetComponent<pf::Text>()->text; }
    float VyskaZabky() { return pondhop::PlatformOvladani::instance->GetTransform().Position().y; }

    std::unique_ptr<pondhop::test::Scenario> scenario;
    std::optional<pf::InputTimeline> timeline;
};

TEST_F(LevelPanelsTest, ThePausePanelHoldsTheFrogInTheAirUntilResumed) {
    Spust("Level_Smrt", "smrt_input.json");
    const uint64_t zacatek = pf::Time::FrameCount();
    DoSnimku(zacatek + 20);
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    EXPECT_EQ(pf::Time::TimeScale(), 0.f);
    // At time scale 0 the frog must not move at all between frames 20 and 55, hence the exact
    // comparison of floats.
    const float vyska = VyskaZabky();
    DoSnimku(zacatek + 55);
    EXPECT_EQ(VyskaZabky(), vyska);

    DoSnimku(zacatek + 70);
    EXPECT_EQ(Soucasny(), "Ingame Panel");
    EXPECT_EQ(pf::Time::TimeScale(), 1.f);
    DoSnimku(zacatek + 230);
    EXPECT_EQ(Soucasny(), "Umrel Panel");

    // Kept only to compare addresses and not dereferenced, since the restart replaces the manager.
    const pondhop::PanelManager* pred = pondhop::PanelManager::instance.Get();
    DoSnimku(zacatek + 250);
    ASSERT_TRUE(pondhop::PanelManager::instance);
    EXPECT_NE(pondhop::PanelManager::instance.Get(), pred) << "the restart reloaded the scene";
    EXPECT_EQ(Soucasny(), "Ingame Panel");
    EXPECT_GT(VyskaZabky(), 9.f);
}

TEST_F(LevelPanelsTest, TheLevelDonePanelShowsTheTimeAndTheBestScore) {
    Spust("Level_Mouchy", "input.json");
    scenario->StepSeconds(3.0);
    const pondhop::Engine& engine = *pondhop::Engine::instance;
    ASSERT_TRUE(engine.KonecHry());
    // Built from the engine's own score, so the test fixes no particular time, and kept as text
    // because the second run replaces the scenario this engine belongs to.
    const std::string cas = pf::FormatFixed(pf::RoundHalfEven(engine.skore, 2), 2);
    EXPECT_EQ(Soucasny(), "Dohrano Panel");
    EXPECT_EQ(Text("/Canvas/Dohrano Panel/Soucasne"), "YOUR SCORE\n" + cas);
    EXPECT_EQ(Text("/Canvas/Dohrano Panel/Nejlepsi"), "NO BEST");
    EXPECT_EQ(pf::Prefs().GetInt("Level_Mouchy_skore_odesli"), 1);

    // The same run again ties the best: not better, so the best is shown.
    pf::Prefs().SetInt("Level_Mouchy_skore_odesli", 0);
    // SetUp does not run in between, so the best score of the first run is still stored. The flag
    // had to go back to 0 first: with the 1 of the first run still there, the last check could not
    // show that a tie leaves it alone.
    Spust("Level_Mouchy", "input.json");
    scenario->StepSeconds(3.0);
    EXPECT_EQ(Soucasny(), "Dohrano Panel");
    EXPECT_EQ(Text("/Canvas/Dohrano Panel/Nejlepsi"), "BEST\n" + cas);
    EXPECT_EQ(pf::Prefs().GetInt("Level_Mouchy_skore_odesli"), 0);
}

}  // namespace
