#pragma once
// Input as game code reads it: pf::Input::GetAxis("Horizontal"), GetButtonDown("Jump"), ...
//
// Devices sit behind InputSource. Each frame the runner calls InputSystem::BeginFrame, which
// lets every source update the low-level RawInput, then derives what the frame reads: key,
// button and mouse-button edges (true for exactly one frame), smoothed axes, touch phases and
// the headset controller's button edges. Input depends on real (unscaled) time only, so it
// keeps working while the game's time scale is 0.
//
// The runner owns one InputSystem and installs it with InputSystem::SetCurrent; tests make
// their own. pf::Input reads the installed one; before one is installed it reads neutral
// values and logs that once.

#include "platform/core/math.h"
#include "platform/input/device.h"
#include "platform/input/input_map.h"

#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger, as the game reads it this frame. A touch reads Began on its first frame,
// Moved or Stationary while it stays, Ended (or Canceled) on the frame it lifts, then it is
// gone. Positions are pixels with the origin at the lower left.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame; zero on Began
    TouchPhase phase = TouchPhase::Began;
};

// How the device is held, as its sensors report it (not the screen's orientation).
// Landscape left: turned a quarter counter-clockwise from portrait, the home side right.
enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// "unknown", "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", "faceUp",
// "faceDown"; nullopt for any other name.
std::optional<DeviceOrientation> DeviceOrientationFromName(std::string_view name);
std::string DeviceOrientationList();                                    // the names above, comma separated
std::string_view DeviceOrientationName(DeviceOrientation orientation);  // the name read above

struct InputRay {
    Vector3 origin;     // world units
    Vector3 direction;  // unit length
};

// A finger as a source reports it. Down while it touches; a source marks the lift with
// Lifted or Canceled and the system removes the touch once it has been read as Ended or
// Canceled (a touch that begins and lifts within one frame still reads Began first).
struct RawTouch {
    enum class State { Down, Lifted, Canceled };
    int fingerId = 0;
    Vector2 position;  // pixels, origin lower left
    State state = State::Down;
};

// The headset's hand controller.
struct RawController {
    bool connected = false;
    std::set<std::string, std::less<>> buttons;  // held, by free name: "Trigger", "Back", "A", ...
    bool touchpadTouched = false;
    Vector2 touchpad;  // -1..1 each way, meaningful while touched
    Quaternion rotation;
    std::string pointerTarget;  // object path the pointer rests on; "" for none
    std::optional<InputRay> pointerRay;
};

// The low-level device state that sources update. It persists from frame to frame: a source
// changes what changed. The system clears the per-frame fields (mouseDelta, uiClicks) before
// each poll.
struct RawInput {
    std::bitset<kKeyCodeCount> keys;                         // held; gamepad buttons are JoystickButton0..19
    std::array<float, kGamepadAxisCount> gamepadAxes{};      // -1..1, triggers 0..1, y up positive
    std::map<std::string, float, std::less<>> scriptedAxes;  // raw axis values set by name
    std::set<std::string, std::less<>> scriptedButtons;      // buttons held by name
    bool mousePresent = false;
    Vector2 mousePosition;               // pixels, origin lower left
    Vector2 mouseDelta;                  // pixels moved this frame
    std::array<bool, 3> mouseButtons{};  // 0 left, 1 right, 2 middle
    std::vector<RawTouch> touches;
    std::vector<std::string> joystickNames;  // "" = a slot whose pad was unplugged
    bool gyroSupported = false;
    Quaternion gyroAttitude;  // as the sensor reports it: right-handed, z mirrored from the world
    DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;
    bool arTracking = false;    // the AR layer tracks a surface
    float arPlaneHeight = 0.f;  // height of the tracked surface in tracking space (m)
    Vector3 acceleration;       // in g
    RawController controller;
    std::set<std::string, std::less<>> headsetButtons;  // held on the headset's own touchpad: "One", "Back"
    std::vector<std::string> uiClicks;                  // object paths clicked this frame, in order
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Updates `raw` for frame `frame` at `realTime` seconds since start (unscaled).
    virtual void Poll(RawInput& raw, int frame, double realTime) = 0;
};

class InputSystem {
public:
    // mousePresent and gyroSupported start as the device says; the controller starts
    // connected on a headset target; a handheld starts held in landscape left.
    explicit InputSystem(InputMap map, const DeviceProfile& device = Device());
    ~InputSystem();  // uninstalls itself when current
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Not owned; a source must outlive the system or be removed first. Sources poll in the
    // order they were added.
    void AddSource(InputSource& source);
    void RemoveSource(InputSource& source);

