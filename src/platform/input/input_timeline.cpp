/*
 * Reads a JSON script of input events and plays it into RawInput as frames go by. FromJson runs an
 * EventParser over the array elements, gathers the errors of the whole document and, if there are
 * none, sorts the events into one list by frame and one by time. Poll first releases the presses
 * of the previous poll, then moves a cursor through each list and passes the events that are due
 * to Apply. The cursors only move forward, so frame and time are expected not to run backwards. A
 * key set with "down": true stays held until an event releases it.
 */
#include "platform/input/input_timeline.h"

#include "platform/core/application.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace pf {

// One flat record serves all kinds. The parser fills the fields its kind uses and leaves the rest
// at their defaults, so Apply must read only the fields that belong to event.kind.
struct InputTimeline::Event {
    enum class Kind {
        Key,
        Button,
        GamepadButton,
        MouseButton,
        Controller,  // held kinds
        Axis,
        GamepadAxis,
        Mouse,
        Touch,
        ControllerTouch,
        ControllerRotation,
        ControllerConnected,
        Pointer,
        PointerRay,
        Click,
        Joysticks,
        Gyro,
        Acceleration,
        DeviceOrientation,
        ArTracking,
        ArPlane,
        Headset,
        MousePresent,
    };
    // Down and Up last until changed. Press goes down in one poll and is released at the start of
    // the next.
    enum class Action { Down, Up, Press };

    std::size_t index = 0;  // in the file's "events"
    // Says which of `frame` and `time` is meaningful, and so which of the two sorted lists the
    // event joins.
    bool byTime = false;
    long long frame = 0;
    double time = 0.0;
    Kind kind = Kind::Key;
    Action action = Action::Down;
    std::string name;  // button, controller button or axis name; object path
    // Holds gamepad buttons too, already translated to their joystick key codes.
    KeyCode key = KeyCode::A;
    int number = 0;  // finger id, mouse button, gamepad axis
    float value = 0.0f;
    bool flag = false;             // controllerConnected; "null" for controllerTouch/pointerRay
    // Empty for a touch that ended without a position and for a controllerTouch of null; Apply
    // supplies a fallback in both cases.
    std::optional<Vector2> point;  // mouse, touch position, touchpad
    RawTouch::State touchState = RawTouch::State::Down;
    // Tells "began" from "moved", which both have touchState Down.
    bool touchBegins = false;
    Quaternion rotation;
    InputRay ray;
    Vector3 vector;  // acceleration
    pf::DeviceOrientation orientation = pf::DeviceOrientation::Unknown;
    std::vector<std::string> names;
};

namespace {

using Event = InputTimeline::Event;
using Kind = Event::Kind;
using json = nlohmann::json;

// `field` is the JSON key whose presence selects the kind. `extraFields` are the other keys
// allowed beside it, apart from "frame" and "time".
struct KindSpec {
    std::string_view field;
    Kind kind;
    std::vector<std::string_view> extraFields;
};

// Built once, on the first call. A new kind needs a row here as well as a case in ParseKind and in
// Apply; without the row, its field is reported as unknown.
const std::vector<KindSpec>& KindSpecs() {
    static const std::vector<KindSpec> specs = {
        {"key", Kind::Key, {"down", "press"}},
        {"button", Kind::Button, {"down", "press"}},
        {"gamepadButton", Kind::GamepadButton, {"down", "press"}},
        {"mouseButton", Kind::MouseButton, {"down", "press"}},
        {"controller", Kind::Controller, {"down", "press"}},
        {"axis", Kind::Axis, {"value"}},
        {"gamepadAxis", Kind::GamepadAxis, {"value"}},
        {"mouse", Kind::Mouse, {}},
        {"touch", Kind::Touch, {"phase", "position"}},
        {"controllerTouch", Kind::ControllerTouch, {}},
        {"controllerRotation", Kind::ControllerRotation, {}},
        {"controllerConnected", Kind::ControllerConnected, {}},
        {"pointer", Kind::Pointer, {}},
        {"pointerRay", Kind::PointerRay, {}},
        {"click", Kind::Click, {}},
        {"joysticks", Kind::Joysticks, {}},
        {"gyro", Kind::Gyro, {}},
        {"acceleration", Kind::Acceleration, {}},
        {"deviceOrientation", Kind::DeviceOrientation, {}},
        {"arTracking", Kind::ArTracking, {}},
        {"arPlane", Kind::ArPlane, {}},
        {"headset", Kind::Headset, {"down", "press"}},
        {"mousePresent", Kind::MousePresent, {}},
    };
    return specs;
}

std::string KindList() {
    std::string list;
    for (const KindSpec& spec : KindSpecs()) {
        list += (list.empty() ? "" : ", ") + std::string(spec.field);
    }
    return list;
}

// Parses one event; every problem adds a line and the event is dropped.
class EventParser {
public:
    // Holds references to the event and the error vector, so both must outlive the parser. With
    // prefix "run.json: " and index 3, the path in messages is "run.json: events[3]".
    EventParser(const json& event, std::size_t index, std::string prefix, std::vector<std::string>& errors)
        : event(event), path(std::move(prefix) + "events[" + std::to_string(index) + "]"), errors(errors) {
        parsed.index = index;
    }

