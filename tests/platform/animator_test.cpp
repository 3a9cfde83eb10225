// Animator controllers: parameters and triggers, transitions, restarts at a
// normalised time, timed events calling bound methods, tracks, bad input.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/render.h"
#include "support/scenario.h"

namespace {

// Receives the controller's animation events.
class StepProbe : public pf::Component {
public:
    static inline std::vector<std::string> calls;
    void Krok(std::string foot) { calls.push_back("Krok:" + foot); }
    void Dopad() { calls.push_back("Dopad"); }
    static void Bind(pf::Methods<StepProbe>& m) {
        m.Add("Krok", &StepProbe::Krok).Add("Dopad", &StepProbe::Dopad);
    }
};

void RegisterOnce() {
    static bool done = [] {
        pf::Types().Register<StepProbe>("StepProbe");
        return true;
    }();
    (void)done;
}

// Idle loops (1 s, a step event at 0.5 s); "Skok" jumps (0.5 s, rising 1 m,
// landing event at the end) and returns by exit time; "Chuze" > 0.1 walks;
// "Pad" from any state falls with a 0.2 s blend. Layer 1 is a face layer.
constexpr const char* kFrog = R"({
  "parameters": [
    {"name": "Skok", "type": "trigger"}, {"name": "Unused", "type": "trigger"},
    {"name": "Pad", "type": "bool"}, {"name": "Chuze", "type": "float", "default": 0},
    {"name": "Sort", "type": "int", "default": 2}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "length": 1, "events": [{"time": 0.5, "method": "Krok", "arg": "L"}]},
       {"name": "Jump", "length": 0.5, "loop": false, "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]],
        "events": [{"time": 0.5, "method": "Dopad"}]},
       {"name": "Walk", "length": 1},
       {"name": "Fall", "length": 1, "visible": [[0, false]]}
     ],
     "transitions": [
       {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Skok"}]},
       {"from": "Jump", "to": "Idle", "exitTime": 1},
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Chuze", "greater": 0.1}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Sort", "equals": 5}]},
       {"from": "any", "to": "Fall", "duration": 0.2, "conditions": [{"parameter": "Pad", "is": true}]}
     ]},
    {"name": "Face", "weight": 0, "states": [{"name": "Blink", "length": 2}, {"name": "Smile", "length": 1}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        StepProbe::calls.clear();
        content.WriteProject({"Init"});
    }
    void TearDown() override { pf::Time::SetTimeScale(1); }

    // Boots a scene with one frog carrying the animator, the probe and a box.
    pf::Animator& Boot(const std::string& controllerJson = kFrog,
                       const std::string& animatorName = "frog.json") {
        content.Write("assets/animators/" + animatorName, controllerJson);
        content.WriteScene("Init", R"([{"name": "Frog", "mesh": {"primitive": "box"}, "components": [
            {"type": "Animator", "settings": {"controller": "asset:assets/animators/)" +
                                       animatorName + R"("}},
            {"type": "StepProbe"}]}])");
        scenario.reset();  // one runtime at a time
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        EXPECT_TRUE(scenario->Boot());
        auto* a = pf::FindObjectOfType<pf::Animator>();
        EXPECT_NE(a, nullptr);
        return *a;
    }
    void Step(int frames = 1) { scenario->Step(frames); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
    pf::Animator& a = Boot();
    a.SetTrigger("Unused");  // no transition reads it
    a.SetTrigger("Skok");
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    EXPECT_FALSE(a.IsTriggerSet("Skok"));
    Step(10);
    EXPECT_TRUE(a.IsTriggerSet("Unused"));

    // Set during the jump, which has no "Skok" transition: kept until back in Idle.
    a.SetTrigger("Skok");
    Step(15);
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    EXPECT_TRUE(a.IsTriggerSet("Skok"));
    Step(15);  // the jump ends (exit time 1), Idle takes the trigger at once
    EXPECT_EQ(a.CurrentStateName(), "Jump");
    EXPECT_FALSE(a.IsTriggerSet("Skok"));

    a.ResetTrigger("Unused");
    EXPECT_FALSE(a.IsTriggerSet("Unused"));
    const auto& w = a.ParameterWrites();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].name, "Unused");
    EXPECT_EQ(w[3].type, pf::ParameterType::Trigger);
    EXPECT_EQ(w[3].value, 0.f);  // the reset
    EXPECT_TRUE(w[3].accepted);
}

