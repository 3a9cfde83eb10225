// Timeline player: timed scene actions fire once per playback in time order,
// on game or real time.

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/render/timeline.h"
#include "support/scenario.h"

namespace {

// Boots a scene holding a marker component and a timeline whose events call the marker by method
// name, then steps frames and compares the recorded marks with the expected order. The marks are
// static, so they can be read without finding the component and they survive a reboot of the
// scene; they must be cleared before each playback that is checked. Settings are built as JSON
// text by small helpers, so a test can list its events out of order on purpose.
class Marker : public pf::Component {
public:
    static inline std::vector<std::string> marks;
    void Mark(std::string what) { marks.push_back(what); }
    static void Bind(pf::Methods<Marker>& m) { m.Add("Mark", &Marker::Mark); }
};

void RegisterOnce() {
    // SetUp runs for every test, while the static initialiser runs once per process and so
    // registers the type a single time.
    static bool done = [] {
        pf::Types().Register<Marker>("Marker");
        return true;
    }();
    (void)done;
}

// The action is inserted as raw JSON, so it must already be a complete object such as Mark
// returns.
std::string Event(float time, const std::string& action) {
    return R"({"time": )" + std::to_string(time) + R"(, "actions": [)" + action + "]}";
}
std::string Mark(const std::string& what) {
    return R"({"target": "@m#Marker", "method": "Mark", "args": [")" + what + R"("]})";
}

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        Marker::marks.clear();
        content.WriteProject({"Init"});
    }
    // A test that changes the global time scale must not leave the next one paused.
    void TearDown() override { pf::Time::SetTimeScale(1); }

    // The returned reference belongs to the booted scene and is valid until the scenario is reset
    // or replaced.
    pf::Timeline& Boot(const std::string& settings) {
        content.WriteScene("Init", R"([{"id": "m", "name": "Marks", "components": [{"type": "Marker"}]},
            {"id": "story", "name": "Story", "components": [{"type": "Timeline", "settings": )" +
                                       settings + "}]}]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        EXPECT_TRUE(scenario->Boot());
        return *pf::Find("Story")->GetComponent<pf::Timeline>();
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

using Marks = std::vector<std::string>;

TEST_F(TimelineTest, EventsFireOnceInTimeOrderAndPlaybackEndsAtTheDuration) {
    pf::Timeline& t =
        Boot(R"({"duration": 1, "events": [)" + Event(0.5f, Mark("b")) + "," + Event(0.1f, Mark("a")) + "," +
             Event(1.f, Mark("c")) + "," + Event(0.5f, Mark("b2")) + "," + Event(2.f, Mark("late")) + "]}");
    EXPECT_FALSE(t.IsPlaying());
    scenario->Step(10);
    EXPECT_TRUE(Marker::marks.empty());  // not played on awake

    t.Play();
    // At 60 frames a second, 7 frames are about 0.117 s.
    scenario->Step(7);  // just past 0.1 s
    EXPECT_EQ(Marker::marks, (Marks{"a"}));
    // This makes 71 frames, about 1.18 s, past the duration of 1 s. The event at exactly 1 s still
    // fires, the one at 2 s does not.
    scenario->Step(64);
    EXPECT_EQ(Marker::marks, (Marks{"a", "b", "b2", "c"}));  // ties keep file order; past the end never fires
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Time(), 1.0);
    scenario->Step(30);
    EXPECT_EQ(Marker::marks.size(), 4u);

    Marker::marks.clear();
    t.Play();  // every event may fire again
    scenario->Step(61);
    EXPECT_EQ(Marker::marks, (Marks{"a", "b", "b2", "c"}));
}

TEST_F(TimelineTest, AnActionStoppingThePlaybackEndsIt) {
    // All three events are due at 0.2 s, well within the 20 frames. The stop comes between two
    // marks, so the rest of the same batch must be dropped, and the time goes back to 0 and not to
    // the duration.
    pf::Timeline& t = Boot(R"({"duration": 3, "playOnAwake": true, "events": [)" + Event(0.2f, Mark("a")) +
                           "," + Event(0.2f, R"({"target": "@story#Timeline", "method": "Stop"})") + "," +
                           Event(0.2f, Mark("after")) + "]}");
    scenario->Step(20);
    EXPECT_EQ(Marker::marks, (Marks{"a"}));
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.Time(), 0.0);
}

TEST_F(TimelineTest, GameClockStandsStillWhilePausedRealClockRuns) {
    for (const char* clock : {"game", "real"}) {
        SCOPED_TRACE(clock);
        Marker::marks.clear();
        pf::Timeline& t = Boot(std::string(R"({"duration": 1, "playOnAwake": true, "clock": ")") + clock +
                               R"(", "events": [)" + Event(0.5f, Mark("half")) + "]}");
        pf::Time::SetTimeScale(0.f);
        // 40 frames are about 0.67 s: past the event at 0.5 s but short of the duration, so both
        // clocks are still playing.
        scenario->Step(40);
        const bool real = std::string(clock) == "real";
        EXPECT_EQ(Marker::marks.size(), real ? 1u : 0u);
        EXPECT_EQ(t.IsPlaying(), true);
        pf::Time::SetTimeScale(1.f);
        // Without this, the next Boot would construct its scenario before the assignment destroyed
        // the old one.
        scenario.reset();
    }
}

}  // namespace
