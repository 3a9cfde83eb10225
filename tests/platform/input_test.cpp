/*
 * Feeds scripted JSON events into an input system and checks what the static Input queries answer
 * frame by frame. Timeline and Map turn JSON literals into a source and a set of bindings, and Rig
 * joins them and makes its system the current one. Input's functions read that one shared current
 * system, so only one rig should live at a time, and a frame has to run before its events can be
 * seen. Other tests hand bad documents to the timeline and map parsers and compare the error texts
 * they return, or check key names directly.
 */
#include "platform/input/input.h"

#include "platform/core/log.h"
#include "platform/input/input_map.h"
#include "platform/input/input_timeline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace pf {
namespace {

using json = nlohmann::json;

constexpr float kFrameTime = 0.1f;  // seconds of unscaled time per test frame

// Wraps a bare event list in the document header the parser requires, so tests write only events.
// The nested braces follow nlohmann's rule: a list made up entirely of [string, value] pairs
// becomes an object, and other lists become arrays.
InputTimeline Timeline(const json& events) {
    InputTimelineLoad load =
        InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", events}}, "input.json");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty error list.
    EXPECT_TRUE(load.errors.empty()) << load.errors.front();
    return std::move(*load.timeline);
}

// Parses bindings written in a test. A parse failure is recorded as a test failure and the caller
// goes on with an empty map, so the optional is not dereferenced without a value.
InputMap Map(const json& input) {
    std::vector<std::string> errors;
    std::optional<InputMap> map = InputMap::FromJson(input, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return map.value_or(InputMap{});
}

// One input system fed by one timeline, installed as current while it lives.
class Rig {
public:
    // Builds the timeline and system, then connects them. The default device is a headset, which
    // starts with a connected controller and no mouse or gyro; tests that need other hardware pass
    // their own profile.
    explicit Rig(const json& events, InputMap map = DefaultInputMap(),
                 const DeviceProfile& device = *DeviceProfile::ByName("headset"))
        : timeline(Timeline(events)), system(std::move(map), device) {
        system.AddSource(timeline);
        // From here on the static Input functions answer from this rig. A second rig created while
        // this one lives would take that place.
        InputSystem::SetCurrent(&system);
    }
    // The destructor body runs before the members are destroyed, so Input stops pointing at this
    // system while it still exists.
    ~Rig() { InputSystem::SetCurrent(nullptr); }

    // Time advances before the frame begins, so with the default step the first frame sees 0.1 s,
    // not 0. The system receives the frame's number, the accumulated time and the step, and the
    // counter moves on afterwards.
    void Frame(float dt = kFrameTime) {
        realTime += dt;
        system.BeginFrame(frame++, realTime, dt);
    }
    // Runs frames up to and including lastFrame. On a new rig RunTo(2) runs frames 0, 1 and 2 and
    // leaves the counter at 3; if that frame has already run, it does nothing.
    void RunTo(int lastFrame) {
        while (frame <= lastFrame) {
            Frame();
        }
    }

    // Number of the next frame to run, one ahead of the frame whose state Input currently shows.
    int frame = 0;
    // Sum of the steps so far. Because 0.1f is not exact, the sum drifts slightly; time events in
    // these tests sit mid-step, such as 1.05 between 1.0 and 1.1, so the drift cannot move them to
    // another frame.
    double realTime = 0.0;
    // Member order matters: the log is built before the timeline and the system, so it is present
    // while they are constructed, and it is destroyed after them.
    LogCapture log;
    InputTimeline timeline;
    InputSystem system;
};

// The three answers about one control in one frame. The defaulted comparison lets whole recordings
// be checked with a single EXPECT_EQ.
struct Edges {
    bool held, down, up;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// Prints a recording compactly for failure messages. A press reads as "HD- " on its frame and "--U
// " on the next, with "--- " for idle frames.
std::string Describe(const std::vector<Edges>& frames) {
    std::string out;
    for (const Edges& e : frames) {
        out += std::string(e.held ? "H" : "-") + (e.down ? "D" : "-") + (e.up ? "U" : "-") + " ";
    }
    return out;
}

Edges KeyEdges(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

Edges ButtonEdges(const char* name) {
    return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)};
}

Edges MouseEdges(int button) {
    return {Input::GetMouseButton(button), Input::GetMouseButtonDown(button),
            Input::GetMouseButtonUp(button)};
}

// Controller buttons are looked up by name in their own set, apart from the mapped buttons that
// ButtonEdges reads and from the headset's own buttons.
Edges ControllerEdges(const char* name) {
    return {Input::ControllerButton(name), Input::ControllerButtonDown(name),
            Input::ControllerButtonUp(name)};
}

// Runs different input routes through the same check: the down edge shows in one frame, the up
// edge in one later frame, and held covers the frames from the first up to, but not including, the
// second.
TEST(InputEdges, DownAndUpLastExactlyOneFrame) {
    struct Case {
        const char* what;
        json events;
        // Called after each frame to read the control under test. It takes no rig because the
        // Input functions find the current system themselves.
        std::function<Edges()> probe;
        int downFrame;
        // First frame in which the control is no longer held, so it is also the frame of the up
        // edge.
        int upFrame;
    };
    // A press stands for a down on its own frame and a release on the following one, here frames
    // 10 and 11, without a second event.
    const json pressSpace = {{{"frame", 10}, {"key", "space"}, {"press", true}}};
    // clang-format off
    const Case cases[] = {
        {"key press", pressSpace, [] { return KeyEdges(KeyCode::Space); }, 10, 11},
        {"key held and released",
         {{{"frame", 10}, {"key", "g"}, {"down", true}}, {{"frame", 13}, {"key", "g"}, {"down", false}}},
         [] { return KeyEdges(KeyCode::G); }, 10, 13},
        {"button through its key", pressSpace, [] { return ButtonEdges("Jump"); }, 10, 11},
        {"button through a gamepad button", {{{"frame", 10}, {"gamepadButton", "b"}, {"press", true}}},
         [] { return ButtonEdges("Cancel"); }, 10, 11},
        {"gamepad button as joystick key", {{{"frame", 10}, {"gamepadButton", "a"}, {"press", true}}},
         [] { return KeyEdges(KeyCode::JoystickButton0); }, 10, 11},
        {"scripted button",
         {{{"frame", 10}, {"button", "GravityChange"}, {"down", true}},
          {{"frame", 12}, {"button", "GravityChange"}, {"down", false}}},
         [] { return ButtonEdges("GravityChange"); }, 10, 12},
        {"mouse button", {{{"frame", 10}, {"mouseButton", 1}, {"press", true}}},
         [] { return MouseEdges(1); }, 10, 11},
        {"controller button", {{{"frame", 10}, {"controller", "Trigger"}, {"press", true}}},
         [] { return ControllerEdges("Trigger"); }, 10, 11},
        // Frame n runs at real time (n + 1) * 0.1 s.
        {"controller button by time",
         {{{"time", 1.05}, {"controller", "Back"}, {"down", true}},
          {{"time", 1.25}, {"controller", "Back"}, {"down", false}}},
         [] { return ControllerEdges("Back"); }, 10, 12},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new rig per case restarts frame numbers and time at zero and keeps held controls from
        // leaking into the next case.
        Rig rig(c.events);
        std::vector<Edges> seen;
        std::vector<Edges> expected;
        // Sixteen frames leave idle ones on both sides of the latest release, frame 13, so an edge
        // that came early or repeated would also show.
        for (int frame = 0; frame < 16; ++frame) {
            rig.Frame();
            seen.push_back(c.probe());
            // Half-open range: with down at 10 and up at 13, the control is held in frames 10, 11
            // and 12.
            bool held = frame >= c.downFrame && frame < c.upFrame;
            expected.push_back({held, frame == c.downFrame, frame == c.upFrame});
        }
        EXPECT_EQ(seen, expected) << c.what << "\n  seen     " << Describe(seen) << "\n  expected "
                                  << Describe(expected);
    }
}

// Key x goes down in frame 2 and stays down to the end, yet only frame 2 reports it. The mouse
// press in frame 4 counts as a key too, and is reported even though x is still held.
TEST(InputEdges, AnyKeyDownOnlyOnTheFrameAKeyGoesDown) {
    Rig rig(
        {{{"frame", 2}, {"key", "x"}, {"down", true}}, {{"frame", 4}, {"mouseButton", 0}, {"press", true}}});
    std::vector<bool> seen;
    for (int frame = 0; frame < 6; ++frame) {
        rig.Frame();
        seen.push_back(Input::AnyKeyDown());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, true, false}));
}

