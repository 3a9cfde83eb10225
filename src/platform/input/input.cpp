/*
 * Turns the device state that sources write into per-frame answers for game code. BeginFrame
 * clears the one-frame raw fields, polls the sources into one shared raw state, then derives
 * edges, axis values and touch phases by comparing that state with what it remembered from the
 * previous frame. The static Input readers find the installed system through a file-local pointer
 * and return stored results, so repeated reads between two BeginFrame calls agree, except for UI
 * clicks, which are handed out once. BeginFrame must therefore run before the game reads a frame's
 * input, and once per frame, because a second call would consume the edges.
 */
#include "platform/input/input.h"

#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pf {
namespace {

// The installed system, not owned; the destructor clears it so that it can't dangle. Inside Smooth
// a parameter of the same name hides it.
InputSystem* current = nullptr;

// The one with the larger magnitude; `a` on a tie, so earlier entries win.
float LargerMagnitude(float a, float b) {
    // Only magnitudes are compared and the sign is kept: (0.3, -0.8) gives -0.8, while (-0.5, 0.5)
    // is a tie and gives -0.5.
    return std::abs(b) > std::abs(a) ? b : a;
}

// An empty binding list reads as not held, so an axis with keys on one side only still works.
bool AnyHeld(const std::bitset<kKeyCodeCount>& keys, const std::vector<KeyCode>& bound) {
    return std::any_of(bound.begin(), bound.end(),
                       [&](KeyCode k) { return keys[static_cast<std::size_t>(k)]; });
}

// |v| <= dead reads 0; the rest is stretched so that full deflection still reads 1.
float DeadZone(float v, float dead) {
    // With dead 0.2, an input of -0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and gets its sign back as
    // -0.5. Subtracting the dead zone first makes the output grow from 0 at its edge instead of
    // jumping to 0.2. The cap at 1 covers pads that report slightly more than full deflection.
    float magnitude = std::abs(v);
    if (magnitude <= dead) {
        return 0.0f;
    }
    return std::copysign(std::min(1.0f, (magnitude - dead) / (1.0f - dead)), v);
}

// Moves `current` toward `target`: away from 0 at the sensitivity rate, toward 0 at the
// gravity rate. Crossing 0 returns at gravity first (or jumps to 0 with snap), then goes on
// at sensitivity with the time left.
float Smooth(float current, float target, const AxisBinding& axis, float dt) {
    // The product is negative only when the two lie strictly on opposite sides of 0; if either is
    // 0 there is nothing to cross and the plain step below is enough.
    if (current * target < 0.0f) {
        if (axis.snap) {
            current = 0.0f;
        } else {
            // Splitting the step at 0 keeps the result independent of where the frame boundary
            // falls. From 0.5 toward -1 with gravity 5, sensitivity 2 and dt 0.2, reaching 0 takes
            // 0.1 s, and the remaining 0.1 s at sensitivity 2 ends at -0.2.
            float timeToZero = std::abs(current) / axis.gravity;
            if (dt <= timeToZero) {
                return Mathf::MoveTowards(current, 0.0f, axis.gravity * dt);
            }
            dt -= timeToZero;
            current = 0.0f;
        }
    }
    // Compared after a possible crossing, when current is 0, so the rest of such a step uses
    // sensitivity. Easing from 1 to 0.5 on the same side counts as returning and uses gravity.
    float rate = std::abs(target) > std::abs(current) ? axis.sensitivity : axis.gravity;
    return Mathf::MoveTowards(current, target, rate * dt);
}

using NameSet = std::set<std::string, std::less<>>;

// Names in a that are not in b: {"A", "Back"} minus {"Back"} gives {"A"}. set_difference needs
// both ranges sorted by the comparator it is given, which is why NameSet and this call both use
// std::less<>.
NameSet Difference(const NameSet& a, const NameSet& b) {
    NameSet out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()), std::less<>());
    return out;
}

// Before any system is installed every read lands here: neutral values, logged once.
const InputSystem* Installed() {
    // Static, so the message appears once per process, even if a system is installed later and
    // then removed again.
    static bool warned = false;
    if (!current && !warned) {
        warned = true;
        Log("Input: read before an input system was installed; reading neutral values");
    }
    return current;
}

// Guards the casts to an index in the mouse button readers; the arrays behind them hold three
// entries.
bool ValidMouseButton(int button) {
    return button >= 0 && button < 3;
}

}  // namespace

