// The frog_walk fixture level played frame by frame with its scripted
// input: the lane, the gap, the double jump onto the wall, the fly and the goal.

#include <gtest/gtest.h>

#include <string>

#include "core/engine.h"
#include "frog/platform_ovladani.h"
#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace {

TEST(FrogWalkFixture, TheScriptedRunCrossesTheGapClimbsTheWallEatsTheFlyAndEnds) {
    pondhop::test::RegisterGameTypesOnce();
    pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/frog_walk";
    pf::LogCapture log;
    pondhop::test::Scenario s(fixture);
    ASSERT_TRUE(s.Boot("Level_Skoky"));
    auto load = pf::InputTimeline::Load(fixture + "/input.json");
    ASSERT_TRUE(load.timeline);
    s.Runtime().GetInput().AddSource(*load.timeline);

    bool zaMezerou = false;    // stood on the second platform
    bool naStene = false;      // stood on top of the wall
    bool dvojitySkok = false;  // the double jump was spent
    float nejnizsi = 1.f;      // lowest height of the frog's centre
    for (int frame = 0; frame < 480 && !(pondhop::Engine::instance && pondhop::Engine::instance->KonecHry());
         ++frame) {
        s.Step();
        const pondhop::PlatformOvladani& zabka = *pondhop::PlatformOvladani::instance;
        const pf::Vector3 p = zabka.VratTransform().Position();
        EXPECT_NEAR(p.z, 0.f, 1e-4f) << "on the lane, frame " << frame;
        nejnizsi = std::min(nejnizsi, p.y);
        zaMezerou = zaMezerou || (zabka.naZemi && p.x > 8.5f && p.x < 14.f && std::fabs(p.y - 0.5f) < 0.05f);
        naStene = naStene || (zabka.naZemi && p.x > 14.f && std::fabs(p.y - 4.f) < 0.05f);
        dvojitySkok =
            dvojitySkok || (zabka.dvojitySkok.aktivni && !zabka.dvojitySkok.muzuDvojitySkok && p.y > 2.5f);
    }
    EXPECT_TRUE(zaMezerou);
    EXPECT_TRUE(naStene);
    EXPECT_TRUE(dvojitySkok);
    EXPECT_GT(nejnizsi, 0.45f) << "never fell into the gap";
    ASSERT_TRUE(pondhop::Engine::instance);
    EXPECT_TRUE(pondhop::Engine::instance->KonecHry());
    EXPECT_EQ(pondhop::Engine::instance->PocetMuch(), 0) << "the one fly was eaten";
    EXPECT_FALSE(log.Contains("Potrebujes mouchu"));
    pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
}

}  // namespace