    // A timing error does not stop the kind from being parsed, so one pass can report both.
    std::optional<Event> Parse() {
        if (!event.is_object()) {
            Fail("", "expected an object, got " + QuoteJson(event));
            return std::nullopt;
        }
        // The vector is shared by the whole document, so this event is judged by whether the count
        // grew, not by whether the vector is empty.
        std::size_t errorsBefore = errors.size();
        ParseWhen();
        if (const KindSpec* spec = FindKind()) {
            CheckFields(spec);
            // Must be set before ParseKind, which switches on parsed.kind.
            parsed.kind = spec->kind;
            ParseKind(spec->field, event.at(std::string(spec->field)));
        }
        if (errors.size() != errorsBefore) {
            return std::nullopt;
        }
        return parsed;
    }

private:
    void Fail(const std::string& field, const std::string& message) {
        errors.push_back(path + (field.empty() ? "" : "." + field) + ": " + message);
    }

    // Exactly one of "frame" and "time" is required; having both or neither is an error.
    void ParseWhen() {
        bool hasFrame = event.contains("frame");
        bool hasTime = event.contains("time");
        if (hasFrame && hasTime) {
            Fail("", "has both \"frame\" and \"time\"");
        } else if (!hasFrame && !hasTime) {
            Fail("", "needs \"frame\" or \"time\"");
        } else if (hasFrame) {
            const json& frame = event["frame"];
            // A number written as 2.0 is a float in JSON terms and is rejected, as is a negative
            // frame. The type test comes first so that get() is not called on a string.
            if (!frame.is_number_integer() || frame.get<long long>() < 0) {
                Fail("frame", "expected an integer >= 0, got " + QuoteJson(frame));
            } else {
                parsed.frame = frame.get<long long>();
            }
        } else {
            const json& time = event["time"];
            // Written as a negated >= so that NaN, for which every ordering comparison is false,
            // is rejected along with negative numbers.
            if (!time.is_number() || !(time.get<double>() >= 0.0)) {
                Fail("time", "expected seconds >= 0, got " + QuoteJson(time));
            } else {
                parsed.byTime = true;
                parsed.time = time.get<double>();
            }
        }
    }