// The release that belongs to the press in frame 1 is due in frame 2 and must not linger. The
// plain down in frame 4 has no release of its own, so the key stays held through frame 7.
TEST(InputEdges, APressReleasesOnlyItsOwnFrame) {
    Rig rig({{{"frame", 1}, {"key", "a"}, {"press", true}}, {{"frame", 4}, {"key", "a"}, {"down", true}}});
    std::vector<bool> held;
    for (int frame = 0; frame < 8; ++frame) {
        rig.Frame();
        held.push_back(Input::GetKey(KeyCode::A));
    }
    EXPECT_EQ(held, (std::vector<bool>{false, true, false, false, true, true, true, true}));
}

TEST(InputEdges, EdgesDoNotNeedTimeToPass) {
    // A paused game (time scale 0) still passes real time, but even frames of no time keep edges.
    Rig rig(json::array({{{"frame", 1}, {"key", "return"}, {"press", true}}}));
    // Frame 0 is idle. The event is tied to frame 1, so it applies there although the clock stays
    // at 0, and the release follows in frame 2. The return key reaches "Submit" through the
    // default map.
    rig.Frame(0.0f);
    rig.Frame(0.0f);
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    rig.Frame(0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
}

// One keyboard axis with easy numbers: at 0.1 s a frame, sensitivity 4 moves it 0.4 per frame and
// the default gravity 2 brings it back 0.2 per frame.
json SmoothAxisMap(bool snap, float gravity = 2) {
    return {{"axes",
             {{{"name", "Horizontal"},
               {"positive", {"d"}},
               {"negative", {"a"}},
               {"gravity", gravity},
               {"sensitivity", 4},
               {"snap", snap}}}}};
}

// Continues from wherever the rig stands and reads the axis after each frame, so element i belongs
// to the i-th frame run here.
std::vector<float> AxisOverFrames(Rig& rig, int frames, const char* axis = "Horizontal") {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
        rig.Frame();
        values.push_back(Input::GetAxis(axis));
    }
    return values;
}

// Compares element by element with a small tolerance, because smoothed values add up rounded float
// steps.
void ExpectNear(const std::vector<float>& seen, const std::vector<float>& expected, const char* what) {
    // Stops before the loop when the lengths differ, since expected[i] could otherwise run past
    // its end. The assertion leaves only this helper; the calling test continues.
    ASSERT_EQ(seen.size(), expected.size()) << what;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << what << " at frame " << i;
    }
}

