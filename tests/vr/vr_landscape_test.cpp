// The phone-viewer landscape notice: shown after 3 s while the phone is held
// the wrong way round, ended by the first touch, once per run.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "platform/scene/scene.h"
#include "support/scenario.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

class LandscapeTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The scenario goes first, so the scene is torn down in the mode it ran in.
        scenario.reset();
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void Spust(const char* zarizeni, VR_System::VR vr, const std::string& udalosti) {
        // The old scenario goes first because the timeline it reads is replaced further down.
        scenario.reset();
        NovyBehVR(zarizeni);
        VR_System::vr = vr;
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Level", R"([{"name": "VR", "components": [{"type": "VR_Ovladani", "settings": {
                                           "landscapeTest": {"aktivni": true, "canvas": "/UI/Otoc"}}}]},
                                        {"name": "UI", "children": [{"name": "Otoc"}]}])");
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": )" + udalosti + "}"), "vstup.json");
        ASSERT_TRUE(load.timeline) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        scenario->Runtime().GetInput().AddSource(*timeline);
        // Two frames are run here, so a test's own steps start with the third.
        scenario->Step(2);
    }
    static bool Zobrazeno() {
        // Reaches Otoc through its parent's transform, so the notice can be read while it is
        // hidden as well.
        return pf::Find("/UI")->GetTransform().Find("Otoc")->GetGameObject().ActiveSelf();
    }

    TempContent content;
    std::optional<pf::InputTimeline> timeline;
    std::unique_ptr<Scenario> scenario;
};

// The hold is wrong from the start, right at 4 s and wrong again at 5 s, and the touch lands at 6
// s. The checks fall at about 2.5, 3.5, 4.5, 5.3 and 6.3 s, so each change is followed by one. At
// 5.3 s the notice is back without another 3 s wait.
TEST_F(LandscapeTest, TheNoticeFollowsTheAccelerometerUntilTheFirstTouch) {
    pf::LogCapture log;
    Spust("phone", VR_System::VR::GoogleVRTlacitkove,
          R"([{"frame": 0, "acceleration": [0, 0.5, 0]},
              {"time": 4.0, "acceleration": [0, -1, 0]},
              {"time": 5.0, "acceleration": [0, 0.3, 0]},
              {"time": 6.0, "touch": 0, "phase": "began", "position": [100, 100]},
              {"time": 6.1, "touch": 0, "phase": "ended", "position": [100, 100]}])");
    EXPECT_FALSE(Zobrazeno());
    scenario->StepSeconds(2.5);
    EXPECT_FALSE(Zobrazeno()) << "not before 3 s";
    scenario->StepSeconds(1.0);
    EXPECT_TRUE(Zobrazeno());
    scenario->StepSeconds(1.0);
    EXPECT_FALSE(Zobrazeno()) << "held the right way";
    scenario->StepSeconds(0.8);
    EXPECT_TRUE(Zobrazeno());
    scenario->StepSeconds(1.0);
    EXPECT_FALSE(Zobrazeno());
    EXPECT_TRUE(log.Contains("VROvladani: Schovavam dotykem, koncim testovanim"));
    EXPECT_TRUE(VR_Ovladani::orientaceTestovana);

    // The next scene of the run does not test again.
    pf::SceneManager::LoadScene("Level");
    // Four seconds go past the 3 s wait, and the last acceleration given is still the wrong way
    // round, so it is the static flag that keeps the notice away.
    scenario->StepSeconds(4.0);
    EXPECT_FALSE(Zobrazeno());
}

TEST_F(LandscapeTest, OutsidePhoneViewersTheNoticeStaysHiddenAndTheFlagIsCleared) {
    for (const auto& [zarizeni, vr] :
         {std::pair{"headset", VR_System::VR::OculusGo}, std::pair{"phone", VR_System::VR::Vypnuto},
          std::pair{"phone", VR_System::VR::MergeCube}}) {
        SCOPED_TRACE(static_cast<int>(vr));
        Spust(zarizeni, vr, R"([{"frame": 0, "acceleration": [0, 0.5, 0]}])");
        // Set by hand before the scene is loaded again, so the false below has to come from that
        // load. The acceleration is one that brings up the notice in a viewer mode, so the hold is
        // not what keeps it hidden here.
        VR_Ovladani::orientaceTestovana = true;
        pf::SceneManager::LoadScene("Level");
        scenario->StepSeconds(4.0);
        EXPECT_FALSE(Zobrazeno());
        EXPECT_FALSE(VR_Ovladani::orientaceTestovana);
    }
}

}  // namespace
}  // namespace pondhop::test