    // Polls the sources, then derives this frame's edges, axes and touches.
    // unscaledDeltaTime (seconds, real time) drives the axis smoothing.
    void BeginFrame(int frame, double realTime, float unscaledDeltaTime);

    static void SetCurrent(InputSystem* system);  // nullptr uninstalls; not owned
    static InputSystem* Current();

    const RawInput& Raw() const { return raw; }

private:
    friend class Input;

    struct AxisValue {
        float value = 0.0f;
        float raw = 0.0f;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void DeriveKeys();
    void DeriveButtons();
    void DeriveAxes(float dt);
    void DeriveTouches();
    void DeriveController();
    void WarnUnmappedScripts();
    // nullptr, logged once per name, when the map has no such axis or button.
    const AxisValue* FindAxis(std::string_view name) const;
    const ButtonState* FindButton(std::string_view name) const;
    // Logs `Input: unknown <kind> "<name>"` the first time that name is asked for.
    void ReportUnknown(std::string_view kind, std::string_view name) const;
    void LogOnce(const std::string& line) const;

    InputMap map;
    std::vector<InputSource*> sources;
    RawInput raw;

    std::bitset<kKeyCodeCount> keysBefore;
    std::bitset<kKeyCodeCount> keysDown;
    std::bitset<kKeyCodeCount> keysUp;
    std::array<bool, 3> mouseBefore{};
    std::array<bool, 3> mouseDown{};
    std::array<bool, 3> mouseUp{};
    std::map<std::string, ButtonState, std::less<>> buttons;
    std::vector<float> smoothed;  // per map.axes entry: its keys' (and script's) smoothed value
    std::map<std::string, AxisValue, std::less<>> axes;
    std::vector<Touch> touches;
    std::map<int, Vector2> fingersSeen;  // fingers already read as Began, at their last position
    std::set<std::string, std::less<>> controllerBefore;
    std::set<std::string, std::less<>> controllerDown;
    std::set<std::string, std::less<>> controllerUp;
    std::set<std::string, std::less<>> headsetBefore;
    std::set<std::string, std::less<>> headsetDown;
    std::set<std::string, std::less<>> headsetUp;
    std::vector<std::string> pendingUiClicks;
    mutable std::set<std::string, std::less<>> reported;  // lines already logged
};

// The game's view of the current InputSystem. Unknown axis or button names read 0 / false.
class Input {
public:
    // Smoothed: -1..1 for key and stick axes; mouse axes give this frame's movement times
    // the sensitivity, not bounded.
    static float GetAxis(std::string_view name);
    // Unsmoothed: exactly -1, 0 or 1 from keys, the stick value after the dead zone.
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();  // a key, gamepad button or mouse button went down this frame

    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle; others read false
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();  // pixels, origin lower left
    static bool MousePresent();

    static int TouchCount();
    static Touch GetTouch(int index);  // 0 <= index < TouchCount(); else logs, fingerId -1

    // Connected controller names in slot order, as the platform reports them: an empty
    // string is a slot whose pad was unplugged and is kept, not removed.
    static const std::vector<std::string>& JoystickNames();

    // A gamepad axis as the pad reports it (sticks -1..1, triggers 0..1), without dead zone.
    static float GamepadAxisValue(GamepadAxis axis);

    static bool GyroSupported();
    // Right-handed, as the sensor reports it; the game mirrors z (x, y, -z, -w).
    static Quaternion GyroAttitude();
    static DeviceOrientation GetDeviceOrientation();
    static Vector3 Acceleration();  // in g

    // The headset's hand controller. Button names are free strings ("Trigger", "Back",
    // "Touchpad", "A", ...); edges behave like keys.
    static bool ControllerConnected();
    static bool ControllerButton(std::string_view name);
    static bool ControllerButtonDown(std::string_view name);
    static bool ControllerButtonUp(std::string_view name);
    static bool ControllerAnyButtonDown();  // any controller button went down this frame
    // The headset's own touchpad ("One" = a tap, "Back"); edges like keys.
    static bool HeadsetButton(std::string_view name);
    static bool HeadsetButtonDown(std::string_view name);
    static bool HeadsetButtonUp(std::string_view name);
    static bool ControllerTouchpadTouched();
    static Vector2 ControllerTouchpad();  // -1..1 each way
    static Quaternion ControllerRotation();
    static const std::string& PointerTarget();  // object path, "" for none
    static std::optional<InputRay> PointerRay();
    // UI clicks by object path since the last call, in order; the runner routes them.
    static std::vector<std::string> TakeUiClicks();
};

}  // namespace pf