// Held in frames 0 to 3, the value climbs 0.4 and 0.8, then stops at 1 instead of 1.2. After the
// release in frame 4 it falls by 0.2 a frame and rests at 0 in frame 8, while the raw value
// switches at once.
TEST(InputAxes, KeysMoveAtSensitivityAndReturnAtGravity) {
    // 4 units/s toward the pressed side and 2 back, 0.1 s a frame.
    Rig rig({{{"frame", 0}, {"key", "d"}, {"down", true}}, {{"frame", 4}, {"key", "d"}, {"down", false}}},
            Map(SmoothAxisMap(false)));
    std::vector<float> raw;
    std::vector<float> smoothed;
    for (int i = 0; i < 10; ++i) {
        rig.Frame();
        smoothed.push_back(Input::GetAxis("Horizontal"));
        raw.push_back(Input::GetAxisRaw("Horizontal"));
    }
    ExpectNear(smoothed, {0.4f, 0.8f, 1.0f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f}, "smoothed");
    EXPECT_EQ(raw, (std::vector<float>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(InputAxes, OppositeDirectionReturnsThroughZeroOrSnaps) {
    // The direction changes within frame 1, so no frame sees both keys up. Each block below
    // destroys its rig before the next is built, because a rig's destructor clears the current
    // system.
    json events = {{{"frame", 0}, {"key", "d"}, {"down", true}},
                   {{"frame", 1}, {"key", "d"}, {"down", false}},
                   {{"frame", 1}, {"key", "a"}, {"down", true}}};
    {
        // From 0.4 at gravity 2: 0.2 s to reach 0, so the first 0.1 s ends at 0.2 and the next
        // frame just reaches 0; then on at sensitivity 4.
        Rig rig(events, Map(SmoothAxisMap(false)));
        ExpectNear(AxisOverFrames(rig, 5), {0.4f, 0.2f, 0.0f, -0.4f, -0.8f}, "no snap");
    }
    {
        // From 0.4 at gravity 5: 0 after 0.08 s, the remaining 0.02 s at sensitivity 4.
        Rig rig(events, Map(SmoothAxisMap(false, 5)));
        ExpectNear(AxisOverFrames(rig, 4), {0.4f, -0.08f, -0.48f, -0.88f},
                   "no snap, crossing within a frame");
    }
    {
        // With snap the value drops to 0 as soon as the opposite key takes over, then moves a full
        // step in the same frame: 0.4 becomes 0 - 0.4 = -0.4. The last step stops at -1 rather
        // than -1.2.
        Rig rig(events, Map(SmoothAxisMap(true)));
        ExpectNear(AxisOverFrames(rig, 4), {0.4f, -0.4f, -0.8f, -1.0f}, "snap");
    }
}

// The step handed to BeginFrame sets the movement: 0.05 s at 4 units/s gives 0.2. A step of zero
// leaves the value where it is, even with the key still held.
TEST(InputAxes, SmoothingUsesTheUnscaledDeltaGiven) {
    Rig rig({{{"frame", 0}, {"key", "d"}, {"down", true}}}, Map(SmoothAxisMap(false)));
    rig.Frame(0.05f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.2f, 1e-6f);
    rig.Frame(0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.2f, 1e-6f);
    rig.Frame(-1.0f);  // a clock step back does not move the axis backwards
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.2f, 1e-6f);
}

// Right goes down in frame 0, left joins it in frame 1, and right is released in frame 2. Exact
// comparison is deliberate: raw key values are whole units, with no smoothing or rounding in them,
// and invert only changes the sign.
TEST(InputAxes, RawKeyAxisIsExactlyUnitAndBothKeysCancel) {
    json map = {{"axes",
                 {{{"name", "Horizontal"}, {"positive", {"right"}}, {"negative", {"left"}}},
                  {{"name", "Flipped"}, {"positive", {"right"}}, {"negative", {"left"}}, {"invert", true}}}}};
    Rig rig({{{"frame", 0}, {"key", "right"}, {"down", true}},
             {{"frame", 1}, {"key", "left"}, {"down", true}},
             {{"frame", 2}, {"key", "right"}, {"down", false}}},
            Map(map));
    rig.Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Flipped"), -1.0f);
    rig.Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    rig.Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Flipped"), 1.0f);
}

TEST(InputAxes, StickDeadZoneRescalesAndIsNotSmoothed) {
    struct Case {
        float stick;
        float expected;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.2f, 0.0f},   {-0.2f, 0.0f},
                          {0.6f, 0.5f}, {-0.6f, -0.5f}, {1.0f, 1.0f}};
    json map = {{"axes", {{{"name", "Vertical"}, {"gamepadAxis", "lefty"}, {"dead", 0.2}}}}};
    for (const Case& c : cases) {
        Rig rig({{{"frame", 0}, {"gamepadAxis", "lefty"}, {"value", c.stick}}}, Map(map));
        rig.Frame();
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.expected, 1e-6f) << "stick " << c.stick;
        // One frame has run, so a smoothed axis would still be on its way; equality with the raw
        // value shows that a stick skips smoothing.
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected, 1e-6f) << "stick " << c.stick;
    }
}

// The winner is chosen separately for the smoothed and the raw query, so the two can point in
// opposite directions within one frame. The stick entry sets dead to 0 so that its -0.5 arrives
// unscaled.
TEST(InputAxes, EntriesWithOneNameCombineByLargestMagnitude) {
    json map = {{"axes",
                 {{{"name", "Horizontal"}, {"positive", {"d"}}, {"negative", {"a"}}},
                  {{"name", "Horizontal"}, {"gamepadAxis", "leftx"}, {"dead", 0.0}}}}};
    Rig rig({{{"frame", 0}, {"key", "d"}, {"down", true}},
             {{"frame", 0}, {"gamepadAxis", "leftx"}, {"value", -0.5}}},
            Map(map));
    rig.Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-6f);  // the stick beats the keys' 0.3
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);         // the key's 1 beats the stick
}

