#pragma once
// The XR device layer (which device is loaded, enabled, present) and the headset runtime
// (hand controller, display, recentre) as game code reads them.
//
// What the machine offers comes from an XrProfile, chosen for the installed device profile
// (XrProfile::For(pf::Device())) the first time either class is used, or installed by
// detail::ResetXr. The "headset" preset loads "Oculus", reports it present, a right-hand
// controller, a Go headset and display rates 60 and 72 Hz; the "phone" preset offers the
// phone-viewer device "cardboard" (present once loaded, nothing loaded at start); other
// presets load nothing.
//
// Controller buttons, touches and rotation come from the current pf::Input controller state
// (so the input timeline drives them); the runtime adds which hand holds the controller and
// the touch edges. Down / up edges and "touch began" hold for exactly one frame.
// Everything runs on the update thread.

#include "platform/core/math.h"
#include "platform/input/device.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class ControllerHand { None, Right, Left };

enum class HeadsetType { Unknown, GearVR, Go, Quest, Rift };

std::string_view HeadsetTypeName(HeadsetType type);  // "GearVR", "Go", ...; "Unknown"

struct XrProfile {
    std::vector<std::string> supportedDevices;  // device names LoadDevice accepts
    std::string loadedDevice;                   // loaded at start; "" = none
    bool enabledAtStart = false;
    bool present = false;                                  // a headset is worn once a device is loaded
    ControllerHand controllerHand = ControllerHand::None;  // the hand that holds the controller
    HeadsetType headsetType = HeadsetType::Unknown;
    std::vector<float> refreshRates;  // Hz, ascending; empty = no headset display
    float refreshRate = 0;            // Hz at start, one of refreshRates (0 = none)

    static XrProfile For(const DeviceProfile& device);
};

// The XR device layer.
class XR {
public:
    // "" when nothing was ever loaded, "None" after LoadDevice("None"); otherwise the name
    // as the supported list spells it.
    static const std::string& LoadedDeviceName();
    // Takes effect at the start of the next frame (the caller waits one frame). "None" or ""
    // unloads and disables; a name matches the supported list ignoring case, and loading
    // keeps the enabled flag as it was; an unknown name is logged and changes nothing.
    static void LoadDevice(std::string_view name);
    // Enabling with no device loaded is logged and leaves XR disabled.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // A device is loaded, enabled, and the profile reports a headset.
    static bool DevicePresent();
    static const std::vector<std::string>& SupportedDevices();
    // Scale of the eye buffers, 1 = native. Clamped to 0.1..2; non-finite values are
    // logged and ignored.
    static float EyeTextureResolutionScale();
    static void SetEyeTextureResolutionScale(float scale);
    // Re-centres head tracking on the current pose (counts in Headset::RecentreCount).
    static void Recentre();
};

// The headset runtime: controller, display, recentre.
class Headset {
public:
    // True once the device layer has a device loaded (the runtime is up).
    static bool RuntimeReady();
    static HeadsetType Type();

    // The hand whose controller is connected; None when the controller is off.
    static ControllerHand ConnectedController();
    static bool ControllerConnected(ControllerHand hand);

    // Buttons by free name ("Trigger", "Back", "One", "Touchpad", ...) on the controller
    // of `hand`; false for a hand without a connected controller.
    static bool Button(std::string_view name, ControllerHand hand);
    static bool ButtonDown(std::string_view name, ControllerHand hand);
    static bool ButtonUp(std::string_view name, ControllerHand hand);
    // Any button of the controller of `hand` went down this frame.
    static bool AnyButtonDown(ControllerHand hand);
    // 1 while the named button is held, else 0 (the stand-in has no analogue triggers).
    static float Axis(std::string_view name, ControllerHand hand);
    static Vector2 Thumbstick(ControllerHand hand);  // (0, 0): this headset has none

    // The headset's own touchpad (a Gear VR's side pad): "One" (a tap), "Back"; false
    // until the runtime is up.
    static bool HeadsetTouchpadButton(std::string_view name);
    static bool HeadsetTouchpadButtonDown(std::string_view name);
    static bool HeadsetTouchpadButtonUp(std::string_view name);

    static bool TouchpadTouched(ControllerHand hand);
    static bool TouchpadTouchBegan(ControllerHand hand);   // this frame only
    static bool TouchpadTouchEnded(ControllerHand hand);   // this frame only
    static Vector2 TouchpadPosition(ControllerHand hand);  // -1..1 each way; (0, 0) untouched
    // Orientation in the tracking space; the last known one while disconnected.
    static Quaternion ControllerRotation(ControllerHand hand);

    static const std::vector<float>& DisplayRefreshRates();  // Hz
    static float DisplayFrequency();                         // Hz, 0 without a display
    // Only a rate from DisplayRefreshRates is taken (within 0.01 Hz); others are logged.
    static void SetDisplayFrequency(float hz);

    // Re-centres the headset pose; the same counter as XR::Recentre.
    static void Recentre();
    static int RecentreCount();
};

namespace detail {
// Installs a fresh state from `profile` (tests; the runner relies on the first-use default).
void ResetXr(const XrProfile& profile);
// Once per frame right after input: applies a pending device load, derives touch edges.
void XrFrame();
}  // namespace detail

}  // namespace pf
