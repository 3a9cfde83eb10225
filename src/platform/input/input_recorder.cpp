/*
 * Turns successive input states into a list of frame-numbered change events and writes that list
 * as a timeline file. Poll compares the current RawInput with `last`, hands the differences to
 * Add, and then stores the current state as the new `last`. Touches go through RecordTouches,
 * because a finger has a life cycle and not just a value. Timeline and Save do not alter the
 * recording, so they can be called while it is still growing.
 */
#include "platform/input/input_recorder.h"

#include <algorithm>
#include <fstream>

#include "platform/core/application.h"

namespace pf {

namespace {

using json = nlohmann::ordered_json;

json Pair(const Vector2& v) {
    return json::array({v.x, v.y});
}

// The order x, y, z, w matters: the timeline parser reads four numbers as a quaternion in this
// order, and three as Euler angles.
json Quad(const Quaternion& q) {
    return json::array({q.x, q.y, q.z, q.w});
}

json Triple(const Vector3& v) {
    return json::array({v.x, v.y, v.z});
}

// Two absent rays are equal. Once the first test has passed, an empty `a` means `b` is empty too,
// so the dereferences are reached only when both hold a ray.
bool Same(const std::optional<InputRay>& a, const std::optional<InputRay>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->origin == b->origin && a->direction == b->direction);
}

// Names held in `now` but not in `before` go down, the others come up.
template <class Set, class F>
void DiffHeld(const Set& before, const Set& now, F emit) {
    // With before = {a, b} and now = {b, c}, this emits c down and then a up; b is in both and
    // emits nothing.
    for (const auto& name : now) {
        if (!before.contains(name)) {
            emit(name, true);
        }
    }
    for (const auto& name : before) {
        if (!now.contains(name)) {
            emit(name, false);
        }
    }
}

// The pointer leads into the vector that was passed in and is valid only until that vector
// changes.
const RawTouch* FindFinger(const std::vector<RawTouch>& touches, int id) {
    auto it =
        std::find_if(touches.begin(), touches.end(), [&](const RawTouch& t) { return t.fingerId == id; });
    return it == touches.end() ? nullptr : &*it;
}

}  // namespace

InputRecorder::InputRecorder(const RawInput& start) : last(start) {
    // Per-frame fields start empty: they never carry over.
    last.uiClicks.clear();
    last.mouseDelta = Vector2{};
}

// "frame" is set first because ordered_json keeps insertion order; update() then appends the
// event's own fields, so a saved line starts with its frame number.
void InputRecorder::Add(int frame, json event) {
    json timed = json::object();
    timed["frame"] = frame;
    timed.update(event);
    events.push_back(std::move(timed));
}

void InputRecorder::RecordTouches(const RawInput& now, int frame) {
    auto phase = [](RawTouch::State s) { return s == RawTouch::State::Canceled ? "canceled" : "ended"; };
    for (const RawTouch& t : now.touches) {
        const RawTouch* before = FindFinger(last.touches, t.fingerId);
        // A finger that lifted last frame is gone from the system: the same id again is a new touch.
        const bool continues = before && before->state == RawTouch::State::Down;
        if (!continues) {
            Add(frame, {{"touch", t.fingerId}, {"phase", "began"}, {"position", Pair(t.position)}});
            // A tap that began and lifted between two polls shows up already ended. It needs both
            // events on the same frame, because playback ignores an end for a finger that is not
            // down.
            if (t.state != RawTouch::State::Down) {
                Add(frame, {{"touch", t.fingerId}, {"phase", phase(t.state)}});
            }
        } else if (t.state == RawTouch::State::Down) {
            if (t.position != before->position) {
                Add(frame, {{"touch", t.fingerId}, {"phase", "moved"}, {"position", Pair(t.position)}});
            }
        } else {
            // The position is written with the end as well, since the finger may have moved on the
            // frame in which it lifted.
            Add(frame, {{"touch", t.fingerId}, {"phase", phase(t.state)}, {"position", Pair(t.position)}});
        }
    }
}

