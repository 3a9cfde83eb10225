// Routine waits: game time against real time, the one-frame minimum, frame
// ends, conditions, nested routines and ownership.

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "support/scenario.h"

namespace {

// Records events stamped with the frame count, such as "begin@0", so one comparison checks both
// their order and the frame they fell in.
struct Host : pf::Component {
    std::vector<std::string> events;
    void Note(std::string e) {
        events.push_back(std::move(e) + "@" + std::to_string(pf::Time::FrameCount()));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.WriteProject({"Init"});
        content.WriteScene("Init", R"([{"name": "Host"}])");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
        // Added after Boot and before any Step, so the frame count is still 0 when a test starts
        // its first routine.
        host = &pf::Find("Host")->AddComponent<Host>();
    }
    // The time scale is global; without this a test that pauses the game would leave it paused for
    // the next one.
    void TearDown() override { pf::Time::SetTimeScale(1); }
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
    Host* host = nullptr;
};

// Notes once before the wait and once after it, which makes the part run inside StartRoutine
// visible.
pf::Routine WaitGame(Host* h, float s) {
    h->Note("begin");
    co_await pf::WaitSeconds{s};
    h->Note("game");
}

pf::Routine WaitReal(Host* h, float s) {
    co_await pf::WaitRealSeconds{s};
    h->Note("real");
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
    host->StartRoutine(WaitGame(host, 1));
    EXPECT_EQ(host->events, (std::vector<std::string>{"begin@0"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillYieldsOneFrame) {
    scenario->Step();
    host->StartRoutine(WaitGame(host, 0));
    EXPECT_EQ(host->events.size(), 1u);
    scenario->Step();
    // Started in frame 1, where "begin" is noted; even a wait of 0 holds the routine until frame
    // 2.
    EXPECT_EQ(host->events.back(), "game@2");
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedRealTimeWaitsDoNot) {
    pf::Time::SetTimeScale(0);
    host->StartRoutine(WaitGame(host, 0.5f));
    host->StartRoutine(WaitReal(host, 0.5f));
    scenario->StepSeconds(1);
    // The two events are "begin" and "real": a second of steps outlasts the half-second real wait,
    // while game time has not moved.
    EXPECT_EQ(host->events.size(), 2u);
    // rfind with position 0 tests for a prefix, leaving the frame stamp out of the comparison.
    EXPECT_EQ(host->events.back().rfind("real", 0), 0u);
    pf::Time::SetTimeScale(1);
    scenario->StepSeconds(0.6);
    ASSERT_EQ(host->events.size(), 3u);
    EXPECT_EQ(host->events.back().rfind("game", 0), 0u);
}

pf::Routine FrameEnds(Host* h, int n) {
    for (int i = 0; i < n; ++i) {
        co_await pf::EndOfFrame{};
        h->Note("end");
    }
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeInTheSameFrameThenOncePerFrame) {
    scenario->Step();
    host->StartRoutine(FrameEnds(host, 3));  // started outside the frame: first end is frame 2's
    scenario->Step(3);
    EXPECT_EQ(host->events, (std::vector<std::string>{"end@2", "end@3", "end@4"}));
}

TEST_F(RoutineTest, ConditionAlreadyTrueResumesInTheNextFrame) {
    bool flag = true;
    // The pointers are parameters, not captures: a coroutine copies its parameters into its own
    // frame but reaches captures through the lambda object.
    auto routine = [](Host* h, bool* f) -> pf::Routine {
        co_await pf::WaitUntil{[f] { return *f; }};
        h->Note("until");
    };
    host->StartRoutine(routine(host, &flag));
    EXPECT_TRUE(host->events.empty());
    scenario->Step();
    EXPECT_EQ(host->events, (std::vector<std::string>{"until@1"}));
}

pf::Routine Child(Host* h) {
    co_await pf::NextFrame{};
    co_await pf::NextFrame{};
    h->Note("child");
}

pf::Routine Parent(Host* h) {
    // The child runs to its first wait inside StartRoutine; the parent then waits on the returned
    // handle.
    co_await h->StartRoutine(Child(h));
    h->Note("parent");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
    host->StartRoutine(Parent(host));
    scenario->Step(4);
    ASSERT_EQ(host->events.size(), 2u);
    EXPECT_EQ(host->events[0], "child@2");
    // Only the order is fixed here, not the frame in which the parent resumes.
    EXPECT_EQ(host->events[1].rfind("parent", 0), 0u);
}

// Has no end of its own, so a counter that stands still shows that something else ended it.
pf::Routine Forever(Host* h, int* ticks) {
    for (;;) {
        co_await pf::NextFrame{};
        ++*ticks;
        (void)h;
    }
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationDestructionAndStop) {
    int ticks = 0;
    pf::RoutineHandle handle = host->StartRoutine(Forever(host, &ticks));
    scenario->Step(2);
    EXPECT_EQ(ticks, 2);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(handle.Running());
    scenario->Step(2);
    EXPECT_EQ(ticks, 2);

    host->GetGameObject().SetActive(true);
    handle = host->StartRoutine(Forever(host, &ticks));
    host->StopRoutine(handle);
    host->StopRoutine(handle);  // stopping twice is a no-op
    scenario->Step();
    // Still 2 although the object is active again: the first routine was ended, not paused, and
    // the second was stopped before its first tick.
    EXPECT_EQ(ticks, 2);

    handle = host->StartRoutine(Forever(host, &ticks));
    pf::Destroy(&host->GetGameObject());
    scenario->Step();
    EXPECT_FALSE(handle.Running());
}

pf::Routine StopsItself(Host* h) {
    co_await pf::NextFrame{};
    // A coroutine can be destroyed only while suspended, so a stop from within cannot take hold
    // before the next co_await.
    h->StopAllRoutines();
    h->Note("after-stop");  // runs to the next wait, then the routine ends
    co_await pf::NextFrame{};
    h->Note("never");
}

TEST_F(RoutineTest, AStopFromInsideEndsAtTheNextWait) {
    host->StartRoutine(StopsItself(host));
    // Three frames would be enough for "never" to show up if the routine were resumed.
    scenario->Step(3);
    EXPECT_EQ(host->events, (std::vector<std::string>{"after-stop@1"}));
}

}  // namespace