// A scripted value holds until the next event for that axis. The smoothed value moves 0.3 a frame
// toward it and stops on it: from 1 toward 0.5 it reads 0.7, then 0.5 instead of 0.4, and from
// there 0.2 and 0 once the target is 0.
TEST(InputAxes, ScriptedAxisSetsTheRawValueAndIsFollowedSmoothed) {
    Rig rig({{{"frame", 1}, {"axis", "Horizontal"}, {"value", 1.0}},
             {{"frame", 5}, {"axis", "Horizontal"}, {"value", 0.5}},
             {{"frame", 7}, {"axis", "Horizontal"}, {"value", 0}}});
    std::vector<float> raw;
    std::vector<float> smoothed;
    for (int i = 0; i < 9; ++i) {
        rig.Frame();
        raw.push_back(Input::GetAxisRaw("Horizontal"));
        smoothed.push_back(Input::GetAxis("Horizontal"));
    }
    // Default "Horizontal": sensitivity 3, gravity 3 units/s.
    ExpectNear(raw, {0, 1, 1, 1, 1, 0.5f, 0.5f, 0, 0}, "raw");
    ExpectNear(smoothed, {0, 0.3f, 0.6f, 0.9f, 1, 0.7f, 0.5f, 0.2f, 0}, "smoothed");
}

// Frame 0 only places the pointer. Frame 1 moves it by (30, -10) pixels, which the default
// sensitivity of 0.1 turns into 3 and -1.
TEST(InputAxes, MouseAxesAreMovementTimesSensitivity) {
    Rig rig({{{"frame", 0}, {"mouse", {100, 100}}},
             {{"frame", 1}, {"mouse", {130, 90}}},
             {{"frame", 3}, {"axis", "Mouse X"}, {"value", 2.5}}});
    rig.Frame();
    rig.Frame();
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);  // 30 px * 0.1
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-5f);
    EXPECT_EQ(Input::MousePosition(), (Vector2{130, 90}));
    rig.Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // no movement this frame
    // Runs frames 3 and 4. Frame 4 has no event, so the read after it shows that a scripted value
    // persists, whereas real movement counted only in its own frame.
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 2.5f);  // a scripted mouse axis holds, unbounded
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 2.5f);
}

TEST(InputAxes, UnknownNamesReadNeutralAndLogOncePerName) {
    // The spelling "Horizonal" is needed: it matches no axis in the default map. The timeline
    // still loads, because its parser is not given the map, and the mismatch is logged when the
    // events run. json::array makes it explicit that the single event sits in a list.
    Rig rig(json::array({{{"frame", 0}, {"axis", "Horizonal"}, {"value", 1}}}));
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(Input::GetAxis("Foo"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Foo"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Horizontal"));  // an axis is not a button
    EXPECT_FALSE(Input::GetButtonDown("Horizontal"));
    // GetAxis and GetAxisRaw both asked for "Foo" but share one report for the name. The same
    // holds for the two button queries below.
    EXPECT_EQ(rig.log.Count("Input: unknown axis \"Foo\""), 1);
    EXPECT_EQ(rig.log.Count("Input: unknown button \"Horizontal\""), 1);
    EXPECT_EQ(rig.log.Count("Input: unknown scripted axis \"Horizonal\""), 1);
}

// Follows three fingers through their phases. A finger without an event reads Stationary, and
// Ended or Canceled is reported for one frame before the touch disappears.
TEST(InputTouches, PhasesFollowTheFrames) {
    Rig rig({{{"frame", 1}, {"touch", 0}, {"phase", "began"}, {"position", {100, 200}}},
             {{"frame", 3}, {"touch", 0}, {"phase", "moved"}, {"position", {110, 195}}},
             {{"frame", 5}, {"touch", 0}, {"phase", "ended"}},
             {{"frame", 7}, {"touch", 4}, {"phase", "began"}, {"position", {5, 5}}},
             {{"frame", 7}, {"touch", 4}, {"phase", "ended"}},
             {{"frame", 9}, {"touch", 2}, {"phase", "began"}, {"position", {1, 1}}},
             {{"frame", 10}, {"touch", 2}, {"phase", "canceled"}}});
    struct Expect {
        int count;
        int fingerId;
        TouchPhase phase;
        // Movement since the previous frame: going from (100, 200) to (110, 195) gives (10, -5),
        // and a touch that has just begun has none.
        Vector2 delta;
    };
    // One row per frame, with the row index as frame number. In rows with count 0 the other fields
    // are placeholders and are not compared.
    const Expect expected[] = {
        {0, 0, {}, {}},
        {1, 0, TouchPhase::Began, {}},
        {1, 0, TouchPhase::Stationary, {}},
        {1, 0, TouchPhase::Moved, {10, -5}},
        {1, 0, TouchPhase::Stationary, {}},
        {1, 0, TouchPhase::Ended, {}},
        {0, 0, {}, {}},
        {1, 4, TouchPhase::Began, {}},  // began and lifted within one frame: Began first
        {1, 4, TouchPhase::Ended, {}},
        {1, 2, TouchPhase::Began, {}},
        {1, 2, TouchPhase::Canceled, {}},
        {0, 0, {}, {}},
    };
    for (int frame = 0; frame < static_cast<int>(std::size(expected)); ++frame) {
        rig.Frame();
        const Expect& e = expected[frame];
        ASSERT_EQ(Input::TouchCount(), e.count) << "frame " << frame;
        // Skipping is necessary, not just convenient: GetTouch(0) without a touch logs an
        // out-of-range line, which would break the empty-log check at the end.
        if (e.count == 0) {
            continue;
        }
        Touch touch = Input::GetTouch(0);
        EXPECT_EQ(touch.fingerId, e.fingerId) << "frame " << frame;
        EXPECT_EQ(touch.phase, e.phase) << "frame " << frame;
        EXPECT_EQ(touch.deltaPosition, e.delta) << "frame " << frame;
    }
    EXPECT_TRUE(rig.log.Lines().empty());
}

