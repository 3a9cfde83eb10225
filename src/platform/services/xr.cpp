/*
 * Holds one process-wide XrState and answers the XR and Headset calls from it, joined with the
 * live controller state in Input. The state is built from a profile on first use, or replaced
 * whole by ResetXr. Setters write to it directly, except that LoadDevice only parks a request,
 * which XrFrame applies in a later frame. XrFrame also samples the touchpad to derive the touch
 * edges, so it has to run once per frame, after input and before game code reads them.
 */
#include "platform/services/xr.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pf {
namespace {

constexpr float kMinEyeScale = 0.1f;
constexpr float kMaxEyeScale = 2.0f;
constexpr float kRateTolerance = 0.01f;  // Hz

// There is a single slot for this, so a second LoadDevice before the switch replaces the first.
// The name is stored in the supported list's spelling, ready to be copied into XrState::loaded.
struct PendingLoad {
    std::string name;    // "None" to unload
    uint64_t frame = 0;  // the frame that asked; applies in a later one
};

struct XrState {
    XrProfile profile;
    std::string loaded;
    bool enabled = false;
    std::optional<PendingLoad> pending;
    float eyeScale = 1.0f;
    float refreshRate = 0;
    int recentreCount = 0;
    // The touch sample from the previous XrFrame; both edges come from comparing it with the
    // current one.
    bool touchedBefore = false;
    bool touchBegan = false;
    bool touchEnded = false;
};

// A profile that asks to start enabled but names no device starts disabled, which keeps the rule
// SetEnabled enforces: XR is not enabled without a device. Fields not set here return to their
// defaults, so the eye scale is 1 and no load is pending.
XrState MakeState(const XrProfile& profile) {
    XrState s;
    s.profile = profile;
    s.loaded = profile.loadedDevice;
    s.enabled = profile.enabledAtStart && !profile.loadedDevice.empty();
    s.refreshRate = profile.refreshRate;
    return s;
}

// A function-local static is built on the first call, so use does not depend on the initialisation
// order of globals. An empty optional means no profile has been chosen yet.
std::optional<XrState>& StateSlot() {
    static std::optional<XrState> state;
    return state;
}

// Device() is consulted only while the slot is empty; a later change of the device profile has no
// effect here until ResetXr installs a new state.
XrState& State() {
    auto& slot = StateSlot();
    if (!slot) {
        slot = MakeState(XrProfile::For(Device()));
    }
    return *slot;
}

// Two spellings mean no device: "" from a profile that loads nothing, and "None" after an unload.
bool NothingLoaded(std::string_view name) {
    return name.empty() || EqualsIgnoreCase(name, "None");
}

// The None test is needed because ConnectedController returns None while the controller is off,
// and None would then compare equal and count as an active hand.
bool HandActive(ControllerHand hand) {
    return hand != ControllerHand::None && Headset::ConnectedController() == hand;
}

}  // namespace

std::string_view HeadsetTypeName(HeadsetType type) {
    switch (type) {
        case HeadsetType::GearVR:
            return "GearVR";
        case HeadsetType::Go:
            return "Go";
        case HeadsetType::Quest:
            return "Quest";
        case HeadsetType::Rift:
            return "Rift";
        case HeadsetType::Unknown:
            break;
    }
    return "Unknown";
}

XrProfile XrProfile::For(const DeviceProfile& device) {
    XrProfile p;
    if (device.deviceType == DeviceType::Handheld && !device.isHeadsetTarget) {
        // A phone offers the viewer device: a phone in a viewer counts as worn once loaded.
        p.supportedDevices = {"cardboard"};
        // DevicePresent also requires a loaded, enabled device, so it stays false at start.
        // Loading leaves the enabled flag false here, so the caller still has to call
        // SetEnabled(true) afterwards.
        p.present = true;
        return p;
    }
    if (!device.isHeadsetTarget) {
        return p;
    }
    p.supportedDevices = {"Oculus"};
    p.loadedDevice = "Oculus";
    p.enabledAtStart = true;
    p.present = true;
    p.controllerHand = ControllerHand::Right;
    p.headsetType = HeadsetType::Go;
    p.refreshRates = {60.f, 72.f};
    p.refreshRate = 72.f;
    return p;
}

const std::string& XR::LoadedDeviceName() {
    return State().loaded;
}

void XR::LoadDevice(std::string_view name) {
    XrState& s = State();
    if (NothingLoaded(name)) {
        s.pending = PendingLoad{"None", Time::FrameCount()};
        return;
    }
    auto match = std::find_if(s.profile.supportedDevices.begin(), s.profile.supportedDevices.end(),
                              [&](const std::string& d) { return EqualsIgnoreCase(d, name); });
    // Returning here also leaves an earlier request that is still pending in place.
    if (match == s.profile.supportedDevices.end()) {
        Log("XR: LoadDevice: device \"" + std::string(name) +
            "\" is not supported by this build; nothing loaded");
        return;
    }
    s.pending = PendingLoad{*match, Time::FrameCount()};
}

bool XR::Enabled() {
    return State().enabled;
}

void XR::SetEnabled(bool enabled) {
    XrState& s = State();
    // Looks at the loaded device, not a pending one: with nothing loaded, LoadDevice followed by
    // SetEnabled(true) in the same frame is turned down.
    if (enabled && NothingLoaded(s.loaded)) {
        Log("XR: SetEnabled(true): no device is loaded; XR stays disabled");
        s.enabled = false;
        return;
    }
    s.enabled = enabled;
}

