// The input recorder: what live devices do to the raw input, recorded as a
// timeline, replays to the same raw input and the same derived input on
// every frame, for every kind of device; and the saved file loads back.

#include "platform/input/input_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/input/input_map.h"
#include "platform/input/input_timeline.h"

namespace pf {
namespace {

// Both runs use the same fixed step, since derived values such as a smoothed axis may depend on
// elapsed time and would otherwise differ for the same raw input.
constexpr float kStep = 1.f / 60.f;

// A live device: on each listed frame it changes the raw input as a device driver would.
class Scripted final : public InputSource {
public:
    // Keyed by frame number, counted from 1 as in `Play`. A frame without an entry leaves the raw
    // input alone, so a key set on frame 2 stays held until a later entry resets it.
    std::map<int, std::function<void(RawInput&)>> changes;
    void Poll(RawInput& raw, int frame, double) override {
        if (auto it = changes.find(frame); it != changes.end()) {
            it->second(raw);
        }
    }
};

// What one frame reads, raw and derived, written out so two runs compare as text.
std::string Snapshot(const InputSystem& system) {
    // Raw values come from the system passed in, but the `Input` calls further down take no
    // system. The caller must therefore have made this one current, as `Play` does, or the text
    // would mix two sources.
    const RawInput& r = system.Raw();
    std::string s = r.keys.to_string() + " axes";
    for (float a : r.gamepadAxes) {
        s += " " + std::to_string(a);
    }
    for (const auto& [name, v] : r.scriptedAxes) {
        s += " " + name + "=" + std::to_string(v);
    }
    for (const std::string& b : r.scriptedButtons) {
        s += " +" + b;
    }
    s += " mouse " + std::to_string(r.mousePresent) + " " + std::to_string(r.mousePosition.x) + "," +
         std::to_string(r.mousePosition.y) + " d " + std::to_string(r.mouseDelta.x) + "," +
         std::to_string(r.mouseDelta.y) + " b " + std::to_string(r.mouseButtons[0]) +
         std::to_string(r.mouseButtons[1]) + std::to_string(r.mouseButtons[2]);
    // Touches are read through `Input` and not from the raw list, so the phase worked out for each
    // finger is compared too, not only its position.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        s += " touch " + std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.phase)) + " " +
             std::to_string(t.position.x) + "," + std::to_string(t.position.y);
    }
    for (const std::string& j : r.joystickNames) {
        s += " pad[" + j + "]";
    }
    const Quaternion g = r.gyroAttitude;
    // Numbers are written with six decimals, which sets how fine the comparison is: a smaller
    // difference between the two runs goes unnoticed.
    s += " gyro " + std::to_string(g.x) + std::to_string(g.y) + std::to_string(g.z) + std::to_string(g.w);
    s += " held " + std::string(DeviceOrientationName(r.deviceOrientation)) + " ar " +
         std::to_string(r.arTracking) + std::to_string(r.arPlaneHeight) + " acc " +
         std::to_string(r.acceleration.x) + std::to_string(r.acceleration.y) +
         std::to_string(r.acceleration.z);
    const RawController& c = r.controller;
    s += " controller " + std::to_string(c.connected);
    for (const std::string& b : c.buttons) {
        s += " +" + b;
    }
    s += " pad " + std::to_string(c.touchpadTouched) + " " + std::to_string(c.touchpad.x) +
         std::to_string(c.touchpad.y) + " rot " + std::to_string(c.rotation.x) +
         std::to_string(c.rotation.y) + std::to_string(c.rotation.z) + std::to_string(c.rotation.w) +
         " at [" + c.pointerTarget + "]";
    // The ray is optional, and only its forward component is written, enough to tell a present ray
    // from a missing one.
    if (c.pointerRay) {
        s += " ray " + std::to_string(c.pointerRay->direction.z);
    }
    for (const std::string& b : r.headsetButtons) {
        s += " headset+" + b;
    }
    for (const std::string& click : r.uiClicks) {
        s += " click " + click;
    }
    // These three are derived: two last for the frame of a press, and the axis may build up over
    // several frames. They would differ if the replay delivered a change a frame early or late.
    s += " jump " + std::to_string(Input::GetButtonDown("Jump")) + " h " +
         std::to_string(Input::GetAxis("Horizontal")) + " trigger " +
         std::to_string(Input::ControllerButtonDown("Trigger"));
    return s;
}

// Runs `frames` frames of one system with `source`, returning each frame's snapshot.
std::vector<std::string> Play(InputSystem& system, InputSource& source, int frames, InputRecorder* recorder) {
    // The live source goes in first and the recorder after it, so the recorder can see what the
    // device changed in the same frame. The recorder is an input source as well, which is how it
    // gets a call on every frame.
    system.AddSource(source);
    if (recorder) {
        system.AddSource(*recorder);
    }
    // The static `Input` calls in the snapshot read the current system, so it must be set before
    // the first frame.
    InputSystem::SetCurrent(&system);
    std::vector<std::string> shots;
    double realTime = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        // Time is advanced before the frame begins, so frame 1 runs at one step and not at zero,
        // and frame 40 at about 0.667 seconds.
        realTime += kStep;
        system.BeginFrame(frame, realTime, kStep);
        shots.push_back(Snapshot(system));
        // Clicks are taken after the snapshot, so a click shows in the text of the frame it
        // arrived on; taking them earlier could hide it.
        Input::TakeUiClicks();
    }
    // Cleared before returning, so that no pointer to the system remains once the test that owns
    // it has ended.
    InputSystem::SetCurrent(nullptr);
    return shots;
}