// A move for a finger that is not down is valid JSON, so the timeline loads; the order of touch
// events is checked while playing. The event is dropped, and the warning names its source and
// index.
TEST(InputTouches, OutOfOrderTouchEventsWarnAndOutOfRangeReadsNeutral) {
    Rig rig(json::array({{{"frame", 0}, {"touch", 3}, {"phase", "moved"}, {"position", {1, 1}}}}));
    rig.Frame();
    EXPECT_TRUE(rig.log.Contains("input.json: events[0]: touch 3 is not down; event ignored"));
    EXPECT_EQ(Input::TouchCount(), 0);
    // This read has to come before the next check, since it produces the log line looked for
    // there. A finger id of -1 marks the neutral touch.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_TRUE(rig.log.Contains("Input: touch index 0 out of range"));
}

// Frame 0 sets up the pose, pointer, clicks and sensors, and frame 1 takes some of them away: null
// lifts the finger from the touchpad and removes the pointer ray, and false disconnects the
// controller.
TEST(InputController, StateFromTheTimeline) {
    Rig rig({{{"frame", 0}, {"controllerRotation", {0, 30, 0}}},
             {{"frame", 0}, {"controllerTouch", {0.5, -0.25}}},
             {{"frame", 0}, {"pointer", "/Canvas/Play Button"}},
             {{"frame", 0}, {"pointerRay", {{"origin", {0, 1.5, 0}}, {"direction", {0, 0, 2}}}}},
             {{"frame", 0}, {"click", "/Canvas/Menu Panel/Play Button"}},
             {{"frame", 0}, {"click", "/Canvas/Menu Panel/Back"}},
             {{"frame", 0}, {"joysticks", {"Pad 1", ""}}},
             {{"frame", 0}, {"gyro", {0, 0, 0, 2}}},
             {{"frame", 0}, {"acceleration", {0, -1, 0}}},
             {{"frame", 1}, {"controllerTouch", nullptr}},
             {{"frame", 1}, {"pointerRay", nullptr}},
             {{"frame", 1}, {"controllerConnected", false}}});
    // Read before any frame has run, so the connection comes from the device profile and not from
    // an event.
    EXPECT_TRUE(rig.system.Raw().controller.connected);  // a headset ships with its controller
    rig.Frame();
    Quaternion expected = Quaternion::Euler(0, 30, 0);
    EXPECT_NEAR(Quaternion::Angle(Input::ControllerRotation(), expected), 0.0f, 1e-3f);
    EXPECT_TRUE(Input::ControllerTouchpadTouched());
    EXPECT_EQ(Input::ControllerTouchpad(), (Vector2{0.5f, -0.25f}));
    EXPECT_EQ(Input::PointerTarget(), "/Canvas/Play Button");
    // Asserts rather than expects, because the next lines dereference the optional.
    ASSERT_TRUE(Input::PointerRay());
    EXPECT_EQ(Input::PointerRay()->origin, (Vector3{0, 1.5f, 0}));
    // The scripted direction (0, 0, 2) comes back with length 1.
    EXPECT_EQ(Input::PointerRay()->direction, (Vector3{0, 0, 1}));
    EXPECT_EQ(Input::JoystickNames(), (std::vector<std::string>{"Pad 1", ""}));
    // The scripted quaternion has length 2 and only a w part, so it must read as no rotation. Only
    // a zero length is refused, as the parse error cases show.
    EXPECT_NEAR(Quaternion::Angle(Input::GyroAttitude(), Quaternion::Identity), 0.0f, 1e-3f);
    EXPECT_EQ(Input::Acceleration(), (Vector3{0, -1, 0}));

    rig.Frame();
    EXPECT_FALSE(Input::ControllerTouchpadTouched());
    EXPECT_FALSE(Input::PointerRay());
    EXPECT_FALSE(Input::ControllerConnected());
    // The clicks were scripted in frame 0 and are collected after frame 1: they wait in event
    // order until taken. Taking them empties the queue, so the second call returns nothing.
    EXPECT_EQ(Input::TakeUiClicks(),
              (std::vector<std::string>{"/Canvas/Menu Panel/Play Button", "/Canvas/Menu Panel/Back"}));
    EXPECT_TRUE(Input::TakeUiClicks().empty());
}

TEST(InputSystemTest, CapabilitiesStartFromTheDevice) {
    struct Case {
        const char* device;
        bool mouse, gyro, controller;
    };
    for (const Case& c : {Case{"headset", false, false, true}, Case{"phone", false, true, false},
                          Case{"desktop", true, false, false}}) {
        InputSystem system(DefaultInputMap(), *DeviceProfile::ByName(c.device));
        // Installed by hand instead of through Rig, whose destructor clears the current system and
        // would hide whether InputSystem does so on its own.
        InputSystem::SetCurrent(&system);
        system.BeginFrame(0, 0.0, 0.0f);
        EXPECT_EQ(Input::MousePresent(), c.mouse) << c.device;
        EXPECT_EQ(Input::GyroSupported(), c.gyro) << c.device;
        EXPECT_EQ(Input::ControllerConnected(), c.controller) << c.device;
    }
    EXPECT_EQ(InputSystem::Current(), nullptr);  // a destroyed system uninstalls itself
}