bool XR::DevicePresent() {
    const XrState& s = State();
    return s.profile.present && s.enabled && !NothingLoaded(s.loaded);
}

const std::vector<std::string>& XR::SupportedDevices() {
    return State().profile.supportedDevices;
}

float XR::EyeTextureResolutionScale() {
    return State().eyeScale;
}

void XR::SetEyeTextureResolutionScale(float scale) {
    // Checked before the clamp because NaN compares false with both bounds and would pass through
    // into the state. Finite values are clamped: 3 becomes 2, and 0.05 becomes 0.1.
    if (!std::isfinite(scale)) {
        Log("XR: SetEyeTextureResolutionScale: " + FloatToText(scale) + " is not a number; kept " +
            FloatToText(State().eyeScale));
        return;
    }
    State().eyeScale = std::clamp(scale, kMinEyeScale, kMaxEyeScale);
}

void XR::Recentre() {
    ++State().recentreCount;
}

// Ignores the enabled flag, so the headset touchpad queries keep working while XR is disabled.
bool Headset::RuntimeReady() {
    return !NothingLoaded(State().loaded);
}

HeadsetType Headset::Type() {
    return State().profile.headsetType;
}

// Input supplies only whether a controller is connected; which hand holds it is fixed by the
// profile.
ControllerHand Headset::ConnectedController() {
    return Input::ControllerConnected() ? State().profile.controllerHand : ControllerHand::None;
}

bool Headset::ControllerConnected(ControllerHand hand) {
    return HandActive(hand);
}

bool Headset::Button(std::string_view name, ControllerHand hand) {
    return HandActive(hand) && Input::ControllerButton(name);
}

bool Headset::ButtonDown(std::string_view name, ControllerHand hand) {
    return HandActive(hand) && Input::ControllerButtonDown(name);
}

bool Headset::HeadsetTouchpadButton(std::string_view name) {
    return RuntimeReady() && Input::HeadsetButton(name);
}

bool Headset::HeadsetTouchpadButtonDown(std::string_view name) {
    return RuntimeReady() && Input::HeadsetButtonDown(name);
}

bool Headset::HeadsetTouchpadButtonUp(std::string_view name) {
    return RuntimeReady() && Input::HeadsetButtonUp(name);
}

bool Headset::AnyButtonDown(ControllerHand hand) {
    return HandActive(hand) && Input::ControllerAnyButtonDown();
}

bool Headset::ButtonUp(std::string_view name, ControllerHand hand) {
    return HandActive(hand) && Input::ControllerButtonUp(name);
}

float Headset::Axis(std::string_view name, ControllerHand hand) {
    return Button(name, hand) ? 1.f : 0.f;
}

Vector2 Headset::Thumbstick(ControllerHand) {
    return {};
}

bool Headset::TouchpadTouched(ControllerHand hand) {
    return HandActive(hand) && Input::ControllerTouchpadTouched();
}

// XrFrame records the edges without regard to hand; the hand and connection test is applied here,
// on reading.
bool Headset::TouchpadTouchBegan(ControllerHand hand) {
    return HandActive(hand) && State().touchBegan;
}

bool Headset::TouchpadTouchEnded(ControllerHand hand) {
    return HandActive(hand) && State().touchEnded;
}

Vector2 Headset::TouchpadPosition(ControllerHand hand) {
    return TouchpadTouched(hand) ? Input::ControllerTouchpad() : Vector2{};
}

// Compares with the profile's hand instead of using HandActive, so the rotation stays readable
// after the controller disconnects.
Quaternion Headset::ControllerRotation(ControllerHand hand) {
    return hand == State().profile.controllerHand ? Input::ControllerRotation() : Quaternion::Identity;
}

const std::vector<float>& Headset::DisplayRefreshRates() {
    return State().profile.refreshRates;
}

float Headset::DisplayFrequency() {
    return State().refreshRate;
}

void Headset::SetDisplayFrequency(float hz) {
    XrState& s = State();
    for (float rate : s.profile.refreshRates) {
        if (std::fabs(rate - hz) <= kRateTolerance) {
            // Stores the listed rate, not the argument: 72.005 selects exactly 72, while 71.9
            // matches nothing and falls through to the log. NaN also fails every comparison.
            s.refreshRate = rate;
            return;
        }
    }
    Log("Headset: SetDisplayFrequency: " + FloatToText(hz) + " Hz is not an available display rate; kept " +
        FloatToText(s.refreshRate) + " Hz");
}

void Headset::Recentre() {
    XR::Recentre();
}

int Headset::RecentreCount() {
    return State().recentreCount;
}

namespace detail {

void ResetXr(const XrProfile& profile) {
    StateSlot() = MakeState(profile);
}

void XrFrame() {
    XrState& s = State();
    // The strict comparison makes a request from frame 10 wait for frame 11, even if XrFrame runs
    // again within frame 10.
    if (s.pending && Time::FrameCount() > s.pending->frame) {
        s.loaded = s.pending->name;
        if (s.loaded == "None") {
            s.enabled = false;
        }
        s.pending.reset();
    }
    const bool touched = Input::ControllerTouchpadTouched();
    s.touchBegan = touched && !s.touchedBefore;
    s.touchEnded = !touched && s.touchedBefore;
    // Must come last, since both edges read the old value. Samples of no, yes, yes, no give a
    // began edge on the second frame and an ended edge on the fourth.
    s.touchedBefore = touched;
}

}  // namespace detail

}  // namespace pf