namespace {
// Single source for parsing, naming and listing orientations, so a new enum value needs an entry
// here to be reachable by name.
constexpr std::pair<std::string_view, DeviceOrientation> kOrientationNames[] = {
    {"unknown", DeviceOrientation::Unknown},
    {"portrait", DeviceOrientation::Portrait},
    {"portraitUpsideDown", DeviceOrientation::PortraitUpsideDown},
    {"landscapeLeft", DeviceOrientation::LandscapeLeft},
    {"landscapeRight", DeviceOrientation::LandscapeRight},
    {"faceUp", DeviceOrientation::FaceUp},
    {"faceDown", DeviceOrientation::FaceDown},
};
}  // namespace

// The match is exact and case-sensitive: "faceUp" is found, "FaceUp" gives nullopt.
std::optional<DeviceOrientation> DeviceOrientationFromName(std::string_view name) {
    for (const auto& [jmeno, orientation] : kOrientationNames) {
        if (jmeno == name) {
            return orientation;
        }
    }
    return std::nullopt;
}

// The returned view points at a string literal and stays valid for the whole run. A value without
// a table entry reads "unknown".
std::string_view DeviceOrientationName(DeviceOrientation orientation) {
    for (const auto& [jmeno, o] : kOrientationNames) {
        if (o == orientation) {
            return jmeno;
        }
    }
    return "unknown";
}

std::string DeviceOrientationList() {
    std::string list;
    for (const auto& entry : kOrientationNames) {
        list += (list.empty() ? "" : ", ") + std::string(entry.first);
    }
    return list;
}

// The smoothed initializer reads the member map, not the moved-from parameter. That works because
// map is declared before smoothed in the class, so the declaration order matters.
InputSystem::InputSystem(InputMap inputMap, const DeviceProfile& device)
    : map(std::move(inputMap)), smoothed(map.axes.size(), 0.0f) {
    raw.mousePresent = device.mousePresent;
    raw.gyroSupported = device.gyroSupported;
    raw.controller.connected = device.isHeadsetTarget;
    // A handheld starts held the way this landscape game is played.
    if (device.deviceType == DeviceType::Handheld && !device.isHeadsetTarget) {
        raw.deviceOrientation = DeviceOrientation::LandscapeLeft;
    }
    // Seeding the names here is what lets FindAxis and FindButton tell a mapped name at rest from
    // an unknown one. Bindings that share a name collapse into one entry.
    for (const AxisBinding& axis : map.axes) {
        axes[axis.name] = AxisValue{};
    }
    for (const ButtonBinding& button : map.buttons) {
        buttons[button.name] = ButtonState{};
    }
}

// Only the installed system clears the pointer; destroying another one leaves the installed one in
// place.
InputSystem::~InputSystem() {
    if (current == this) {
        current = nullptr;
    }
}

// Adding the same source twice makes it poll twice per frame; RemoveSource then drops both
// entries. Removing a source that was not added does nothing.
void InputSystem::AddSource(InputSource& source) {
    sources.push_back(&source);
}

void InputSystem::RemoveSource(InputSource& source) {
    std::erase(sources, &source);
}

void InputSystem::SetCurrent(InputSystem* system) {
    current = system;
}

InputSystem* InputSystem::Current() {
    return current;
}

// The order matters: per-frame fields are cleared before the sources write to them, and deriving
// starts only after the last source has polled, so the sources act together as one device state.
void InputSystem::BeginFrame(int frame, double realTime, float unscaledDeltaTime) {
    raw.mouseDelta = Vector2{};
    raw.uiClicks.clear();
    for (InputSource* source : sources) {
        source->Poll(raw, frame, realTime);
    }
    DeriveKeys();
    DeriveButtons();
    // A negative step is treated as 0, which leaves smoothed values where they are instead of
    // pushing them away from their target.
    DeriveAxes(std::max(0.0f, unscaledDeltaTime));
    DeriveTouches();
    DeriveController();
    // Clicks are collected across frames because raw.uiClicks is cleared at the next BeginFrame,
    // while TakeUiClicks may be called less often than that.
    pendingUiClicks.insert(pendingUiClicks.end(), raw.uiClicks.begin(), raw.uiClicks.end());
    WarnUnmappedScripts();
}

// Edges are differences between this frame's held state and the last one, so the remembered state
// must be overwritten last. A key held over three frames reads down on the first only, and up on
// the first frame without it.
void InputSystem::DeriveKeys() {
    keysDown = raw.keys & ~keysBefore;
    keysUp = keysBefore & ~raw.keys;
    keysBefore = raw.keys;
    for (std::size_t b = 0; b < raw.mouseButtons.size(); ++b) {
        mouseDown[b] = raw.mouseButtons[b] && !mouseBefore[b];
        mouseUp[b] = !raw.mouseButtons[b] && mouseBefore[b];
    }
    mouseBefore = raw.mouseButtons;
}