// One test case: a readable name, the device profile both systems start from, and the changes the
// live device makes, by frame.
struct Device {
    const char* name;
    const char* profile;
    std::map<int, std::function<void(RawInput&)>> changes;
};

class RecordAndReplay : public ::testing::TestWithParam<Device> {};

TEST_P(RecordAndReplay, TheRecordedTimelineGivesEveryFrameTheSameInput) {
    const Device& d = GetParam();
    const DeviceProfile profile = *DeviceProfile::ByName(d.profile);
    Scripted live;
    live.changes = d.changes;
    // The recorded and the replayed system get the same input map and profile, so any difference
    // between their snapshots comes from the timeline.
    InputSystem recorded(DefaultInputMap(), profile);
    InputRecorder recorder(recorded.Raw());
    // The latest change in the table is on frame 30. The frames after it check that held state
    // stays the same when no more events arrive.
    const int frames = 40;
    const std::vector<std::string> expected = Play(recorded, live, frames, &recorder);
    EXPECT_GT(recorder.EventCount(), 0u);
    // The recorder counts the frames that were played, not the frame of the last event: the
    // desktop case has its last change on frame 20 and still reports 40.
    EXPECT_EQ(recorder.Frames(), frames);

    // The recording goes through its JSON form instead of being handed over in memory, so the
    // reader of the timeline is tested together with its writer.
    InputTimelineLoad load = InputTimeline::FromJson(recorder.Timeline("a test"), "recorded.json");
    // The text after the check is evaluated only when it fails, so taking the first error from an
    // empty list cannot happen.
    ASSERT_TRUE(load.errors.empty()) << load.errors.front() << "\n" << recorder.Timeline("").dump(1);
    InputSystem replayed(DefaultInputMap(), profile);
    // The loaded timeline takes the place of the live device, and no recorder is attached this
    // time.
    const std::vector<std::string> got = Play(replayed, *load.timeline, frames, nullptr);
    for (int f = 0; f < frames; ++f) {
        // Index f holds frame f + 1, because `Play` starts counting at 1 while the vector starts
        // at 0.
        EXPECT_EQ(got[static_cast<size_t>(f)], expected[static_cast<size_t>(f)])
            << d.name << ", frame " << f + 1;
    }
}