    // Goes through the whole table without stopping at the first match, so that an event with two
    // kinds is an error that names both instead of quietly using one.
    const KindSpec* FindKind() {
        std::vector<const KindSpec*> found;
        for (const KindSpec& spec : KindSpecs()) {
            if (event.contains(std::string(spec.field))) {
                found.push_back(&spec);
            }
        }
        if (found.empty()) {
            Fail("", "no event kind (one of " + KindList() + ")");
            // With no kind, just the timing fields count as known. {"frame": 3, "kye": "a"}
            // therefore reports both the missing kind and "kye: unknown field", which points at
            // the typo.
            CheckFields(nullptr);
            return nullptr;
        }
        if (found.size() > 1) {
            std::string names;
            for (const KindSpec* spec : found) {
                names += (names.empty() ? "\"" : ", \"") + std::string(spec->field) + "\"";
            }
            Fail("", "more than one event kind: " + names);
            // Unknown fields are not checked here, because which extras are allowed depends on a
            // single kind.
            return nullptr;
        }
        return found.front();
    }

    // Reports fields that are neither the timing, the kind nor the kind's extras.
    void CheckFields(const KindSpec* spec) {
        for (const auto& [key, value] : event.items()) {
            bool known = key == "frame" || key == "time";
            if (spec) {
                known = known || key == spec->field ||
                        std::find(spec->extraFields.begin(), spec->extraFields.end(), key) !=
                            spec->extraFields.end();
            }
            if (!known) {
                Fail(key, "unknown field");
            }
        }
    }

    // Converts the kind's value and its extra fields. A bad value does not end the case early, so
    // a wrong key name and a missing "down" are both reported. The values left in `parsed` after
    // an error do not matter, since Parse then drops the event.
    void ParseKind(std::string_view fieldView, const json& value) {
        std::string field(fieldView);
        switch (parsed.kind) {
            case Kind::Key:
                // Testing is_string() first sends numbers and null to the error branch;
                // get<std::string>() would throw on them.
                if (auto key = value.is_string() ? KeyCodeFromName(value.get<std::string>()) : std::nullopt) {
                    parsed.key = *key;
                } else {
                    Fail(field, "unknown key " + QuoteJson(value));
                }
                ParseAction();
                break;
            case Kind::GamepadButton:
                if (auto key =
                        value.is_string() ? GamepadButtonFromName(value.get<std::string>()) : std::nullopt) {
                    parsed.key = *key;
                } else {
                    Fail(field, "unknown gamepad button " + QuoteJson(value));
                }
                ParseAction();
                break;
            case Kind::MouseButton:
                // Compared as long long before narrowing, so a huge number cannot wrap into 0..2.
                // Apply uses the result as an index into raw.mouseButtons.
                if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= 2) {
                    parsed.number = value.get<int>();
                } else {
                    Fail(field, "expected 0, 1 or 2, got " + QuoteJson(value));
                }
                ParseAction();
                break;
            case Kind::Button:
            case Kind::Controller:
            case Kind::Headset:
                parsed.name = NonEmptyString(field, value);
                ParseAction();
                break;
            case Kind::Axis:
                parsed.name = NonEmptyString(field, value);
                // A scripted axis may take any finite number, whereas a gamepad axis below is held
                // to -1..1.
                parsed.value = Value(false);
                break;
            case Kind::GamepadAxis:
                if (auto axis =
                        value.is_string() ? GamepadAxisFromName(value.get<std::string>()) : std::nullopt) {
                    parsed.number = static_cast<int>(*axis);
                } else {
                    Fail(field, "unknown gamepad axis " + QuoteJson(value));
                }
                parsed.value = Value(true);
                break;
            case Kind::Mouse:
                parsed.point = Point(field, value, "[x, y] in pixels");
                break;
            case Kind::Touch:
                ParseTouch(field, value);
                break;
            case Kind::ControllerTouch:
                // Here the flag means "no touch". A null value skips the point and leaves it
                // empty.
                parsed.flag = value.is_null();
                if (!parsed.flag) {
                    parsed.point = Point(field, value, "[x, y] in -1..1 or null");
                    // The limit applies to x and y separately, so a corner such as [1, -1] is
                    // accepted although its length is greater than 1.
                    if (parsed.point &&
                        (std::abs(parsed.point->x) > 1.0f || std::abs(parsed.point->y) > 1.0f)) {
                        Fail(field, "expected [x, y] in -1..1 or null, got " + QuoteJson(value));
                    }
                }
                break;
            case Kind::ControllerRotation:
            case Kind::Gyro:
                parsed.rotation = Rotation(field, value);
                break;
            case Kind::DeviceOrientation:
                if (auto o = value.is_string() ? DeviceOrientationFromName(value.get<std::string>())
                                               : std::nullopt) {
                    parsed.orientation = *o;
                } else {
                    Fail(field, "expected one of " + DeviceOrientationList() + ", got " + value.dump());
                }
                break;
            case Kind::ArPlane:
                if (value.is_number() && std::isfinite(value.get<double>())) {
                    parsed.value = value.get<float>();
                } else {
                    Fail(field, "expected a height in metres, got " + value.dump());
                }
                break;
            case Kind::ArTracking:
            case Kind::ControllerConnected:
            case Kind::MousePresent:
                if (value.is_boolean()) {
                    parsed.flag = value.get<bool>();
                } else {
                    Fail(field, "expected true or false, got " + QuoteJson(value));
                }
                break;
            case Kind::Pointer:
                // An empty string is allowed, unlike for the kinds that use NonEmptyString,
                // because it is how a script says that the pointer is on nothing.
                if (value.is_string()) {
                    parsed.name = value.get<std::string>();
                } else {
                    Fail(field, "expected an object path (\"\" for none), got " + QuoteJson(value));
                }
                break;
            case Kind::PointerRay:
                ParseRay(field, value);
                break;
            case Kind::Click:
                parsed.name = NonEmptyString(field, value);
                break;
            case Kind::Joysticks:
                // all_of is true for an empty array, so [] is valid and sets an empty list of
                // joysticks.
                if (value.is_array() &&
                    std::all_of(value.begin(), value.end(), [](const json& n) { return n.is_string(); })) {
                    parsed.names = value.get<std::vector<std::string>>();
                } else {
                    Fail(field, "expected an array of names, got " + QuoteJson(value));
                }
                break;
            case Kind::Acceleration:
                if (auto v = Numbers(value, 3)) {
                    parsed.vector = Vector3{(*v)[0], (*v)[1], (*v)[2]};
                } else {
                    Fail(field, "expected [x, y, z] in g, got " + QuoteJson(value));
                }
                break;
        }
    }

