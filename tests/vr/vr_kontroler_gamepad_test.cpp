// The controller adapter's gamepad triggers: held above 0.9, and the press
// edge reported once per press.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/input_timeline.h"
#include "support/scenario.h"
#include "vr/vr_kontroler.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

// The left trigger goes to 0.95 at frame 3, falls to 0.5 at 6 and rises to 1.0 at 8. The press
// edge is therefore due at 3 and 8, and the held state in frames 3 to 5 and 8 to 10, three and
// three. The right trigger goes to exactly 0.9, on the threshold.
TEST(VRKontrolerGamepad, ATriggerPressIsReportedOnceUntilItFallsBack) {
    NovyBehVR("headset");
    TempContent content;
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "Kontroler", "components": [{"type": "VR_Kontroler"}]}])");
    auto load = pf::InputTimeline::FromJson(pf::Json::parse(R"({"format": "pondhop-input/1", "events": [
        {"frame": 3, "gamepadAxis": "lefttrigger", "value": 0.95},
        {"frame": 6, "gamepadAxis": "lefttrigger", "value": 0.5},
        {"frame": 8, "gamepadAxis": "lefttrigger", "value": 1.0},
        {"frame": 8, "gamepadAxis": "righttrigger", "value": 0.9}]})"),
                                            "spoust.json");
    ASSERT_TRUE(load.timeline);
    Scenario scenario(content.Dir());
    ASSERT_TRUE(scenario.Boot("Init"));
    scenario.Runtime().GetInput().AddSource(*load.timeline);
    std::vector<int> dolu;
    std::vector<int> drzeno;
    // Counted from 1 so that snimek matches the timeline's frame numbers.
    for (int snimek = 1; snimek <= 10; ++snimek) {
        scenario.Step();
        const VR_Kontroler& k = *VR_Kontroler::instance;
        if (k.GamepadPrimaryIndexDolu()) {
            dolu.push_back(snimek);
        }
        if (VR_Kontroler::GamepadPrimaryIndex()) {
            drzeno.push_back(snimek);
        }
        EXPECT_FALSE(k.GamepadSecondaryIndexDolu()) << "0.9 itself is not above the threshold";
    }
    // Fatal, as dolu is indexed further down and needs both entries.
    ASSERT_EQ(dolu.size(), 2u);
    EXPECT_EQ(drzeno.size(), 3u + 3u);
    EXPECT_EQ(dolu[1] - dolu[0], 5) << "pressed at frames 3 and 8";
    // The source is detached while both the scenario and the timeline still exist.
    scenario.Runtime().GetInput().RemoveSource(*load.timeline);
}

}  // namespace
}  // namespace pondhop::test