// Bindings with the same name and the scripted set are merged before the edges are taken. Pressing
// a second bound key while the first is held gives no new down, and up comes only when nothing
// holds the button any more.
void InputSystem::DeriveButtons() {
    for (auto& [name, state] : buttons) {
        bool held = raw.scriptedButtons.contains(name);
        for (const ButtonBinding& binding : map.buttons) {
            held = held || (binding.name == name && AnyHeld(raw.keys, binding.keys));
        }
        // Both edges compare with last frame's held value, so held is assigned after them.
        state.down = held && !state.held;
        state.up = !held && state.held;
        state.held = held;
    }
}

void InputSystem::DeriveAxes(float dt) {
    // The merge below keeps the larger magnitude, so without this reset an axis would stay stuck
    // at its past peak.
    for (auto& [name, value] : axes) {
        value = AxisValue{};
    }
    // Works per binding, then merges bindings of the same name. Smoothing state is kept by index,
    // so a key pair and another entry for the same axis name ease independently.
    for (std::size_t i = 0; i < map.axes.size(); ++i) {
        const AxisBinding& axis = map.axes[i];
        // Scripted values persist in raw until a source changes them. They are taken as given:
        // invert flips keys, stick and mouse, but not the script.
        auto script = raw.scriptedAxes.find(axis.name);
        float scripted = script == raw.scriptedAxes.end() ? 0.0f : script->second;
        float sign = axis.invert ? -1.0f : 1.0f;
        AxisValue entry;
        if (axis.mouse) {
            float delta = *axis.mouse == MouseAxis::X ? raw.mouseDelta.x : raw.mouseDelta.y;
            // Mouse movement is already a per-frame amount, so it is neither smoothed nor scaled
            // by dt: 10 pixels at sensitivity 0.1 read 1.0. The scripted value is not clamped
            // here, unlike for key axes.
            entry.value = LargerMagnitude(sign * delta * axis.sensitivity, scripted);
            entry.raw = entry.value;
        } else {
            // Holding both directions cancels to 0. Several keys held on one side still count as
            // 1.
            float keys = sign * (static_cast<float>(AnyHeld(raw.keys, axis.positive)) -
                                 static_cast<float>(AnyHeld(raw.keys, axis.negative)));
            // Keys come first and win a tie: key 1 against script -1 gives 1.
            float target = LargerMagnitude(keys, std::clamp(scripted, -1.0f, 1.0f));
            smoothed[i] = Smooth(smoothed[i], target, axis, dt);
            float stick = 0.0f;
            if (axis.gamepadAxis) {
                stick =
                    sign * DeadZone(raw.gamepadAxes[static_cast<std::size_t>(*axis.gamepadAxis)], axis.dead);
            }
            // The stick skips smoothing, being analog already, and competes with the eased key
            // value. With keys at 0.4 and the stick at -0.7 the axis reads -0.7.
            entry.value = LargerMagnitude(smoothed[i], stick);
            entry.raw = LargerMagnitude(target, stick);
        }
        AxisValue& combined = axes[axis.name];
        combined.value = LargerMagnitude(combined.value, entry.value);
        combined.raw = LargerMagnitude(combined.raw, entry.raw);
    }
}

// Builds the game's touches from the raw fingers and prunes the raw list at the same time. Whether
// a finger id is in fingersSeen decides between Began and the later phases.
void InputSystem::DeriveTouches() {
    touches.clear();
    std::vector<RawTouch> kept;
    for (const RawTouch& finger : raw.touches) {
        Touch touch{finger.fingerId, finger.position, Vector2{}, TouchPhase::Began};
        auto seen = fingersSeen.find(finger.fingerId);
        // A new finger reads Began whatever its state, and is kept even if already lifted. A tap
        // shorter than a frame thus reads Began now and Ended on the next frame, when the kept
        // Lifted entry is found in fingersSeen.
        if (seen == fingersSeen.end()) {
            fingersSeen[finger.fingerId] = finger.position;
            kept.push_back(finger);
        } else {
            touch.deltaPosition = finger.position - seen->second;
            seen->second = finger.position;
            switch (finger.state) {
                case RawTouch::State::Down:
                    touch.phase =
                        touch.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
                    kept.push_back(finger);
                    break;
                case RawTouch::State::Lifted:
                    // Not added to kept, so the finger is reported this one last time and its id
                    // can begin a new touch on the next frame.
                    touch.phase = TouchPhase::Ended;
                    break;
                case RawTouch::State::Canceled:
                    touch.phase = TouchPhase::Canceled;
                    break;
            }
        }
        touches.push_back(touch);
    }
    raw.touches = std::move(kept);
    // Forgets ids that left the raw list, by a lift or because a source dropped them. It runs
    // after raw.touches is replaced, since it checks against the kept fingers; a stale id would
    // make a reused finger skip Began.
    std::erase_if(fingersSeen, [&](const auto& seen) {
        return std::none_of(raw.touches.begin(), raw.touches.end(),
                            [&](const RawTouch& finger) { return finger.fingerId == seen.first; });
    });
}