    // Shared by the held kinds, and requires exactly one of "down" and "press". Since Press is set
    // nowhere else, Release has to handle just the kinds that call this.
    void ParseAction() {
        bool hasDown = event.contains("down");
        bool hasPress = event.contains("press");
        if (hasDown && hasPress) {
            Fail("", "has both \"down\" and \"press\"");
        } else if (!hasDown && !hasPress) {
            Fail("", "needs \"down\" or \"press\"");
        } else if (hasDown) {
            if (event["down"].is_boolean()) {
                parsed.action = event["down"].get<bool>() ? Event::Action::Down : Event::Action::Up;
            } else {
                Fail("down", "expected true or false, got " + QuoteJson(event["down"]));
            }
        } else if (event["press"] != json(true)) {
            // "press": false is refused too: a press releases itself, so false has no meaning.
            Fail("press", "expected true, got " + QuoteJson(event["press"]));
        } else {
            parsed.action = Event::Action::Press;
        }
    }

    void ParseTouch(const std::string& field, const json& value) {
        // The upper limit makes the conversion to int below exact. Without it, an oversized id
        // could turn into another finger's number.
        if (value.is_number_integer() && value.get<long long>() >= 0 &&
            value.get<long long>() <= std::numeric_limits<int>::max()) {
            parsed.number = value.get<int>();
        } else {
            Fail(field, "expected a finger id >= 0, got " + QuoteJson(value));
        }
        auto phase = event.find("phase");
        if (phase == event.end()) {
            Fail("phase", "missing (began, moved, ended or canceled)");
            return;
        }
        // A phase that is not a string becomes "", matches no name below and is reported as
        // unknown.
        std::string name = phase->is_string() ? phase->get<std::string>() : "";
        if (name == "began" || name == "moved") {
            // Both phases leave touchState at its default of Down, which the position check
            // further down relies on.
            parsed.touchBegins = name == "began";
        } else if (name == "ended") {
            parsed.touchState = RawTouch::State::Lifted;
        } else if (name == "canceled") {
            parsed.touchState = RawTouch::State::Canceled;
        } else {
            Fail("phase", "unknown phase " + QuoteJson(*phase) + " (began, moved, ended or canceled)");
            return;
        }
        // An ended or canceled touch may leave out its position, and Apply then keeps the finger
        // where it was. For began and moved it is required, because Apply reads the point of a
        // beginning touch without a check.
        if (event.contains("position")) {
            parsed.point = Point("position", event["position"], "[x, y] in pixels");
        } else if (parsed.touchState == RawTouch::State::Down) {
            Fail("position", "missing (required for began and moved)");
        }
    }

