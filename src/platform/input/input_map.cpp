/*
 * Turns the JSON description of axes and buttons into an InputMap, and translates key and gamepad
 * names into their codes. InputMap::FromJson hands the two lists to ReadList, which builds an
 * EntryReader for an entry and runs ReadAxis or ReadButton on it. The readers share one error
 * vector and carry on after a problem with a placeholder value, so a single load can report many
 * mistakes; FromJson then rejects the map if the vector grew. Name lookups use a name's position
 * in its table as the enum value, so tables and enums must change together. DefaultInputMap sends
 * the built-in JSON down the same path.
 */
#include "platform/input/input_map.h"

#include "platform/core/json_file.h"
#include "platform/core/log.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

namespace pf {
namespace {

// Indexed by KeyCode; the order must follow the enum.
// clang-format off
constexpr std::array<std::string_view, kKeyCodeCount> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "up", "down", "left", "right",
    "space", "return", "escape", "backspace", "tab", "delete",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "joystick button 0", "joystick button 1", "joystick button 2", "joystick button 3",
    "joystick button 4", "joystick button 5", "joystick button 6", "joystick button 7",
    "joystick button 8", "joystick button 9", "joystick button 10", "joystick button 11",
    "joystick button 12", "joystick button 13", "joystick button 14", "joystick button 15",
    "joystick button 16", "joystick button 17", "joystick button 18", "joystick button 19",
};
// clang-format on

// Index = joystick button number.
constexpr std::array<std::string_view, 10> kGamepadButtonNames = {
    "a", "b", "x", "y", "leftshoulder", "rightshoulder", "back", "start", "leftstick", "rightstick",
};

// Indexed by GamepadAxis.
constexpr std::array<std::string_view, kGamepadAxisCount> kGamepadAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger", "dpadx", "dpady",
};

// Reads one entry of "axes" or "buttons"; every check adds its own error line.
class EntryReader {
public:
    // Keeps references to the entry and the error vector, so both must outlive the reader. The
    // path is stored by value.
    EntryReader(const nlohmann::json& entry, std::string path, std::vector<std::string>& errors)
        : entry(entry), path(std::move(path)), errors(errors) {}

    // An empty field blames the entry as a whole. With path "input.axes[2]", field "positive[0]"
    // gives "input.axes[2].positive[0]: ...", while "" gives "input.axes[2]: ...".
    void Fail(const std::string& field, const std::string& message) {
        errors.push_back(path + (field.empty() ? "" : "." + field) + ": " + message);
    }

    // Catches misspelt optional fields, which would otherwise silently fall back to their
    // defaults.
    void CheckFields(const std::set<std::string>& allowed) {
        for (const auto& [key, value] : entry.items()) {
            if (!allowed.contains(key)) {
                Fail(key, "unknown field");
            }
        }
    }

    // The empty string returned after an error does not reach a finished map, because the added
    // error line makes FromJson reject it.
    std::string Name() {
        auto it = entry.find("name");
        if (it == entry.end()) {
            Fail("name", "missing");
            return "";
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            Fail("name", "expected a non-empty string, got " + QuoteJson(*it));
            return "";
        }
        return it->get<std::string>();
    }

    // A list of names turned into key codes by `lookup`; `what` names the kind in messages.
    template <typename Lookup>
    std::vector<KeyCode> Keys(const std::string& field, Lookup lookup, const std::string& what) {
        std::vector<KeyCode> keys;
        auto it = entry.find(field);
        if (it == entry.end()) {
            // An absent list is not an error here. ReadAxis and ReadButton decide afterwards
            // whether the entry has enough sources.
            return keys;
        }
        if (!it->is_array()) {
            Fail(field, "expected an array of names, got " + QuoteJson(*it));
            return keys;
        }
        // A bad item is reported and skipped, not treated as the end of the list, so two misspelt
        // names give two error lines.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& item = (*it)[i];
            std::string itemField = field + "[" + std::to_string(i) + "]";
            // The type test comes first because get<std::string>() throws on a non-string. A
            // number in the list becomes nullopt and is reported as an unknown name.
            std::optional<KeyCode> key = item.is_string() ? lookup(item.get<std::string>()) : std::nullopt;
            if (key) {
                keys.push_back(*key);
            } else {
                Fail(itemField, "unknown " + what + " " + QuoteJson(item));
            }
        }
        return keys;
    }

    // The return type is whatever optional the lookup gives, so the same code serves GamepadAxis
    // and MouseAxis. An empty result means either absent or invalid; the invalid case also leaves
    // an error line.
    template <typename Lookup>
    auto Named(const std::string& field, Lookup lookup, const std::string& what) -> decltype(lookup("")) {
        auto it = entry.find(field);
        if (it == entry.end()) {
            return std::nullopt;
        }
        auto value = it->is_string() ? lookup(it->get<std::string>()) : std::nullopt;
        if (!value) {
            Fail(field, "unknown " + what + " " + QuoteJson(*it));
        }
        return value;
    }

    // A number that `valid` accepts, or the fallback when absent; `rule` words the limit.
    template <typename Valid>
    float Number(const std::string& field, float fallback, Valid valid, const std::string& rule) {
        auto it = entry.find(field);
        if (it == entry.end()) {
            return fallback;
        }
        // The type test must stay on the left: get<float>() throws on a string, and `valid` needs
        // a converted value.
        if (!it->is_number() || !valid(it->get<float>())) {
            Fail(field, "expected a number " + rule + ", got " + QuoteJson(*it));
            return fallback;
        }
        return it->get<float>();
    }

    bool Flag(const std::string& field) {
        auto it = entry.find(field);
        if (it == entry.end()) {
            return false;
        }
        // Numbers are not accepted as booleans, so "snap": 1 is an error.
        if (!it->is_boolean()) {
            Fail(field, "expected true or false, got " + QuoteJson(*it));
            return false;
        }
        return it->get<bool>();
    }

    bool Has(const std::string& field) const { return entry.contains(field); }