// Code may query input while no system is current, so each return type needs a harmless answer: 0,
// false, an empty list or the identity rotation.
TEST(InputSystemTest, NothingInstalledReadsNeutral) {
    LogCapture log;
    // Cleared explicitly so the result does not depend on which tests ran earlier.
    InputSystem::SetCurrent(nullptr);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::JoystickNames().empty());
    EXPECT_EQ(Input::ControllerRotation(), Quaternion::Identity);
}

// The frame 2 event is listed second but applies first. The two Horizontal events of frame 3 keep
// their file order, so -0.5 replaces 0.25. The Vertical time event is listed before the frame
// event yet applies after it, leaving 1.
TEST(InputTimelineTest, EventsApplyInFrameOrderThenFileOrder) {
    Rig rig({{{"frame", 3}, {"axis", "Horizontal"}, {"value", 0.25}},
             {{"frame", 2}, {"axis", "Horizontal"}, {"value", 1}},
             {{"frame", 3}, {"axis", "Horizontal"}, {"value", -0.5}},
             {{"time", 0.35}, {"axis", "Vertical"}, {"value", 1}},
             {{"frame", 3}, {"axis", "Vertical"}, {"value", -1}}});
    rig.RunTo(2);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    rig.Frame();  // frame 3 at 0.4 s: the frame events first, then the time event
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

// Each case holds one faulty event and the complete message expected for it, covering the path to
// the field, the accepted values and, where it helps, the value found.
TEST(InputTimelineTest, ParseErrorsNameFileEventAndField) {
    struct Case {
        json event;
        std::string error;
    };
    // The mouse button 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a valid button,
    // so the range has to be checked before the number is narrowed.
    const Case cases[] = {
        {{{"frame", 1}, {"touch", 0}, {"phase", "begn"}, {"position", {1, 2}}},
         "input.json: events[1].phase: unknown phase \"begn\" (began, moved, ended or canceled)"},
        {{{"frame", 1}, {"time", 0.5}, {"key", "a"}, {"press", true}},
         "input.json: events[1]: has both \"frame\" and \"time\""},
        {{{"key", "a"}, {"press", true}}, "input.json: events[1]: needs \"frame\" or \"time\""},
        {{{"frame", -1}, {"key", "a"}, {"press", true}},
         "input.json: events[1].frame: expected an integer >= 0, got -1"},
        {{{"frame", 1}},
         "input.json: events[1]: no event kind (one of key, button, gamepadButton, mouseButton, "
         "controller, axis, gamepadAxis, mouse, touch, controllerTouch, controllerRotation, "
         "controllerConnected, pointer, pointerRay, click, joysticks, gyro, acceleration, deviceOrientation, "
         "arTracking, arPlane, headset, mousePresent)"},
        {{{"frame", 1}, {"key", "spce"}, {"press", true}}, "input.json: events[1].key: unknown key \"spce\""},
        {{{"frame", 1}, {"key", "a"}, {"touch", 0}, {"phase", "began"}},
         "input.json: events[1]: more than one event kind: \"key\", \"touch\""},
        {{{"frame", 1}, {"key", "a"}, {"press", true}, {"value", 1}},
         "input.json: events[1].value: unknown field"},
        {{{"frame", 1}, {"key", "a"}}, "input.json: events[1]: needs \"down\" or \"press\""},
        {{{"frame", 1}, {"key", "a"}, {"press", false}},
         "input.json: events[1].press: expected true, got false"},
        {{{"frame", 1}, {"mouseButton", 4294967297LL}, {"press", true}},
         "input.json: events[1].mouseButton: expected 0, 1 or 2, got 4294967297"},
        {{{"frame", 1}, {"touch", 0}, {"phase", "began"}},
         "input.json: events[1].position: missing (required for began and moved)"},
        {{{"frame", 1}, {"axis", "Horizontal"}}, "input.json: events[1].value: missing"},
        {{{"frame", 1}, {"gamepadAxis", "leftx"}, {"value", 2}},
         "input.json: events[1].value: expected a number in -1..1, got 2"},
        {{{"frame", 1}, {"gyro", {0, 0, 0, 0}}}, "input.json: events[1].gyro: quaternion has zero length"},
        {{{"frame", 1}, {"controllerRotation", {0, 30}}},
         "input.json: events[1].controllerRotation: expected [x, y, z] Euler degrees or [x, y, z, w], got "
         "[0,30]"},
        {{{"frame", 1}, {"click", ""}}, "input.json: events[1].click: expected a non-empty name, got \"\""},
        {{{"frame", 1}, {"deviceOrientation", "sideways"}},
         "input.json: events[1].deviceOrientation: expected one of unknown, portrait, portraitUpsideDown, "
         "landscapeLeft, landscapeRight, faceUp, faceDown, got \"sideways\""},
        {{{"frame", 1}, {"arTracking", 1}},
         "input.json: events[1].arTracking: expected true or false, got 1"},
        {{{"frame", 1}, {"arPlane", "low"}},
         "input.json: events[1].arPlane: expected a height in metres, got \"low\""},
    };
    for (const Case& c : cases) {
        // A valid event comes first so that the faulty one sits at index 1; a parser that reported
        // index 0 regardless would fail here.
        json document = {{"format", "pondhop-input/1"},
                         {"events", {{{"frame", 0}, {"key", "a"}, {"press", true}}, c.event}}};
        InputTimelineLoad load = InputTimeline::FromJson(document, "input.json");
        EXPECT_FALSE(load.timeline) << c.error;  // one bad event rejects the whole file
        // Comparing the whole list also shows that one mistake produces one message, with no
        // follow-up errors.
        EXPECT_EQ(load.errors, std::vector<std::string>{c.error});
    }
}

// Uses the phone profile. Frame 0 has no events and shows the device's starting state; frames 1
// and 2 then change orientation and AR tracking.
TEST(InputDevice, OrientationGyroSensorFrameAndArTrackingFromTheTimeline) {
    Rig rig({{{"frame", 1}, {"deviceOrientation", "portrait"}},
             {{"frame", 1}, {"gyro", {0, 30, 0}}},
             {{"frame", 1}, {"arTracking", true}},
             {{"frame", 1}, {"arPlane", -0.5}},
             {{"frame", 2}, {"deviceOrientation", "faceUp"}},
             {{"frame", 2}, {"arTracking", false}}},
            DefaultInputMap(), *DeviceProfile::ByName("phone"));
    rig.Frame();
    EXPECT_EQ(Input::GetDeviceOrientation(),
              DeviceOrientation::LandscapeLeft);  // a phone starts held landscape
    rig.Frame();
    EXPECT_EQ(Input::GetDeviceOrientation(), DeviceOrientation::Portrait);
    // The sensor's frame is right-handed: mirrored back it is the scripted turn.
    const Quaternion g = Input::GyroAttitude();
    // Negating z and w converts from the sensor's frame to the engine's. Up to overall sign the
    // sensor reads (0, 0.259, 0, -0.966) for the 30 degree turn about y, which taken unconverted
    // would be a turn of 30 degrees the other way.
    EXPECT_NEAR(Quaternion::Angle(Quaternion{g.x, g.y, -g.z, -g.w}, Quaternion::Euler(0, 30, 0)), 0.f, 1e-3f);
    // AR tracking and the plane height are checked in the system's raw state rather than through
    // an Input query.
    EXPECT_TRUE(rig.system.Raw().arTracking);
    EXPECT_FLOAT_EQ(rig.system.Raw().arPlaneHeight, -0.5f);
    rig.Frame();
    EXPECT_EQ(Input::GetDeviceOrientation(), DeviceOrientation::FaceUp);
    EXPECT_FALSE(rig.system.Raw().arTracking);
}

// "Back" is pressed in frame 1 and so comes up in frame 2. "One" goes down in frame 1, is merely
// held in frame 2 and comes up in frame 3.
TEST(InputDevice, HeadsetTouchpadButtonsHaveEdges) {
    Rig rig({{{"frame", 1}, {"headset", "Back"}, {"press", true}},
             {{"frame", 1}, {"headset", "One"}, {"down", true}},
             {{"frame", 3}, {"headset", "One"}, {"down", false}}});
    rig.Frame();
    EXPECT_FALSE(Input::HeadsetButton("One"));
    rig.Frame();
    EXPECT_TRUE(Input::HeadsetButtonDown("Back") && Input::HeadsetButtonDown("One") &&
                Input::HeadsetButton("One"));
    EXPECT_FALSE(Input::ControllerButtonDown("Back")) << "the hand controller is another device";
    rig.Frame();
    EXPECT_TRUE(Input::HeadsetButtonUp("Back"));
    EXPECT_FALSE(Input::HeadsetButtonDown("One"));
    rig.Frame();
    EXPECT_TRUE(Input::HeadsetButtonUp("One"));
    EXPECT_FALSE(Input::HeadsetButton("One"));
}

// Parsing does not stop at the first problem. The misspelt "event" alone causes two messages, one
// for the unknown field and one for the absent "events". The list is compared in order, so
// reordering the checks in the parser would fail this test.
TEST(InputTimelineTest, DocumentErrorsAreCollected) {
    json document = {{"format", "pondhop-input/2"}, {"event", json::array()}};
    InputTimelineLoad load = InputTimeline::FromJson(document, "run.json");
    EXPECT_EQ(load.errors, (std::vector<std::string>{
                               "run.json: event: unknown field",
                               "run.json: format: expected \"pondhop-input/1\", got \"pondhop-input/2\"",
                               "run.json: events: expected an array"}));
}

TEST(InputTimelineTest, LoadReportsUnreadableFilesAndLogs) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("input_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string broken = (dir / "broken.json").string();
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Load opens the file. The good file below is written the same way.
    std::ofstream(broken) << "{\"format\": ";
    std::string good = (dir / "good.json").string();
    std::ofstream(good)
        << R"({"format": "pondhop-input/1", "events": [{"frame": 0, "key": "a", "down": true}]})";

    LogCapture log;
    InputTimelineLoad missing = InputTimeline::Load((dir / "missing.json").string());
    EXPECT_EQ(missing.errors, std::vector<std::string>{"input error: " + (dir / "missing.json").string() +
                                                       ": cannot be read"});
    InputTimelineLoad invalid = InputTimeline::Load(broken);
    ASSERT_EQ(invalid.errors.size(), 1u);
    EXPECT_EQ(invalid.errors[0].rfind("input error: " + broken + ":1:12: syntax error", 0), 0u)
        << invalid.errors[0];
    // Counted before the good file is loaded: the two failed loads have logged one line each.
    EXPECT_EQ(log.Lines().size(), 2u);
    InputTimelineLoad loaded = InputTimeline::Load(good);
    EXPECT_TRUE(loaded.timeline);
    EXPECT_TRUE(loaded.errors.empty());
    std::filesystem::remove_all(dir);
}

// Each binding mistake must make FromJson return no map and add exactly one message naming the
// path to the field.
TEST(InputMapTest, ParseErrorsNameFieldAndValue) {
    struct Case {
        json input;
        std::string error;
    };
    // Some mistakes sit at later positions, such as axes[2] and gamepadButtons[1], to show that
    // indices are counted. A dead zone of 1 is refused because rescaling divides by 1 - dead. The
    // "buttons" value with a single pair of braces less is an object by nlohmann's list rule,
    // hence the expected-array message.
    const Case cases[] = {
        {{{"axes",
           {{{"name", "A"}, {"mouse", "x"}},
            {{"name", "B"}, {"mouse", "y"}},
            {{"name", "C"}, {"positive", {"spce"}}}}}},
         "input.axes[2].positive[0]: unknown key \"spce\""},
        {{{"axes", {{{"name", "H"}, {"gamepadAxis", "lx"}}}}},
         "input.axes[0].gamepadAxis: unknown gamepad axis \"lx\""},
        {{{"axes", {{{"name", "H"}, {"mouse", "z"}}}}}, "input.axes[0].mouse: unknown mouse axis \"z\""},
        {{{"axes", {{{"name", "H"}, {"positive", {"d"}}, {"gravity", 0}}}}},
         "input.axes[0].gravity: expected a number > 0, got 0"},
        {{{"axes", {{{"name", "H"}, {"gamepadAxis", "leftx"}, {"dead", 1}}}}},
         "input.axes[0].dead: expected a number in [0, 1), got 1"},
        {{{"axes", {{{"name", "H"}, {"positive", {"d"}}, {"snap", "yes"}}}}},
         "input.axes[0].snap: expected true or false, got \"yes\""},
        {{{"axes", {{{"name", "H"}, {"positive", {"d"}}, {"mouse", "x"}}}}},
         "input.axes[0].mouse: a mouse axis takes no keys or gamepad axis"},
        {{{"axes", {{{"name", "H"}}}}}, "input.axes[0]: needs positive, negative, gamepadAxis or mouse"},
        {{{"axes", {{{"positive", {"d"}}}}}}, "input.axes[0].name: missing"},
        {{{"axes", {{{"name", "H"}, {"positive", {"d"}}, {"sensitivty", 2}}}}},
         "input.axes[0].sensitivty: unknown field"},
        {{{"buttons", {{{"name", "Jump"}, {"gamepadButtons", {"a", "z"}}}}}},
         "input.buttons[0].gamepadButtons[1]: unknown gamepad button \"z\""},
        {{{"buttons", {{{"name", "Jump"}}}}}, "input.buttons[0]: needs keys or gamepadButtons"},
        {{{"buttons", {{"name", "Jump"}}}}, "input.buttons: expected an array, got {\"name\":\"Jump\"}"},
        {{{"axis", json::array()}}, "input.axis: unknown field"},
    };
    for (const Case& c : cases) {
        // A new list per case, since FromJson appends to the list it is given.
        std::vector<std::string> errors;
        EXPECT_FALSE(InputMap::FromJson(c.input, errors)) << c.error;
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
}

// Checks that the built-in bindings go through the same parser as custom ones, that the expected
// names exist, and that a few physical controls reach the right names.
TEST(InputMapTest, DefaultMapHasTheGamesNamesAndParsesCleanly) {
    std::vector<std::string> errors;
    std::optional<InputMap> map = InputMap::FromJson(DefaultInputMapJson(), errors);
    ASSERT_TRUE(map) << errors.front();
    for (const char* axis :
         {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "VerticalIngameMenu", "HorizontalIngameMenu"}) {
        EXPECT_TRUE(map->HasAxis(axis)) << axis;
    }
    for (const char* button : {"Jump", "GravityChange", "Submit", "Cancel"}) {
        EXPECT_TRUE(map->HasButton(button)) << button;
    }

    // The bindings the levels rely on.
    Rig rig({{{"frame", 0}, {"key", "w"}, {"down", true}},
             {{"frame", 0}, {"gamepadAxis", "dpadx"}, {"value", -1}},
             {{"frame", 0}, {"gamepadButton", "x"}, {"press", true}}});
    // One frame is enough for all three inputs. The w key drives both "Vertical" and
    // "VerticalIngameMenu", and the menu axis is already at its full value where a smoothed one
    // would still be climbing.
    rig.Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("VerticalIngameMenu"), 1.0f);
    EXPECT_EQ(Input::GetAxis("VerticalIngameMenu"), 1.0f);  // menus jump
    EXPECT_EQ(Input::GetAxisRaw("HorizontalIngameMenu"), -1.0f);
    EXPECT_TRUE(Input::GetButtonDown("GravityChange"));
}

// Names must be unique as well as reversible: if two keys shared a name, the lookup could return
// only one of them and the other would fail the loop.
TEST(KeyCodeTest, NamesRoundTripAndMatchTheirKeys) {
    // The cast relies on key codes running from 0 to kKeyCodeCount - 1 without gaps.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_EQ(KeyCodeName(KeyCode::A), "a");
    EXPECT_EQ(KeyCodeName(KeyCode::Alpha0), "0");
    EXPECT_EQ(KeyCodeName(KeyCode::LeftArrow), "left");
    EXPECT_EQ(KeyCodeName(KeyCode::Space), "space");
    EXPECT_EQ(KeyCodeName(KeyCode::Escape), "escape");
    EXPECT_EQ(KeyCodeName(KeyCode::F12), "f12");
    EXPECT_EQ(KeyCodeName(KeyCode::JoystickButton0), "joystick button 0");
    EXPECT_EQ(KeyCodeName(KeyCode::JoystickButton19), "joystick button 19");
    // Lookup is case-sensitive: the key is called "space", so "Space" finds nothing.
    EXPECT_EQ(KeyCodeFromName("Space"), std::nullopt);
    // Gamepad buttons have their own names but map onto joystick key codes. The name "a" therefore
    // means JoystickButton0 here and the letter key in KeyCodeFromName.
    EXPECT_EQ(GamepadButtonFromName("a"), KeyCode::JoystickButton0);
    EXPECT_EQ(GamepadButtonFromName("rightstick"), KeyCode::JoystickButton9);
}

}  // namespace
}  // namespace pf