    void ParseRay(const std::string& field, const json& value) {
        // For a ray, the flag means that the value was null, which removes the ray on playback.
        parsed.flag = value.is_null();
        if (parsed.flag) {
            return;
        }
        std::optional<std::vector<float>> origin;
        std::optional<std::vector<float>> direction;
        // A size of exactly two, together with both keys being found, also rules out extra fields.
        // Otherwise both optionals stay empty and one message covers the case.
        if (value.is_object() && value.size() == 2) {
            origin = value.contains("origin") ? Numbers(value["origin"], 3) : std::nullopt;
            direction = value.contains("direction") ? Numbers(value["direction"], 3) : std::nullopt;
        }
        if (!origin || !direction) {
            Fail(field, "expected {\"origin\": [x, y, z], \"direction\": [x, y, z]} or null, got " +
                            QuoteJson(value));
            return;
        }
        Vector3 towards{(*direction)[0], (*direction)[1], (*direction)[2]};
        // A zero vector has no direction to normalise, so lengths under 1e-6 are refused before
        // Normalized() is called.
        if (towards.Magnitude() < 1e-6f) {
            Fail(field + ".direction", "has zero length");
            return;
        }
        // The direction is stored with unit length: [0, 0, 2] becomes [0, 0, 1]. Scripts can
        // therefore give it at any scale.
        parsed.ray = InputRay{Vector3{(*origin)[0], (*origin)[1], (*origin)[2]}, towards.Normalized()};
    }