private:
    const nlohmann::json& entry;
    std::string path;
    std::vector<std::string>& errors;
};

std::optional<MouseAxis> MouseAxisFromName(std::string_view name) {
    if (name == "x") {
        return MouseAxis::X;
    }
    if (name == "y") {
        return MouseAxis::Y;
    }
    return std::nullopt;
}

// Reads the fields first and checks their combination afterwards. It returns a binding even when
// errors were added, and relies on FromJson to throw it away.
AxisBinding ReadAxis(EntryReader& reader) {
    reader.CheckFields({"name", "positive", "negative", "gamepadAxis", "mouse", "gravity", "sensitivity",
                        "dead", "snap", "invert"});
    AxisBinding axis;
    axis.name = reader.Name();
    axis.positive = reader.Keys("positive", KeyCodeFromName, "key");
    axis.negative = reader.Keys("negative", KeyCodeFromName, "key");
    axis.gamepadAxis = reader.Named("gamepadAxis", GamepadAxisFromName, "gamepad axis");
    axis.mouse = reader.Named("mouse", MouseAxisFromName, "mouse axis");
    // Tests whether the fields are present, not whether they parsed. A misspelt gamepadAxis is
    // then reported once as unknown, without a second complaint that the axis has no source.
    bool hasKeysOrStick = reader.Has("positive") || reader.Has("negative") || reader.Has("gamepadAxis");
    if (reader.Has("mouse") && hasKeysOrStick) {
        reader.Fail("mouse", "a mouse axis takes no keys or gamepad axis");
    } else if (!reader.Has("mouse") && !hasKeysOrStick) {
        reader.Fail("", "needs positive, negative, gamepadAxis or mouse");
    }
    auto positive = [](float v) { return v > 0.0f; };
    axis.gravity = reader.Number("gravity", 3.0f, positive, "> 0");
    // The default depends on axis.mouse, so the mouse field has to be read before this line.
    // Without a "sensitivity" field, a mouse entry gets 0.1 and a key or stick entry gets 3.
    axis.sensitivity = reader.Number("sensitivity", axis.mouse ? 0.1f : 3.0f, positive, "> 0");
    // The upper bound is exclusive: a dead zone of 1 would cover the full -1..1 travel of a stick,
    // leaving nothing to read.
    axis.dead = reader.Number(
        "dead", 0.001f, [](float v) { return v >= 0.0f && v < 1.0f; }, "in [0, 1)");
    axis.snap = reader.Flag("snap");
    axis.invert = reader.Flag("invert");
    return axis;
}

ButtonBinding ReadButton(EntryReader& reader) {
    reader.CheckFields({"name", "keys", "gamepadButtons"});
    ButtonBinding button;
    button.name = reader.Name();
    button.keys = reader.Keys("keys", KeyCodeFromName, "key");
    std::vector<KeyCode> pad = reader.Keys("gamepadButtons", GamepadButtonFromName, "gamepad button");
    // Both sources end up in one list, keyboard first. "keys": ["space"] with "gamepadButtons":
    // ["a"] becomes {Space, JoystickButton0}, so code that reads a button needs to look only at
    // key codes.
    button.keys.insert(button.keys.end(), pad.begin(), pad.end());
    if (!reader.Has("keys") && !reader.Has("gamepadButtons")) {
        reader.Fail("", "needs keys or gamepadButtons");
    }
    return button;
}

// Runs `read` over input[field] when present.
template <typename Binding, typename Read>
std::vector<Binding> ReadList(const nlohmann::json& input, const std::string& field, Read read,
                              std::vector<std::string>& errors) {
    std::vector<Binding> list;
    auto it = input.find(field);
    if (it == input.end()) {
        // A missing list is valid and gives no bindings; FromJson accepts an object without "axes"
        // or "buttons".
        return list;
    }
    if (!it->is_array()) {
        errors.push_back("input." + field + ": expected an array, got " + QuoteJson(*it));
        return list;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        std::string path = "input." + field + "[" + std::to_string(i) + "]";
        // EntryReader calls items() and find() expecting an object, so other values are stopped
        // here. The loop index still counts them, which keeps later paths in step with the
        // positions in the file.
        if (!(*it)[i].is_object()) {
            errors.push_back(path + ": expected an object, got " + QuoteJson((*it)[i]));
            continue;
        }
        EntryReader reader((*it)[i], path, errors);
        list.push_back(read(reader));
    }
    return list;
}

}  // namespace

