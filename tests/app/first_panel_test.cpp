// Every scene's first panel resumes time: a scene entered while the game was
// paused (restarting or leaving from the pause panel) does not stay frozen.
// check-scenes holds every panel manager to this; here the scenes outside
// the levels show it at run time. (The tutorial's first panel resumes time
// too, but its first lesson pauses at once until a press: tutorial_test.)

#include <gtest/gtest.h>

#include <string>

#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/scene/scene.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

TEST(FirstPanel, AScenesFirstPanelResumesAPausedGame) {
    pondhop::test::RegisterGameTypesOnce();
    pf::SetDevice(*pf::DeviceProfile::ByName("desktop"));
    for (const char* scena : {"Menu", "Story", "Vse_Splneno", "Benchmark"}) {
        pondhop::test::Scenario s(PONDHOP_CONTENT_DIR);
        ASSERT_TRUE(s.Boot(scena)) << scena;
        pf::Time::SetTimeScale(0.f);  // paused by the scene before
        s.Step(4);                    // the stand-in boot scenes, then the scene again
        ASSERT_EQ(pf::SceneManager::ActiveSceneName(), scena);
        EXPECT_EQ(pf::Time::TimeScale(), 1.f) << scena << " stays frozen";
        const double before = pf::Time::GameTime();
        s.Step(10);
        EXPECT_GT(pf::Time::GameTime(), before) << scena;
    }
}

}  // namespace
