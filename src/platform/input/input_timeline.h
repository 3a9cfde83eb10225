#pragma once
// The scripted input source of the headless runner and the tests: a JSON file of events
// applied to RawInput on the frames they name.
//
//   {"format": "<application>-input/1",   (keys starting with "_" are comments)
//    "events": [
//      {"frame": 10, "key": "space", "press": true},
//      {"time": 1.5, "axis": "Horizontal", "value": 1.0},
//      {"frame": 40, "touch": 0, "phase": "began", "position": [100, 200]}]}
//
// Every event has exactly one of
//   "frame": integer >= 0   applies on the first poll whose frame is >= it
//   "time":  number >= 0    seconds of real (unscaled) time since start; applies on the first
//                           poll whose real time is >= it
// and exactly one kind:
//   "key": key name (KeyCodeName)           with "down": true/false (hold / release) or
//   "button": input-map button name          "press": true (down this frame, up the next;
//   "gamepadButton": "a", "b", ...           two presses on consecutive frames read as one
//   "mouseButton": 0 left, 1 right, 2 middle  two-frame hold)
//   "controller": controller button name ("Trigger", "Back", ...)
//   "headset": button of the headset's own touchpad ("One" = a tap, "Back")
//   "axis": input-map axis name, "value": n  the axis's raw value; holds until changed (0
//                                            releases). Key and stick axes follow it smoothed
//                                            as they follow keys (clamped to -1..1); mouse
//                                            axes read it as is every frame.
//   "gamepadAxis": "leftx", ..., "value": -1..1   holds until changed
//   "mouse": [x, y]                 pointer position in pixels, origin lower left; the move
//                                   is that frame's mouse delta
//   "touch": finger id >= 0, "phase": "began" | "moved" | "ended" | "canceled",
//            "position": [x, y]     pixels, origin lower left; required for began and moved.
//                                   Stationary is derived, not scripted.
//   "controllerTouch": [x, y]       touchpad touched at -1..1 each way; null lifts
//   "controllerRotation": [x, y, z] Euler degrees (Quaternion::Euler) or [x, y, z, w]
//   "controllerConnected": true/false
//   "mousePresent": true/false      a mouse is attached (the device profile says at start)
//   "pointer": "/Canvas/Play Button"   what the controller points at; "" for nothing
//   "pointerRay": {"origin": [x, y, z], "direction": [x, y, z]}, or null for none
//   "click": "/Canvas/Menu Panel/Play Button"   queues one UI click on that object
//   "joysticks": ["Pad 1", ""]      the connected controller names ("" = unplugged slot)
//   "gyro": rotation like controllerRotation: the device attitude in the world frame (yaw
//           [0, 10, 0] turns it right); read back right-handed, as a phone's sensor gives it
//   "deviceOrientation": "portrait" | "portraitUpsideDown" | "landscapeLeft" |
//           "landscapeRight" | "faceUp" | "faceDown" | "unknown"   how the device is held
//   "arTracking": true/false        the AR layer finds / loses its surface
//   "arPlane": height (m)           the tracked surface's height in tracking space
//   "acceleration": [x, y, z]       in g
// Any other field is an error. Events apply in frame/time order, ties in file order; when a
// frame event and a time event fall due in the same poll, frame events apply first.

#include "platform/input/input.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct InputTimelineLoad;

class InputTimeline : public InputSource {
public:
    // `fileName` prefixes error lines and the warnings Poll logs (a touch moved that is not
    // down, ...). Does not log the errors itself.
    static InputTimelineLoad FromJson(const nlohmann::json& document, std::string_view fileName);
    // Reads and parses the file; logs each error line.
    static InputTimelineLoad Load(const std::string& path);

    InputTimeline(InputTimeline&&) noexcept;
    InputTimeline& operator=(InputTimeline&&) noexcept;
    ~InputTimeline() override;

    void Poll(RawInput& raw, int frame, double realTime) override;

    struct Event;  // defined in input_timeline.cpp

private:
    InputTimeline();

    void Apply(const Event& event, RawInput& raw);
    void Release(const Event& event, RawInput& raw);

    std::string fileName;
    std::vector<Event> frameEvents;  // sorted by frame, stable
    std::vector<Event> timeEvents;   // sorted by time, stable
    std::size_t nextFrameEvent = 0;
    std::size_t nextTimeEvent = 0;
    std::vector<Event> pressed;  // "press" events of the last poll, released on the next
};

// A parsed timeline, or the reasons it was rejected: one line each, naming the file, the
// event and the field (`input.json: events[3].phase: unknown phase "begn"`).
struct InputTimelineLoad {
    std::optional<InputTimeline> timeline;  // set only when errors is empty
    std::vector<std::string> errors;
};

}  // namespace pf