    // After an error the returned "" is harmless, as the added line makes Parse drop the event.
    std::string NonEmptyString(const std::string& field, const json& value) {
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail(field, "expected a non-empty name, got " + QuoteJson(value));
            return "";
        }
        return value.get<std::string>();
    }

    // The "value" field: any finite number, or one in -1..1 when unitRange.
    float Value(bool unitRange) {
        auto it = event.find("value");
        if (it == event.end()) {
            Fail("value", "missing");
            return 0.0f;
        }
        // NAN stands in for a value that is not a number, so the isfinite() test below rejects
        // wrong types and non-finite numbers alike.
        double value = it->is_number() ? it->get<double>() : NAN;
        if (!std::isfinite(value) || (unitRange && std::abs(value) > 1.0)) {
            Fail("value", std::string(unitRange ? "expected a number in -1..1" : "expected a number") +
                              ", got " + QuoteJson(*it));
            return 0.0f;
        }
        return static_cast<float>(value);
    }

    // `expected` describes the form and range for the message only. Limits such as -1..1 are for
    // the caller to check.
    std::optional<Vector2> Point(const std::string& field, const json& value, const std::string& expected) {
        if (auto v = Numbers(value, 2)) {
            return Vector2{(*v)[0], (*v)[1]};
        }
        Fail(field, "expected " + expected + ", got " + QuoteJson(value));
        return std::nullopt;
    }

    // [x, y, z] Euler degrees or [x, y, z, w], normalised.
    Quaternion Rotation(const std::string& field, const json& value) {
        // The element count selects the format: three numbers are Euler degrees, four are a
        // quaternion. Other counts fall through to the error at the end.
        if (auto euler = Numbers(value, 3)) {
            return Quaternion::Euler((*euler)[0], (*euler)[1], (*euler)[2]);
        }
        if (auto q = Numbers(value, 4)) {
            Quaternion rotation{(*q)[0], (*q)[1], (*q)[2], (*q)[3]};
            const float lengthSquared = Quaternion::Dot(rotation, rotation);
            // This is a squared length, so 1e-12 corresponds to a length of 1e-6. The function
            // still returns a value afterwards, but Parse discards the event because of the added
            // error.
            if (lengthSquared < 1e-12f) {
                Fail(field, "quaternion has zero length");
            }
            // A unit quaternion (a recorded one) is kept bit for bit, so a replay matches.
            return std::abs(lengthSquared - 1.0f) < 1e-6f ? rotation : rotation.Normalized();
        }
        Fail(field, "expected [x, y, z] Euler degrees or [x, y, z, w], got " + QuoteJson(value));
        return Quaternion::Identity;
    }

    // All or nothing: a wrong count or a single bad element gives nullopt. It adds no error line
    // itself, which leaves the wording to the caller and lets Rotation try two lengths in turn.
    static std::optional<std::vector<float>> Numbers(const json& value, std::size_t count) {
        if (!value.is_array() || value.size() != count) {
            return std::nullopt;
        }
        std::vector<float> numbers;
        for (const json& item : value) {
            if (!item.is_number() || !std::isfinite(item.get<double>())) {
                return std::nullopt;
            }
            numbers.push_back(item.get<float>());
        }
        return numbers;
    }

    const json& event;
    std::string path;
    std::vector<std::string>& errors;
    // Filled in step by step and handed out by Parse only if the event added no errors.
    Event parsed;
};

// The pointer leads into raw.touches, so adding or removing a touch may invalidate it.
RawTouch* FindFinger(RawInput& raw, int fingerId) {
    auto it = std::find_if(raw.touches.begin(), raw.touches.end(),
                           [&](const RawTouch& t) { return t.fingerId == fingerId; });
    return it == raw.touches.end() ? nullptr : &*it;
}

}  // namespace

// The special members are defaulted here because Event is defined in this file, and the containers
// of events need the complete type to be moved and destroyed.
InputTimeline::InputTimeline() = default;
InputTimeline::InputTimeline(InputTimeline&&) noexcept = default;
InputTimeline& InputTimeline::operator=(InputTimeline&&) noexcept = default;
InputTimeline::~InputTimeline() = default;

