// The scripted movers: back and forth, once, spinning, pause time, local
// space, the second version's numbering and per-axis spin, and facing the
// direction of travel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/time.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vehicles/animace_transform.h"
#include "vehicles/animace_transform_v2.h"
#include "vehicles/orientace_transform.h"

namespace {

using pondhop::AnimaceTransform;
using pondhop::TypPosunu;

// Boots a level holding a single mover described by a settings string, then compares its transform
// after a stretch of stepped time. The mover is placed while the level boots, so a start position
// can be checked before any step. Time scale is global, so TearDown restores it for the tests that
// follow.
class AnimaceTest : public ::testing::Test {
protected:
    void SetUp() override { pondhop::test::RegisterGameTypesOnce(); }
    void TearDown() override { pf::Time::SetTimeScale(1.f); }
    // One mover "M" (below a parent at (10, 0, 0) when `rodic`), with these settings.
    void Spust(const std::string& typ, const std::string& nastaveni, bool rodic = false) {
        // The settings go in as raw JSON members without outer braces, and here the last one must
        // not end with a comma.
        const std::string m =
            R"({"name": "M", "components": [{"type": ")" + typ + R"(", "settings": {)" + nastaveni + "}}]}";
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.WriteScene(
            "Level",
            rodic ? R"([{"name": "P", "transform": {"position": [10, 0, 0]}, "children": [)" + m + "]}]"
                  : "[" + m + "]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
    }
    // Finds the object anew on each call, under its parent when there is one, so the tests need
    // not know which layout was booted.
    pf::Transform& Tr() { return pf::Find(pf::Find("P") ? "P/M" : "M")->GetTransform(); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

// Ends with a comma, so at least one more setting has to follow. A rate of 0.5 covers the path in
// 2 s, which over 10 units makes 5 units a second; the distances expected below rest on that.
constexpr const char* kAB =
    R"("poziceA": [0, 0, 0], "poziceB": [10, 0, 0], "prubehPozice": "linear01", "rychlostPosunu": 0.5,)";

TEST_F(AnimaceTest, PingPongWithOffsetHalfStartsMidwayAndFirstMovesTowardB) {
    Spust("AnimaceTransform", std::string(kAB) + R"("typPosunu": "PingPong", "offsetPosunu": 0.5)");
    EXPECT_NEAR(Tr().Position().x, 5.f, 1e-4f) << "placed at creation";
    scenario->StepSeconds(0.5);
    EXPECT_NEAR(Tr().Position().x, 7.5f, 0.1f);
    scenario->StepSeconds(1.0);  // reached B, on its way back
    EXPECT_NEAR(Tr().Position().x, 7.5f, 0.1f);
}

TEST_F(AnimaceTest, OnceStopsExactlyAtB) {
    Spust("AnimaceTransform", std::string(kAB) + R"("typPosunu": "Jednou")");
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(Tr().Position().x, 5.f, 0.1f);
    // Makes 4 s in total, twice the travel time. The mover must rest on B itself, so position and
    // weight are compared far more tightly than during the motion.
    scenario->StepSeconds(3.0);
    EXPECT_FLOAT_EQ(Tr().Position().x, 10.f);
    EXPECT_FLOAT_EQ(pf::Find("M")->GetComponent<AnimaceTransform>()->vaha, 1.f);
}

// Switching the movement off leaves the spin running: 90 degrees in the first second, none while
// paused, then 45 more in half a second of real time once `animujPriPauze` is set.
TEST_F(AnimaceTest, OffStillSpinsAndPauseTimeMovesOnlyWhenAsked) {
    Spust("AnimaceTransform", R"("typPosunu": "Vypnuto", "rotY": true, "rychlostOtaceni": 90)");
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(Tr().EulerAngles().y, 90.f, 0.5f);
    EXPECT_EQ(Tr().Position().x, 0.f);
    pf::Time::SetTimeScale(0.f);
    scenario->StepSeconds(0.5);
    EXPECT_NEAR(Tr().EulerAngles().y, 90.f, 0.5f) << "paused";
    pf::Find("M")->GetComponent<AnimaceTransform>()->animujPriPauze = true;
    scenario->StepSeconds(0.5);
    EXPECT_NEAR(Tr().EulerAngles().y, 135.f, 0.5f) << "unscaled time";
}

// Offset 0.2 of 10 units is local x = 2, and the parent at 10 makes that world x = 12. In 0.4 s at
// 5 units a second the mover gains 2 more and reaches 14.
TEST_F(AnimaceTest, ALocalMoverStartsAtItsLocalPoint) {
    Spust("AnimaceTransform",
          std::string(kAB) + R"("typPosunu": "PingPong", "typProstoru": "Local", "offsetPosunu": 0.2)", true);
    EXPECT_NEAR(Tr().LocalPosition().x, 2.f, 1e-4f);
    EXPECT_NEAR(Tr().Position().x, 12.f, 1e-4f);
    scenario->StepSeconds(0.4);
    EXPECT_NEAR(Tr().Position().x, 14.f, 0.1f);
}

// At rate 1 the path takes 1 s, so after 2 s a back-and-forth mover would be at A again; resting
// on B at y = 4 tells the two modes apart. The spin of 45 degrees a second reaches 90 in the same
// time.
TEST_F(AnimaceTest, TheSecondVersionNumbersOnceAsOneAndSpinsPerAxis) {
    Spust("AnimaceTransform_V2", R"("pozice": {"aktivni": true, "posun": 1, "A": [0, 0, 0], "B": [0, 4, 0],
                                     "prubeh": "linear01", "rychlost": 1},
                                    "rotace": {"aktivni": true, "rotace": [0, 0, 45]})");
    scenario->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Tr().Position().y, 4.f) << "posun 1 = Jednou";
    EXPECT_NEAR(Tr().EulerAngles().z, 90.f, 0.5f);
}

TEST_F(AnimaceTest, OrientationFacesTheTravelAndKeepsItsTurnWhileStill) {
    Spust("OrientaceTransform", R"("rychlostLerpu": 60)");
    for (int i = 0; i < 30; ++i) {
        // Moved before the step, so that during the frame the component finds a position different
        // from the last one and can take its direction from the difference.
        Tr().SetPosition(Tr().Position() + pf::Vector3{0.1f, 0, 0});
        scenario->Step();
    }
    EXPECT_NEAR(Tr().Forward().x, 1.f, 1e-3f) << "forward turned toward +x travel";
    // With no movement there is no direction to face, and the turn must be kept rather than fall
    // back to a default.
    scenario->Step(30);
    EXPECT_NEAR(Tr().Forward().x, 1.f, 1e-3f) << "standing still keeps the rotation";
}

}  // namespace