// Same scheme as DeriveKeys, on sets of names. Controller and headset are tracked apart, so "Back"
// on one gives no edge on the other.
void InputSystem::DeriveController() {
    controllerDown = Difference(raw.controller.buttons, controllerBefore);
    controllerUp = Difference(controllerBefore, raw.controller.buttons);
    controllerBefore = raw.controller.buttons;
    headsetDown = Difference(raw.headsetButtons, headsetBefore);
    headsetUp = Difference(headsetBefore, raw.headsetButtons);
    headsetBefore = raw.headsetButtons;
}

// Scripted values are only looked up by names from the map, so an unmapped name has no effect on
// any axis or button. This runs each frame and relies on LogOnce to keep the log short.
void InputSystem::WarnUnmappedScripts() {
    for (const auto& [name, value] : raw.scriptedAxes) {
        if (!axes.contains(name)) {
            ReportUnknown("scripted axis", name);
        }
    }
    for (const std::string& name : raw.scriptedButtons) {
        if (!buttons.contains(name)) {
            ReportUnknown("scripted button", name);
        }
    }
}

// The pointer refers to an entry inside the system's map; the Input readers use it at once and
// don't store it.
const InputSystem::AxisValue* InputSystem::FindAxis(std::string_view name) const {
    auto it = axes.find(name);
    if (it == axes.end()) {
        ReportUnknown("axis", name);
        return nullptr;
    }
    return &it->second;
}

const InputSystem::ButtonState* InputSystem::FindButton(std::string_view name) const {
    auto it = buttons.find(name);
    if (it == buttons.end()) {
        ReportUnknown("button", name);
        return nullptr;
    }
    return &it->second;
}

// The kind is part of the line, so the same name asked for as an axis and as a button is logged
// once for each.
void InputSystem::ReportUnknown(std::string_view kind, std::string_view name) const {
    LogOnce("Input: unknown " + std::string(kind) + " \"" + std::string(name) + "\"");
}

void InputSystem::LogOnce(const std::string& line) const {
    // insert reports whether the line was new. The set is mutable so that const lookups can record
    // what they logged.
    if (reported.insert(line).second) {
        Log(line);
    }
}

// ---- Input ------------------------------------------------------------------

float Input::GetAxis(std::string_view name) {
    const InputSystem* system = Installed();
    const InputSystem::AxisValue* axis = system ? system->FindAxis(name) : nullptr;
    return axis ? axis->value : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const InputSystem* system = Installed();
    const InputSystem::AxisValue* axis = system ? system->FindAxis(name) : nullptr;
    return axis ? axis->raw : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const InputSystem* system = Installed();
    const InputSystem::ButtonState* button = system ? system->FindButton(name) : nullptr;
    return button && button->held;
}

bool Input::GetButtonDown(std::string_view name) {
    const InputSystem* system = Installed();
    const InputSystem::ButtonState* button = system ? system->FindButton(name) : nullptr;
    return button && button->down;
}