TEST_F(AnimatorTest, FloatIntAndBoolConditionsChooseTransitions) {
    pf::Animator& a = Boot();
    EXPECT_EQ(a.GetInt("Sort"), 2);  // the default
    a.SetFloat("Chuze", 0.05f);
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetFloat("Chuze", 0.2f);
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    a.SetInt("Sort", 5);
    a.SetFloat("Chuze", 0.f);
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetBool("Pad", true);
    Step();
    EXPECT_EQ(a.CurrentStateName(), "Fall");
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_FALSE(a.GetGameObject().GetComponent<pf::MeshRenderer>()->Enabled());  // hidden by the track
    Step(13);                                                                     // 0.2 s blend
    EXPECT_FALSE(a.IsInTransition());
    Step(5);  // "any" never re-enters the current state
    EXPECT_LT(a.NormalizedTime(), 0.4f);
    EXPECT_GT(a.NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, RestartPlaysTheCurrentStateAtANormalisedTime) {
    pf::Animator& a = Boot();
    Step(12);
    a.Restart(0, 0.25f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.25f);

    a.Play("Smile", 1, 0.5f);
    EXPECT_EQ(a.CurrentStateName(1), "Smile");
    a.Restart(1, 1.f);  // to the end, as menus do to skip an intro
    EXPECT_FLOAT_EQ(a.NormalizedTime(1), 1.f);

    // Speed scales time; 0 freezes it, and so does a paused game.
    a.speed = 2.f;
    Step(6);
    EXPECT_NEAR(a.NormalizedTime(), 0.45f, 1e-4);
    a.speed = 0.f;
    Step(6);
    EXPECT_NEAR(a.NormalizedTime(), 0.45f, 1e-4);
    a.speed = 1.f;
    pf::Time::SetTimeScale(0.f);
    Step(6);
    EXPECT_NEAR(a.NormalizedTime(), 0.45f, 1e-4);
}

TEST_F(AnimatorTest, TimedEventsCallTheBoundMethodOncePerPass) {
    pf::Animator& a = Boot();
    Step(29);  // 0.483 s
    EXPECT_TRUE(StepProbe::calls.empty());
    Step(2);
    EXPECT_EQ(StepProbe::calls, (std::vector<std::string>{"Krok:L"}));
    Step(60);  // one more loop
    EXPECT_EQ(StepProbe::calls.size(), 2u);

    // A restart exactly at the event's time fires it on the next advance, once.
    a.Restart(0, 0.5f);
    Step(10);
    EXPECT_EQ(StepProbe::calls.size(), 3u);

    // A non-looping state fires its end event once, then holds.
    StepProbe::calls.clear();
    a.Play("Jump");
    Step(40);
    EXPECT_EQ(StepProbe::calls, (std::vector<std::string>{"Dopad"}));
}

TEST_F(AnimatorTest, JumpTrackOffsetsTheTransformAndGivesItBack) {
    pf::Animator& a = Boot();
    pf::Transform& t = a.GetTransform();
    t.SetLocalPosition({3, 0, 0});
    a.SetTrigger("Skok");
    Step(16);  // about half the jump
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 0.05f);
    t.SetLocalPosition(t.LocalPosition() + pf::Vector3{1, 0, 0});  // game code moves the frog meanwhile
    Step(30);                                                      // landed, back in Idle without an offset
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_NEAR(t.LocalPosition().x, 4.f, 1e-5);
    EXPECT_NEAR(t.LocalPosition().y, 0.f, 1e-5);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    pf::Animator& a = Boot();
    pf::LogCapture log;
    a.SetFloat("Rychlost", 1.f);
    a.SetFloat("Rychlost", 2.f);
    EXPECT_EQ(a.GetFloat("Rychlost"), 0.f);
    a.SetInt("Chuze", 3);  // a float parameter
    a.SetInt("Chuze", 4);
    a.Play("Plavani");
    a.Play("Plavani");
    a.SetLayerWeight(7, 1.f);
    a.SetLayerWeight(1, 3.f);
    EXPECT_EQ(log.Count("\"Rychlost\""), 1);
    EXPECT_EQ(log.Count("\"Chuze\""), 1);
    EXPECT_EQ(log.Count("\"Plavani\""), 1);
    EXPECT_EQ(log.Count("no layer 7"), 1);
    EXPECT_EQ(a.GetFloat("Chuze"), 0.f);
    EXPECT_EQ(a.GetLayerWeight(1), 1.f);  // clamped
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    ASSERT_EQ(a.ParameterWrites().size(), 4u);
    EXPECT_FALSE(a.ParameterWrites()[0].accepted);
    EXPECT_FALSE(a.ParameterWrites()[2].accepted);
}

TEST_F(AnimatorTest, EventWithoutAReceiverIsLoggedOnce) {
    const std::string controller = R"({"layers": [{"name": "Base", "states": [
        {"name": "Fly", "length": 0.1, "events": [{"time": 0.05, "method": "Bzuceni"}]}]}]})";
    Boot(controller, "fly.json");
    pf::LogCapture log;
    Step(30);  // five passes
    EXPECT_EQ(log.Count("\"Bzuceni\""), 1);
}

TEST_F(AnimatorTest, BadControllerFilesAreReportedAndPlayNothing) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "length": 0}]}]})", "states[0].length"},
        {R"({"parameters": [{"name": "X", "type": "colour"}]})", "parameters[0].type"},
        {R"({"parameters": [{"name": "X", "type": "trigger"}], "layers": [{"name": "B", "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "Z", "conditions": [{"parameter": "X"}]}]}]})",
         "unknown state \"Z\""},
        {R"({"parameters": [{"name": "X", "type": "float"}], "layers": [{"name": "B", "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X", "equals": 1}]}]}]})",
         "does not apply to a float"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
         "needs conditions or an exitTime"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "visible": [[0.5, true], [0.2, false]]}]}]})",
         "times must increase"},
        {"{not json", "syntax error"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].json);
        pf::LogCapture log;
        pf::Animator& a = Boot(cases[i].json, "bad" + std::to_string(i) + ".json");
        EXPECT_TRUE(log.Contains(cases[i].expected));
        EXPECT_TRUE(log.Contains("bad" + std::to_string(i) + ".json"));
        EXPECT_EQ(a.CurrentStateName(), "");
        EXPECT_EQ(a.LayerCount(), 0);
    }
}

TEST_F(AnimatorTest, ReenablingStartsTheControllerOver) {
    pf::Animator& a = Boot();
    a.SetFloat("Chuze", 0.5f);
    Step();
    ASSERT_EQ(a.CurrentStateName(), "Walk");
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(a.GetFloat("Chuze"), 0.f);
}

}  // namespace