// Indexes the table without a range check, so the key must be one of the declared enumerators.
std::string_view KeyCodeName(KeyCode key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}

// Linear search whose position is the enum value. "space" follows 26 letters, 10 digits and 4
// arrows, so it is found at index 40, which is KeyCode::Space.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    auto it = std::find(kKeyNames.begin(), kKeyNames.end(), name);
    if (it == kKeyNames.end()) {
        return std::nullopt;
    }
    return static_cast<KeyCode>(it - kKeyNames.begin());
}

// Offsets the table position from JoystickButton0, which needs the joystick enumerators to stay
// consecutive. "x" is at index 2 and becomes JoystickButton2.
std::optional<KeyCode> GamepadButtonFromName(std::string_view name) {
    auto it = std::find(kGamepadButtonNames.begin(), kGamepadButtonNames.end(), name);
    if (it == kGamepadButtonNames.end()) {
        return std::nullopt;
    }
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) +
                                (it - kGamepadButtonNames.begin()));
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    auto it = std::find(kGamepadAxisNames.begin(), kGamepadAxisNames.end(), name);
    if (it == kGamepadAxisNames.end()) {
        return std::nullopt;
    }
    return static_cast<GamepadAxis>(it - kGamepadAxisNames.begin());
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    return kGamepadAxisNames[static_cast<std::size_t>(axis)];
}

bool InputMap::HasAxis(std::string_view name) const {
    return std::any_of(axes.begin(), axes.end(), [&](const AxisBinding& a) { return a.name == name; });
}

bool InputMap::HasButton(std::string_view name) const {
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](const ButtonBinding& b) { return b.name == name; });
}

// Unknown fields do not stop the parse; both lists are still read so that their problems are
// reported in the same pass. A value that is not an object ends it at once.
std::optional<InputMap> InputMap::FromJson(const nlohmann::json& input, std::vector<std::string>& errors) {
    if (!input.is_object()) {
        errors.push_back("input: expected an object, got " + QuoteJson(input));
        return std::nullopt;
    }
    // The caller may pass a vector that already holds lines, so success is judged by growth and
    // not by emptiness.
    std::size_t errorsBefore = errors.size();
    for (const auto& [key, value] : input.items()) {
        if (key != "axes" && key != "buttons") {
            errors.push_back("input." + key + ": unknown field");
        }
    }
    InputMap map;
    map.axes = ReadList<AxisBinding>(input, "axes", ReadAxis, errors);
    map.buttons = ReadList<ButtonBinding>(input, "buttons", ReadButton, errors);
    if (errors.size() != errorsBefore) {
        return std::nullopt;
    }
    return map;
}

// The in-game menu axes use a rate of 1000 so that they jump: in a frame of 1/60 s the value may
// move about 16.7 units, far more than the 2 units between -1 and 1.
nlohmann::json DefaultInputMapJson() {
    return nlohmann::json::parse(R"({
  "axes": [
    {"name": "Horizontal", "positive": ["d", "right"], "negative": ["a", "left"],
     "gamepadAxis": "leftx", "gravity": 3, "sensitivity": 3, "dead": 0.19, "snap": true},
    {"name": "Vertical", "positive": ["w", "up"], "negative": ["s", "down"],
     "gamepadAxis": "lefty", "gravity": 3, "sensitivity": 3, "dead": 0.19, "snap": true},
    {"name": "Mouse X", "mouse": "x", "sensitivity": 0.1},
    {"name": "Mouse Y", "mouse": "y", "sensitivity": 0.1},
    {"name": "VerticalIngameMenu", "positive": ["up", "w"], "negative": ["down", "s"],
     "gamepadAxis": "dpady", "gravity": 1000, "sensitivity": 1000, "dead": 0.19, "snap": true},
    {"name": "HorizontalIngameMenu", "positive": ["right", "d"], "negative": ["left", "a"],
     "gamepadAxis": "dpadx", "gravity": 1000, "sensitivity": 1000, "dead": 0.19, "snap": true}
  ],
  "buttons": [
    {"name": "Jump", "keys": ["space"], "gamepadButtons": ["a"]},
    {"name": "GravityChange", "keys": ["g"], "gamepadButtons": ["x"]},
    {"name": "Submit", "keys": ["return"], "gamepadButtons": ["a"]},
    {"name": "Cancel", "keys": ["escape"], "gamepadButtons": ["b"]}
  ]
})");
}

// An error in the built-in text is logged and leaves an empty map instead of stopping the program.
// Lookups on that map then find no axes or buttons.
InputMap DefaultInputMap() {
    std::vector<std::string> errors;
    std::optional<InputMap> map = InputMap::FromJson(DefaultInputMapJson(), errors);
    for (const std::string& error : errors) {
        Log("default input map: " + error);
    }
    return map.value_or(InputMap{});
}

}  // namespace pf