// A wrong or missing "format" does not stop the parse, so the events are still checked and their
// errors reported together. A document that is not an object returns at once.
InputTimelineLoad InputTimeline::FromJson(const json& document, std::string_view fileName) {
    InputTimelineLoad result;
    std::string prefix = std::string(fileName) + ": ";
    if (!document.is_object()) {
        result.errors.push_back(prefix + "expected an object with \"format\" and \"events\"");
        return result;
    }
    for (const auto& [key, value] : document.items()) {
        // Comment keys are let through, which is how notes can sit beside "format" and "events".
        if (key != "format" && key != "events" && !IsCommentKey(key)) {
            result.errors.push_back(prefix + key + ": unknown field");
        }
    }
    const std::string expected = FileFormat("input");
    auto format = document.find("format");
    if (format == document.end()) {
        result.errors.push_back(prefix + "format: missing (\"" + expected + "\")");
    } else if (*format != json(expected)) {
        result.errors.push_back(prefix + "format: expected \"" + expected + "\", got " + QuoteJson(*format));
    }
    InputTimeline timeline;
    timeline.fileName = fileName;
    auto events = document.find("events");
    if (events == document.end() || !events->is_array()) {
        result.errors.push_back(prefix + "events: expected an array" +
                                (events == document.end() ? std::string() : ", got " + QuoteJson(*events)));
    } else {
        for (std::size_t i = 0; i < events->size(); ++i) {
            // A dropped event yields nullopt and is not stored; its error line makes the check
            // below reject the document.
            if (auto event = EventParser((*events)[i], i, prefix, result.errors).Parse()) {
                (event->byTime ? timeline.timeEvents : timeline.frameEvents).push_back(std::move(*event));
            }
        }
    }
    // One error is enough to withhold the whole timeline, so a script is not played with events
    // missing.
    if (!result.errors.empty()) {
        return result;
    }
    // Poll's cursors depend on sorted lists. The sort must be stable so that events on the same
    // frame keep their file order: a tap recorded as "began" and "ended" on frame 12 would fail if
    // the two were swapped.
    std::stable_sort(timeline.frameEvents.begin(), timeline.frameEvents.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    std::stable_sort(timeline.timeEvents.begin(), timeline.timeEvents.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    result.timeline = std::move(timeline);
    return result;
}

InputTimelineLoad InputTimeline::Load(const std::string& path) {
    InputTimelineLoad result;
    std::vector<std::string> readErrors;
    if (auto document = ReadJsonFile(path, path, readErrors, "input")) {
        result = FromJson(*document, path);
    }
    // Added after FromJson because its result replaces the whole object, which would discard lines
    // stored earlier. Read errors go in front, since they come first.
    result.errors.insert(result.errors.begin(), readErrors.begin(), readErrors.end());
    // The errors are logged here and also returned, so a caller that logs them again would print
    // them twice.
    for (const std::string& error : result.errors) {
        Log(error);
    }
    return result;
}

void InputTimeline::Poll(RawInput& raw, int frame, double realTime) {
    // Releases must come before new events. A key pressed on frames 10 and 11 is released and set
    // again in the second poll; in the other order, the late release would cancel the new press.
    for (const Event& event : pressed) {
        Release(event, raw);
    }
    pressed.clear();
    // Using <= and not == catches up after skipped frames: if polls come for frames 5 and 8,
    // events for 6, 7 and 8 are applied together in the second one.
    while (nextFrameEvent < frameEvents.size() && frameEvents[nextFrameEvent].frame <= frame) {
        Apply(frameEvents[nextFrameEvent++], raw);
    }
    // Runs after the frame events, so when both lists set the same input in one poll, the timed
    // event has the last word.
    while (nextTimeEvent < timeEvents.size() && timeEvents[nextTimeEvent].time <= realTime) {
        Apply(timeEvents[nextTimeEvent++], raw);
    }
}

// Undoes a press. It covers the six kinds that accept "press"; the others cannot get into
// `pressed`, so the default case has nothing to do.
void InputTimeline::Release(const Event& event, RawInput& raw) {
    switch (event.kind) {
        case Kind::Key:
        case Kind::GamepadButton:
            raw.keys.reset(static_cast<std::size_t>(event.key));
            break;
        case Kind::Button:
            raw.scriptedButtons.erase(event.name);
            break;
        case Kind::MouseButton:
            raw.mouseButtons[static_cast<std::size_t>(event.number)] = false;
            break;
        case Kind::Controller:
            raw.controller.buttons.erase(event.name);
            break;
        case Kind::Headset:
            raw.headsetButtons.erase(event.name);
            break;
        default:
            break;
    }
}

void InputTimeline::Apply(const Event& event, RawInput& raw) {
    // Uses the index from the file, not the position in the sorted list, so the message points at
    // the entry the script's author wrote.
    auto warn = [&](const std::string& message) {
        Log(fileName + ": events[" + std::to_string(event.index) + "]: " + message);
    };
    // Press counts as down here; what sets it apart is being kept in `pressed` for the next Poll
    // to release.
    bool down = event.action != Event::Action::Up;
    if (event.action == Event::Action::Press) {
        pressed.push_back(event);
    }
    switch (event.kind) {
        case Kind::Key:
        case Kind::GamepadButton:
            raw.keys.set(static_cast<std::size_t>(event.key), down);
            break;
        case Kind::Button:
            if (down) {
                raw.scriptedButtons.insert(event.name);
            } else {
                // Erasing a name that is not held does nothing, so a stray "down": false is
                // harmless.
                raw.scriptedButtons.erase(event.name);
            }
            break;
        case Kind::MouseButton:
            raw.mouseButtons[static_cast<std::size_t>(event.number)] = down;
            break;
        case Kind::Controller:
            if (down) {
                raw.controller.buttons.insert(event.name);
            } else {
                raw.controller.buttons.erase(event.name);
            }
            break;
        case Kind::Headset:
            if (down) {
                raw.headsetButtons.insert(event.name);
            } else {
                raw.headsetButtons.erase(event.name);
            }
            break;
        case Kind::Axis:
            raw.scriptedAxes[event.name] = event.value;
            break;
        case Kind::GamepadAxis:
            raw.gamepadAxes[static_cast<std::size_t>(event.number)] = event.value;
            break;
        case Kind::Mouse:
            // The delta must be taken before the position is overwritten. It accumulates, so moves
            // from [0, 0] to [10, 0] and then to [10, 5] in one poll add (10, 0) and (0, 5).
            raw.mouseDelta += *event.point - raw.mousePosition;
            raw.mousePosition = *event.point;
            break;
        case Kind::Touch: {
            RawTouch* finger = FindFinger(raw, event.number);
            std::string id = "touch " + std::to_string(event.number);
            if (event.touchBegins) {
                if (finger) {
                    // Reuses the existing entry instead of adding another, which keeps a single
                    // entry per finger id for FindFinger to return.
                    warn(id + " began while already down; moving it");
                    finger->state = RawTouch::State::Down;
                    finger->position = *event.point;
                } else {
                    raw.touches.push_back(RawTouch{event.number, *event.point, RawTouch::State::Down});
                }
            } else if (!finger || finger->state != RawTouch::State::Down) {
                // Covers an id that is not in the list and a finger that has already lifted or
                // been canceled. Such a touch can come back only through "began".
                warn(id + " is not down; event ignored");
            } else {
                finger->state = event.touchState;
                // Without a position in the event, the finger ends at its last known point.
                finger->position = event.point.value_or(finger->position);
            }
            break;
        }
        case Kind::ControllerTouch:
            raw.controller.touchpadTouched = !event.flag;
            // With a null touch the point is empty, so the coordinates are reset rather than left
            // at the last contact.
            raw.controller.touchpad = event.point.value_or(Vector2{});
            break;
        case Kind::ControllerRotation:
            raw.controller.rotation = event.rotation;
            break;
        case Kind::ControllerConnected:
            raw.controller.connected = event.flag;
            break;
        case Kind::MousePresent:
            raw.mousePresent = event.flag;
            break;
        case Kind::Pointer:
            raw.controller.pointerTarget = event.name;
            break;
        case Kind::PointerRay:
            raw.controller.pointerRay = event.flag ? std::nullopt : std::optional<InputRay>(event.ray);
            break;
        case Kind::Click:
            // Appended, so several clicks in one poll are kept in the order in which they were
            // applied.
            raw.uiClicks.push_back(event.name);
            break;
        case Kind::Joysticks:
            raw.joystickNames = event.names;
            break;
        case Kind::Gyro:
            // Scripts give the attitude in the game's world frame; the sensor reports it
            // right-handed (z mirrored), as phones do.
            raw.gyroAttitude =
                Quaternion{-event.rotation.x, -event.rotation.y, event.rotation.z, event.rotation.w};
            break;
        case Kind::DeviceOrientation:
            raw.deviceOrientation = event.orientation;
            break;
        case Kind::ArTracking:
            raw.arTracking = event.flag;
            break;
        case Kind::ArPlane:
            raw.arPlaneHeight = event.value;
            break;
        case Kind::Acceleration:
            raw.acceleration = event.vector;
            break;
    }
}

}  // namespace pf