void InputRecorder::Poll(RawInput& raw, int frame, double) {
    // Updated even on frames without changes, so "_frames" covers the quiet stretch after the last
    // event.
    lastFrame = frame;
    const RawInput& now = raw;
    for (int k = 0; k < kKeyCodeCount; ++k) {
        if (now.keys[static_cast<size_t>(k)] != last.keys[static_cast<size_t>(k)]) {
            Add(frame, {{"key", std::string(KeyCodeName(static_cast<KeyCode>(k)))},
                        {"down", now.keys[static_cast<size_t>(k)]}});
        }
    }
    for (int a = 0; a < kGamepadAxisCount; ++a) {
        if (now.gamepadAxes[static_cast<size_t>(a)] != last.gamepadAxes[static_cast<size_t>(a)]) {
            Add(frame, {{"gamepadAxis", std::string(GamepadAxisName(static_cast<GamepadAxis>(a)))},
                        {"value", now.gamepadAxes[static_cast<size_t>(a)]}});
        }
    }
    for (const auto& [name, value] : now.scriptedAxes) {
        auto before = last.scriptedAxes.find(name);
        if (before == last.scriptedAxes.end() || before->second != value) {
            Add(frame, {{"axis", name}, {"value", value}});
        }
    }
    // The timeline has no event that removes an axis, so a vanished one is written as 0. An axis
    // that was already 0 needs no event.
    for (const auto& [name, value] : last.scriptedAxes) {
        if (!now.scriptedAxes.contains(name) && value != 0.0f) {
            Add(frame, {{"axis", name}, {"value", 0.0f}});
        }
    }
    DiffHeld(last.scriptedButtons, now.scriptedButtons, [&](const std::string& name, bool down) {
        Add(frame, {{"button", name}, {"down", down}});
    });
    if (now.mousePresent != last.mousePresent) {
        Add(frame, {{"mousePresent", now.mousePresent}});
    }
    if (now.mousePosition != last.mousePosition) {
        Add(frame, {{"mouse", Pair(now.mousePosition)}});
    }
    for (size_t b = 0; b < now.mouseButtons.size(); ++b) {
        if (now.mouseButtons[b] != last.mouseButtons[b]) {
            Add(frame, {{"mouseButton", b}, {"down", now.mouseButtons[b]}});
        }
    }
    RecordTouches(now, frame);
    if (now.joystickNames != last.joystickNames) {
        Add(frame, {{"joysticks", now.joystickNames}});
    }
    if (now.gyroAttitude != last.gyroAttitude) {
        // Timelines give the attitude in the world frame; the raw state holds it as the sensor reports it.
        const Quaternion& q = now.gyroAttitude;
        // Playback negates x and y again in InputTimeline::Apply, which restores the sensor's own
        // value: x = 0.1 is written as -0.1 and read back as 0.1.
        Add(frame, {{"gyro", Quad(Quaternion{-q.x, -q.y, q.z, q.w})}});
    }
    if (now.deviceOrientation != last.deviceOrientation) {
        Add(frame, {{"deviceOrientation", std::string(DeviceOrientationName(now.deviceOrientation))}});
    }
    if (now.arTracking != last.arTracking) {
        Add(frame, {{"arTracking", now.arTracking}});
    }
    if (now.arPlaneHeight != last.arPlaneHeight) {
        Add(frame, {{"arPlane", now.arPlaneHeight}});
    }
    if (now.acceleration != last.acceleration) {
        Add(frame, {{"acceleration", Triple(now.acceleration)}});
    }

    const RawController& c = now.controller;
    const RawController& was = last.controller;
    if (c.connected != was.connected) {
        Add(frame, {{"controllerConnected", c.connected}});
    }
    DiffHeld(was.buttons, c.buttons, [&](const std::string& name, bool down) {
        Add(frame, {{"controller", name}, {"down", down}});
    });
    // The position is compared only while the pad is touched, so leftover coordinates after
    // release cause no events. Release itself is written as null.
    if (c.touchpadTouched != was.touchpadTouched || (c.touchpadTouched && c.touchpad != was.touchpad)) {
        Add(frame, {{"controllerTouch", c.touchpadTouched ? Pair(c.touchpad) : json(nullptr)}});
    }
    if (c.rotation != was.rotation) {
        Add(frame, {{"controllerRotation", Quad(c.rotation)}});
    }
    if (c.pointerTarget != was.pointerTarget) {
        Add(frame, {{"pointer", c.pointerTarget}});
    }
    if (!Same(c.pointerRay, was.pointerRay)) {
        json ray = nullptr;
        if (c.pointerRay) {
            ray = {{"origin", Triple(c.pointerRay->origin)}, {"direction", Triple(c.pointerRay->direction)}};
        }
        Add(frame, {{"pointerRay", ray}});
    }
    DiffHeld(last.headsetButtons, now.headsetButtons, [&](const std::string& name, bool down) {
        Add(frame, {{"headset", name}, {"down", down}});
    });
    // Clicks are events and not a held state, so they are written without a comparison. The same
    // path on two frames in a row gives two events.
    for (const std::string& path : now.uiClicks) {
        Add(frame, {{"click", path}});
    }

    // Must come after the comparisons: `was` refers into `last`, so assigning earlier would make
    // the controller look unchanged.
    last = now;
    last.uiClicks.clear();
    last.mouseDelta = Vector2{};
}

nlohmann::json InputRecorder::Timeline(const std::string& note) const {
    nlohmann::json timeline = nlohmann::json::object();
    timeline["format"] = FileFormat("input");
    if (!note.empty()) {
        timeline["_recorded"] = note;
    }
    timeline["_frames"] = lastFrame;
    // Going through text converts ordered_json into plain json, whose objects sort their keys. The
    // "frame first" order is therefore lost in this copy.
    timeline["events"] = nlohmann::json::parse(events.dump());
    return timeline;
}

// Replaces an existing file. Header fields come from Timeline, but the event lines are dumped from
// `events` directly, because that copy still has its fields in writing order.
Status InputRecorder::Save(const std::string& path, const std::string& note) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        return Status::Failure("cannot write " + path);
    }
    const nlohmann::json timeline = Timeline(note);
    // One event per line, so recordings can be read and trimmed by hand.
    out << "{\"format\": " << timeline["format"].dump();
    if (timeline.contains("_recorded")) {
        out << ",\n \"_recorded\": " << timeline["_recorded"].dump();
    }
    out << ",\n \"_frames\": " << lastFrame << ",\n \"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        out << (i == 0 ? "\n  " : ",\n  ") << events[i].dump();
    }
    out << "\n]}\n";
    // Flushes before the check so that a write error still held back by buffering, such as a full
    // disk, shows in the stream state.
    out.flush();
    if (!out) {
        return Status::Failure("writing " + path + " failed");
    }
    return Status::Success();
}

}  // namespace pf