// Each device is a script of changes to one lasting raw state, so an entry lists only what differs
// from before. The numbers are frames, and some changes are a single frame apart to catch events
// that land on the wrong frame.
INSTANTIATE_TEST_SUITE_P(
    Devices, RecordAndReplay,
    ::testing::Values(
        Device{"keys and mouse",
               "desktop",
               {{2, [](RawInput& r) { r.keys.set(static_cast<size_t>(KeyCode::RightArrow)); }},
                {5, [](RawInput& r) { r.keys.set(static_cast<size_t>(KeyCode::Space)); }},
                {6,
                 [](RawInput& r) {
                     // Space went down on frame 5 and comes up here, so the press lasts one frame
                     // and its "Jump" edge must appear on exactly that frame in both runs.
                     r.keys.reset(static_cast<size_t>(KeyCode::Space));
                     r.mousePosition = {640.5f, 360.25f};
                     r.mouseDelta = {640.5f, 360.25f};
                 }},
                {8, [](RawInput& r) { r.mouseButtons[0] = true; }},
                {9, [](RawInput& r) { r.mouseButtons[0] = false; }},
                {20, [](RawInput& r) { r.keys.reset(static_cast<size_t>(KeyCode::RightArrow)); }}}},
        Device{"game controller",
               "tv",
               {{1, [](RawInput& r) { r.joystickNames = {"Pad 1"}; }},
                {3, [](RawInput& r) { r.gamepadAxes[static_cast<size_t>(GamepadAxis::LeftX)] = 0.731f; }},
                {4, [](RawInput& r) { r.keys.set(static_cast<size_t>(KeyCode::JoystickButton0)); }},
                {5, [](RawInput& r) { r.keys.reset(static_cast<size_t>(KeyCode::JoystickButton0)); }},
                {12, [](RawInput& r) { r.gamepadAxes[static_cast<size_t>(GamepadAxis::LeftX)] = 0.f; }},
                {30, [](RawInput& r) { r.joystickNames = {""}; }}}},
        Device{"touch screen and sensors",
               "phone",
               {{2,
                 [](RawInput& r) {
                     r.touches.push_back({0, {100, 200}, RawTouch::State::Down});
                 }},
                {3,
                 [](RawInput& r) {
                     // Only the position changes. The finger stays down, so this has to be
                     // recorded as a move and not as a second touch.
                     r.touches[0].position = {120, 210};
                 }},
                {4,
                 [](RawInput& r) {
                     r.touches.push_back({1, {900, 300}, RawTouch::State::Down});
                     r.gyroAttitude = Quaternion::Euler(10, 20, 5);
                 }},
                {6, [](RawInput& r) { r.touches[0].state = RawTouch::State::Lifted; }},
                {7,
                 [](RawInput& r) {
                     // Finger 0 was marked lifted on frame 6 and has left the list by now, so
                     // index 0 means finger 1. Entries shift when a touch ends, which is why a
                     // touch is known by its id and not by its place.
                     r.touches[0].state = RawTouch::State::Canceled;             // finger 1, now first
                     r.touches.push_back({2, {5, 5}, RawTouch::State::Lifted});  // a tap within one frame
                     r.deviceOrientation = DeviceOrientation::Portrait;
                     r.acceleration = {0.f, -1.f, 0.25f};
                 }},
                {9,
                 [](RawInput& r) {
                     // Id 0 was lifted on frame 6. Using it again must begin a new touch and not
                     // continue the old one.
                     r.touches.push_back({0, {50, 60}, RawTouch::State::Down});  // the first id again
                     r.arTracking = true;
                     r.arPlaneHeight = -1.25f;
                 }},
                {10, [](RawInput& r) { r.uiClicks.push_back("/Canvas/Panel/Button"); }}}},
        Device{"headset and its hand controller",
               "headset",
               {{2, [](RawInput& r) { r.controller.rotation = Quaternion::Euler(-12.3f, 45.6f, 0.f); }},
                {3, [](RawInput& r) { r.controller.buttons.insert("Trigger"); }},
                {4,
                 [](RawInput& r) {
                     r.controller.buttons.erase("Trigger");
                     r.controller.touchpadTouched = true;
                     r.controller.touchpad = {-1.f, 0.f};
                 }},
                {8,
                 [](RawInput& r) {
                     r.controller.touchpad = {0.f, 1.f};
                 }},
                {9,
                 [](RawInput& r) {
                     // Touch state and position are reset together, so the replay has to carry
                     // both: a released pad that kept the old (0, 1) would give a different
                     // snapshot.
                     r.controller.touchpadTouched = false;  // lifted as the window lifts it
                     r.controller.touchpad = {};
                     r.headsetButtons.insert("One");
                     r.controller.pointerTarget = "/Canvas/Play";
                     r.controller.pointerRay = InputRay{{0, 1.6f, 0}, {0, 0, 1}};
                 }},
                {10,
                 [](RawInput& r) {
                     r.headsetButtons.clear();
                     // Removing the ray is a change of its own. The replay must bring back its
                     // absence, not just keep the last ray it saw.
                     r.controller.pointerRay.reset();
                     r.mousePresent = true;  // the window's mouse
                 }},
                {15, [](RawInput& r) { r.controller.connected = false; }}}}),
    [](const ::testing::TestParamInfo<Device>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "keys and mouse" becomes
        // "keys_and_mouse". The cast is needed because `isalnum` is undefined for a negative char,
        // which a byte outside ASCII can be.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return name;
    });

TEST(InputRecorderFile, TheSavedFileLoadsAsATimelineAndAnUnwritablePathIsRefused) {
    InputSystem system(DefaultInputMap(), *DeviceProfile::ByName("desktop"));
    InputRecorder recorder(system.Raw());
    Scripted live;
    // One key press on frame 3 is enough to give a known event to look for in the file. The key is
    // never released, so there is no second event for it.
    live.changes[3] = [](RawInput& r) { r.keys.set(static_cast<size_t>(KeyCode::A)); };
    Play(system, live, 5, &recorder);

    // The process id in the name keeps test processes that run at the same time from writing over
    // each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("recorded-" + std::to_string(::getpid()) + ".json"))
            .string();
    ASSERT_TRUE(recorder.Save(path, "replay: pondhop --headless --frames 5"));
    // Reads the file back through the normal loader first; the checks below then look at the text
    // itself.
    InputTimelineLoad load = InputTimeline::Load(path);
    EXPECT_TRUE(load.timeline.has_value());
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The note given to `Save` is stored in the file under "_recorded", where a reader finds how
    // to replay it, and the loader accepts a file with that field.
    EXPECT_NE(text.find("\"_recorded\": \"replay: pondhop --headless --frames 5\""), std::string::npos)
        << text;
    // Searching for the exact text also fixes the layout: an event is written compactly, without
    // spaces or line breaks inside it, so the file stays readable with one event as one unit.
    EXPECT_NE(text.find("{\"frame\":3,\"key\":\"a\",\"down\":true}"), std::string::npos) << text;
    std::filesystem::remove(path);

    // The parent folder does not exist, so the file cannot be created. `Save` reports this through
    // its result, and the reason must name the path so the user can see which file was refused.
    const Status refused = recorder.Save("/nonexistent-folder/recorded.json", "");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason.find("/nonexistent-folder/recorded.json"), std::string::npos) << refused.reason;
}

}  // namespace
}  // namespace pf
