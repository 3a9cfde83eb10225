// The game's own VR introduction scene, booted from "Init" on a fresh phone
// install. This headset build stores the Oculus Go mode at every start, so
// the boot decision would always take its standalone rule; the test turns
// that forced mode off before the decision, which leaves the introduction's
// own conditions (a phone with a gyroscope, not a desktop or TV, introduction
// not completed) to pick "InitVR". A choice there stores the mode, completes
// the introduction and continues to the menu.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "support/scenario.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace {

using pondhop::VR_System;

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string Radky(const pf::LogCapture& log) {
    std::string text;
    for (const std::string& radek : log.Lines()) {
        text += radek + "\n";
    }
    return text;
}

TEST(InitVrScene, AFreshPhoneStartShowsTheIntroductionAndAChoiceContinuesToTheMenu) {
    const struct {
        const char* tlacitko;
        int ulozenyVR;
    } pripady[] = {
        {"Bez VR", 0},
        {"S Tlacitkem", static_cast<int>(VR_System::VR::GoogleVRTlacitkove)},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.tlacitko);
        pondhop::test::NovyBehVR("phone");
        pf::LogCapture log;
        std::unique_ptr<pondhop::test::Scenario> scenario;
        const nlohmann::json udalosti = {
            {{"frame", 40}, {"click", std::string("/Canvas/Uvod Panel/") + p.tlacitko}}};
        pf::InputTimelineLoad casovaOsa =
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", udalosti}}, "uvod.json");
        ASSERT_TRUE(casovaOsa.timeline);
        scenario = std::make_unique<pondhop::test::Scenario>(kContent);
        ASSERT_TRUE(scenario->Boot("Init"));
        VR_System::vr = VR_System::VR::Vypnuto;  // instead of the forced headset mode, see the top
        scenario->Runtime().GetInput().AddSource(*casovaOsa.timeline);

        scenario->Step(30);
        EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "InitVR") << Radky(log);
        EXPECT_TRUE(log.Contains("Init VR poprve"));
        EXPECT_EQ(pf::Prefs().GetInt("InitVR_ZobrazenoJednou", 0), 1);
        EXPECT_EQ(pf::Prefs().GetInt("InitVR_Zobrazeno", 0), 0);

        scenario->StepSeconds(3);
        EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu") << Radky(log);
        EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), p.ulozenyVR);
        EXPECT_EQ(pf::Prefs().GetInt("InitVR_Zobrazeno", 0), 1) << "the introduction is completed";
        EXPECT_EQ(static_cast<int>(VR_System::vr), p.ulozenyVR)
            << "the mode holds after the menu's support check";
        scenario.reset();
    }
    VR_System::vr = VR_System::VR::Vypnuto;
}

}  // namespace