bool Input::GetButtonUp(std::string_view name) {
    const InputSystem* system = Installed();
    const InputSystem::ButtonState* button = system ? system->FindButton(name) : nullptr;
    return button && button->up;
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* system = Installed();
    return system && system->raw.keys[static_cast<std::size_t>(key)];
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* system = Installed();
    return system && system->keysDown[static_cast<std::size_t>(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* system = Installed();
    return system && system->keysUp[static_cast<std::size_t>(key)];
}

// Covers the key bitset and the mouse buttons only; touches, scripted buttons and the controller
// or headset sets don't count.
bool Input::AnyKeyDown() {
    const InputSystem* system = Installed();
    if (!system) {
        return false;
    }
    return system->keysDown.any() ||
           std::any_of(system->mouseDown.begin(), system->mouseDown.end(), [](bool down) { return down; });
}

bool Input::GetMouseButton(int button) {
    const InputSystem* system = Installed();
    return system && ValidMouseButton(button) && system->raw.mouseButtons[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* system = Installed();
    return system && ValidMouseButton(button) && system->mouseDown[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* system = Installed();
    return system && ValidMouseButton(button) && system->mouseUp[static_cast<std::size_t>(button)];
}

Vector2 Input::MousePosition() {
    const InputSystem* system = Installed();
    return system ? system->raw.mousePosition : Vector2{};
}

bool Input::MousePresent() {
    const InputSystem* system = Installed();
    return system && system->raw.mousePresent;
}

int Input::TouchCount() {
    const InputSystem* system = Installed();
    return system ? static_cast<int>(system->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* system = Installed();
    if (!system) {
        return Touch{};
    }
    if (index < 0 || index >= static_cast<int>(system->touches.size())) {
        // The index is part of the message, so each bad index is logged once per system.
        system->LogOnce("Input: touch index " + std::to_string(index) + " out of range");
        return Touch{};
    }
    return system->touches[static_cast<std::size_t>(index)];
}

const std::vector<std::string>& Input::JoystickNames() {
    // Gives the returned reference something to refer to when no system is installed. Otherwise it
    // refers to live state that sources may change on the next poll, so copy the names to keep
    // them.
    static const std::vector<std::string> none;
    const InputSystem* system = Installed();
    return system ? system->raw.joystickNames : none;
}

float Input::GamepadAxisValue(GamepadAxis axis) {
    const InputSystem* system = Installed();
    return system ? system->raw.gamepadAxes[static_cast<std::size_t>(axis)] : 0.f;
}

bool Input::GyroSupported() {
    const InputSystem* system = Installed();
    return system && system->raw.gyroSupported;
}

DeviceOrientation Input::GetDeviceOrientation() {
    const InputSystem* system = Installed();
    return system ? system->raw.deviceOrientation : DeviceOrientation::Unknown;
}

Quaternion Input::GyroAttitude() {
    const InputSystem* system = Installed();
    return system ? system->raw.gyroAttitude : Quaternion::Identity;
}

Vector3 Input::Acceleration() {
    const InputSystem* system = Installed();
    return system ? system->raw.acceleration : Vector3{};
}

bool Input::ControllerConnected() {
    const InputSystem* system = Installed();
    return system && system->raw.controller.connected;
}

bool Input::ControllerButton(std::string_view name) {
    const InputSystem* system = Installed();
    return system && system->raw.controller.buttons.contains(name);
}

bool Input::HeadsetButton(std::string_view name) {
    const InputSystem* system = Installed();
    return system && system->raw.headsetButtons.contains(name);
}

bool Input::HeadsetButtonDown(std::string_view name) {
    const InputSystem* system = Installed();
    return system && system->headsetDown.contains(name);
}

bool Input::HeadsetButtonUp(std::string_view name) {
    const InputSystem* system = Installed();
    return system && system->headsetUp.contains(name);
}

bool Input::ControllerAnyButtonDown() {
    const InputSystem* system = Installed();
    return system && !system->controllerDown.empty();
}

bool Input::ControllerButtonDown(std::string_view name) {
    const InputSystem* system = Installed();
    return system && system->controllerDown.contains(name);
}

bool Input::ControllerButtonUp(std::string_view name) {
    const InputSystem* system = Installed();
    return system && system->controllerUp.contains(name);
}

bool Input::ControllerTouchpadTouched() {
    const InputSystem* system = Installed();
    return system && system->raw.controller.touchpadTouched;
}

// Returns the stored position whether or not the pad is touched; check ControllerTouchpadTouched
// before using it.
Vector2 Input::ControllerTouchpad() {
    const InputSystem* system = Installed();
    return system ? system->raw.controller.touchpad : Vector2{};
}

Quaternion Input::ControllerRotation() {
    const InputSystem* system = Installed();
    return system ? system->raw.controller.rotation : Quaternion::Identity;
}

const std::string& Input::PointerTarget() {
    // Same reason as in JoystickNames: the function returns a reference and needs a lasting empty
    // string.
    static const std::string none;
    const InputSystem* system = Installed();
    return system ? system->raw.controller.pointerTarget : none;
}

std::optional<InputRay> Input::PointerRay() {
    const InputSystem* system = Installed();
    return system ? system->raw.controller.pointerRay : std::nullopt;
}

// Swapping with an empty vector hands over the clicks and clears the queue in one step, so a
// second call before the next BeginFrame returns nothing. It goes through the file-local pointer
// because Installed returns a const system.
std::vector<std::string> Input::TakeUiClicks() {
    if (!Installed()) {
        return {};
    }
    std::vector<std::string> clicks;
    clicks.swap(current->pendingUiClicks);
    return clicks;
}

}  // namespace pf
