#pragma once
// Key codes, gamepad names and the named axes and buttons the game reads, configured by
// the "input" object of content/project.json:
//
//   {"axes": [
//      {"name": "Horizontal", "positive": ["d", "right"], "negative": ["a", "left"],
//       "gamepadAxis": "leftx", "gravity": 3, "sensitivity": 3, "dead": 0.19, "snap": true},
//      {"name": "Mouse X", "mouse": "x", "sensitivity": 0.1}],
//    "buttons": [
//      {"name": "Jump", "keys": ["space"], "gamepadButtons": ["a"]}]}
//
// Axis entry fields ("name" and at least one source are required):
//   positive, negative  key names (KeyCodeName) that push toward +1 / -1. Keys give exactly
//                       ±1 raw (0 when both directions are held); the smoothed value moves
//                       toward the target at `sensitivity` units/s and back toward 0 at
//                       `gravity` units/s (unscaled time). Use large rates (1000) to jump.
//   gamepadAxis         "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
//                       "dpadx", "dpady" (y up and x right are positive; triggers 0..1).
//                       Not smoothed: |v| <= dead reads 0, the rest is rescaled so that a full
//                       deflection still reads 1.
//   mouse               "x" or "y": the frame's mouse movement in pixels times `sensitivity`,
//                       not bounded and not smoothed. Excludes the other sources.
//   gravity             > 0, default 3.
//   sensitivity         > 0, default 3 (0.1 for mouse entries).
//   dead                0 <= dead < 1, default 0.001.
//   snap                default false: jump to 0 when the opposite direction is pressed.
//   invert              default false: negates keys, stick and mouse.
// Button entry fields: "name", and "keys" and/or "gamepadButtons" ("a", "b", "x", "y",
// "leftshoulder", "rightshoulder", "back", "start", "leftstick", "rightstick", which are
// "joystick button 0" .. "joystick button 9").
// Several entries with the same name combine: the largest magnitude wins (the earlier entry
// on a tie). Axes and buttons are separate names: GetButton on an axis name is an unknown
// button, and a name may be both an axis and a button.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.h"

namespace pf {

// clang-format off
enum class KeyCode {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
    JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
};
// clang-format on
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::JoystickButton19) + 1;

// Lower-case names: "a", "0", "up", "down", "left", "right", "space", "return", "escape",
// "backspace", "tab", "delete", "left shift", "right shift", "left ctrl", "right ctrl",
// "left alt", "right alt", "f1", "joystick button 0".
std::string_view KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);  // exact, lower case

// A settings field holding an optional key: a key name as above, or null / ""
// for none. An unknown name is a load error naming it.
template <>
struct Codec<std::optional<KeyCode>> {
    static void Read(const Json& v, std::optional<KeyCode>& out, LoadContext& ctx) {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            out.reset();
        } else if (!v.is_string()) {
            ctx.Error(std::string("expected a key name such as \"space\", got ") + v.type_name());
        } else if (const std::optional<KeyCode> key = KeyCodeFromName(v.get<std::string>())) {
            out = key;
        } else {
            ctx.Error("unknown key " + v.dump());
        }
    }
    static Json Schema() { return {{"type", {"string", "null"}}}; }
    static Json Write(const std::optional<KeyCode>& v) {
        return v ? Json(std::string(KeyCodeName(*v))) : Json();
    }
};

// The gamepad button names above, as joystick buttons.
std::optional<KeyCode> GamepadButtonFromName(std::string_view name);

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, DpadX, DpadY };
inline constexpr int kGamepadAxisCount = 8;
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);  // the name GamepadAxisFromName reads

enum class MouseAxis { X, Y };

struct AxisBinding {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    std::optional<GamepadAxis> gamepadAxis;
    std::optional<MouseAxis> mouse;
    float gravity = 3.0f;      // units/s back to 0
    float sensitivity = 3.0f;  // units/s toward the target; pixel scale for mouse entries
    float dead = 0.001f;       // gamepad dead zone
    bool snap = false;
    bool invert = false;
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;  // gamepad buttons are stored as their joystick buttons
};

struct InputMap {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    bool HasAxis(std::string_view name) const;
    bool HasButton(std::string_view name) const;

    // Parses the "input" object. Each problem adds one line naming the field and value,
    // e.g. `input.axes[2].positive[0]: unknown key "spce"`; any problem rejects the whole
    // map (nullopt). Does not log: the caller reports the lines with its file name.
    static std::optional<InputMap> FromJson(const nlohmann::json& input, std::vector<std::string>& errors);
};

// The bindings the game needs, in the format above: "Horizontal", "Vertical" (arrows, WASD,
// left stick), "Mouse X", "Mouse Y", "Jump" (space, a), "GravityChange" (g, x), "Submit"
// (return, a), "Cancel" (escape, b), "VerticalIngameMenu", "HorizontalIngameMenu" (arrows,
// WASD, d-pad; immediate).
nlohmann::json DefaultInputMapJson();
InputMap DefaultInputMap();

}  // namespace pf
