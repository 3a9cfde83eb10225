/*
 * Turns queued SDL events into the input layer's RawInput state. Queue stores events in arrival
 * order, and Poll replays them through Apply, which updates keys, mouse, touches and gamepad axes
 * and then empties the queue. Positions are flipped from SDL's top-left origin to a lower-left one
 * and scaled from the view to the game's screen, so the sizes must be set before the events are
 * polled. With headset emulation on, the same key and mouse events also drive a virtual
 * controller, whose angles and touchpad keys are remembered between polls.
 */
#include "render/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/services/xr.h"

namespace pf {

namespace {

constexpr float kDegreesPerPixel = 0.15f;
constexpr float kPitchLimit = 80.f;  // degrees

// Letters, 1 to 9 and F1 to F12 are mapped by distance from the first of their run, so KeyCode
// must keep these runs contiguous and in SDL's order. SDL_SCANCODE_C is 2 past A and becomes the
// KeyCode 2 past KeyCode::A. Scancodes are physical positions, so the keyboard's layout does not
// change the result.
std::optional<KeyCode> KeyOf(SDL_Scancode s) {
    auto offset = [](KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); };
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return offset(KeyCode::A, s - SDL_SCANCODE_A);
    }
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
        return offset(KeyCode::Alpha1, s - SDL_SCANCODE_1);
    }
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
        return offset(KeyCode::F1, s - SDL_SCANCODE_F1);
    }
    switch (s) {
        // SDL places 0 after 9, not before 1, so it cannot share the offset rule of the other
        // digits.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return std::nullopt;
    }
}

// SDL's controller buttons as the input map's gamepad buttons (JoystickButton0…9).
std::optional<int> PadButtonOf(uint8_t b) {
    // The D-pad has no number here: its buttons yield nullopt and reach the input layer as axes
    // through SetDpad.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadAxis> PadAxisOf(uint8_t a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

float& Axis(RawInput& raw, GamepadAxis a) {
    return raw.gamepadAxes[static_cast<size_t>(a)];
}

// Presents the four D-pad buttons as two axes with right and up positive. Other buttons are
// ignored, so Apply can pass every controller button through here without sorting them first.
void SetDpad(RawInput& raw, uint8_t button, bool down) {
    const float v = down ? 1.f : 0.f;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            Axis(raw, GamepadAxis::DpadX) = -v;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            Axis(raw, GamepadAxis::DpadX) = v;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            Axis(raw, GamepadAxis::DpadY) = v;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            Axis(raw, GamepadAxis::DpadY) = -v;
            break;
        default:
            break;
    }
}

void SetButton(RawInput& raw, const char* name, bool down) {
    if (down) {
        raw.controller.buttons.insert(name);
    } else {
        raw.controller.buttons.erase(std::string(name));
    }
}

}  // namespace

SdlInput::SdlInput(bool emulateHeadset) : emulateHeadset(emulateHeadset) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
    // Pads are closed while the controller subsystem that owns them is still running; slots of
    // unplugged pads are null.
    for (SDL_GameController* pad : pads) {
        if (pad) {
            SDL_GameControllerClose(pad);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Queue(const SDL_Event& event) {
    pending.push_back(event);
}

void SdlInput::SetViewSize(int width, int height) {
    // At least 1, because ScreenScale divides by the view's size.
    viewWidth = std::max(width, 1);
    viewHeight = std::max(height, 1);
}

void SdlInput::SetScreenSize(int width, int height) {
    screenWidth = std::max(width, 0);
    screenHeight = std::max(height, 0);
}

// A view of 800 × 600 and a screen of 1600 × 900 give {2, 1.5}. If either screen dimension is 0,
// both scales are 1 and positions stay in view pixels.
Vector2 SdlInput::ScreenScale() const {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {1.f, 1.f};
    }
    return {static_cast<float>(screenWidth) / static_cast<float>(viewWidth),
            static_cast<float>(screenHeight) / static_cast<float>(viewHeight)};
}

void SdlInput::Poll(RawInput& raw, int, double) {
    raw.mousePresent = true;
    if (emulateHeadset) {
        raw.controller.connected = true;
    }
    // Arrival order matters: a press followed by a release must leave the key up, and a controller
    // has to be added before its removal can find it.
    for (const SDL_Event& e : pending) {
        Apply(e, raw);
    }
    pending.clear();
}

// Finds the pad by SDL's instance id, which stays with a controller while it is connected. It is
// not the device index that the added event carries, nor the slot number. Null slots are skipped.
int SdlInput::SlotOf(int32_t instanceId) const {
    for (size_t i = 0; i < pads.size(); ++i) {
        if (pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == instanceId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Handles one key of the emulated controller. Back and Home return early because they leave the
// touchpad alone; T and the four edge keys go on to the shared code at the end, which rebuilds the
// touchpad's state from everything held. Key repeats do no harm to that state, since setting a bit
// twice changes nothing.
void SdlInput::ApplyHeadsetKey(int scancode, bool down, RawInput& raw) {
    unsigned bit = 0;
    switch (scancode) {
        case SDL_SCANCODE_BACKSPACE:
            SetButton(raw, "Back", down);
            return;
        case SDL_SCANCODE_HOME:
            // The headset's recentre: the controller points straight ahead again.
            if (down) {
                // The stored angles are cleared along with the rotation; otherwise the next mouse
                // movement would continue from the old angles and undo the recentring.
                yaw = 0.f;
                pitch = 0.f;
                raw.controller.rotation = Quaternion::Identity;
                Headset::Recentre();
            }
            return;
        case SDL_SCANCODE_T:
            SetButton(raw, "Touchpad", down);
            // T adds no bit, so the held edge keys stay as they are, but the touched state below
            // still has to be recomputed.
            touchpadPressed = down;
            break;
        case SDL_SCANCODE_I:
            bit = 1;
            break;
        case SDL_SCANCODE_J:
            bit = 2;
            break;
        case SDL_SCANCODE_K:
            bit = 4;
            break;
        case SDL_SCANCODE_L:
            bit = 8;
            break;
        default:
            return;
    }
    touchpadKeys = down ? touchpadKeys | bit : touchpadKeys & ~bit;
    Vector2 p{((touchpadKeys & 8) ? 1.f : 0.f) - ((touchpadKeys & 2) ? 1.f : 0.f),
              ((touchpadKeys & 1) ? 1.f : 0.f) - ((touchpadKeys & 4) ? 1.f : 0.f)};
    raw.controller.touchpadTouched = touchpadKeys != 0 || touchpadPressed;
    raw.controller.touchpad = p;
}

void SdlInput::Apply(const SDL_Event& e, RawInput& raw) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // A key can serve twice: with emulation on, Backspace sets its KeyCode here and the
            // controller's "Back" below.
            if (auto key = KeyOf(e.key.keysym.scancode)) {
                raw.keys.set(static_cast<size_t>(*key), down);
            }
            if (emulateHeadset) {
                ApplyHeadsetKey(e.key.keysym.scancode, down, raw);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vector2 scale = ScreenScale();
            // SDL counts y downward from the top, so y = 100 in a view 600 high becomes 500 before
            // scaling.
            raw.mousePosition = {static_cast<float>(e.motion.x) * scale.x,
                                 static_cast<float>(viewHeight - e.motion.y) * scale.y};
            // Added rather than assigned, so several motion events in one poll sum to the whole
            // movement; the y step is negated like the position.
            raw.mouseDelta += Vector2{static_cast<float>(e.motion.xrel) * scale.x,
                                      static_cast<float>(-e.motion.yrel) * scale.y};
            if (emulateHeadset) {
                // 100 pixels to the right add 15 degrees of yaw, which has no limit. Moving down
                // raises the pitch; clamping the stored value means that movement past the limit
                // is not saved up and a reversal takes effect at once.
                yaw += static_cast<float>(e.motion.xrel) * kDegreesPerPixel;
                pitch = std::clamp(pitch + static_cast<float>(e.motion.yrel) * kDegreesPerPixel, -kPitchLimit,
                                   kPitchLimit);
                raw.controller.rotation = Quaternion::Euler(pitch, yaw, 0.f);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL numbers the middle button before the right one, so the index is chosen by name.
            // Further buttons get -1 and are ignored.
            const int index = e.button.button == SDL_BUTTON_LEFT     ? 0
                              : e.button.button == SDL_BUTTON_RIGHT  ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                     : -1;
            if (index >= 0) {
                raw.mouseButtons[static_cast<size_t>(index)] = down;
            }
            if (emulateHeadset && index == 0) {
                SetButton(raw, "Trigger", down);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = static_cast<int>(e.tfinger.fingerId);
            const Vector2 scale = ScreenScale();
            // SDL reports fingers as fractions of the window. At x = 0.25 in a view 800 wide with
            // a scale of 2, the result is 0.25 × 800 × 2 = 400 screen pixels.
            const Vector2 p{e.tfinger.x * static_cast<float>(viewWidth) * scale.x,
                            (1.f - e.tfinger.y) * static_cast<float>(viewHeight) * scale.y};
            // A finger is matched by its id, and an unknown one is added whatever the event, so a
            // motion or lift without a known start still yields a touch. A lifted finger stays in
            // the list, marked Lifted.
            auto it = std::find_if(raw.touches.begin(), raw.touches.end(),
                                   [&](const RawTouch& t) { return t.fingerId == id; });
            if (it == raw.touches.end()) {
                raw.touches.push_back({id, p, RawTouch::State::Down});
                it = raw.touches.end() - 1;
            }
            it->position = p;
            it->state = e.type == SDL_FINGERUP ? RawTouch::State::Lifted : RawTouch::State::Down;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // The first empty slot is reused, so plugging a pad in never moves the others. The
                // slot number is worked out before push_back, which invalidates the iterator; with
                // no empty slot it equals the old size.
                auto freeSlot = std::find(pads.begin(), pads.end(), nullptr);
                const size_t slot = static_cast<size_t>(freeSlot - pads.begin());
                if (freeSlot == pads.end()) {
                    pads.push_back(pad);
                } else {
                    *freeSlot = pad;
                }
                raw.joystickNames.resize(std::max(raw.joystickNames.size(), slot + 1));
                const char* name = SDL_GameControllerName(pad);
                raw.joystickNames[slot] = name ? name : "Controller";
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here SDL's `which` is an instance id, while in the added event it is a device index.
            // The slot is set to null rather than erased, so the pads after it keep their numbers.
            if (const int slot = SlotOf(e.cdevice.which); slot >= 0) {
                SDL_GameControllerClose(pads[static_cast<size_t>(slot)]);
                pads[static_cast<size_t>(slot)] = nullptr;
                if (static_cast<size_t>(slot) < raw.joystickNames.size()) {
                    raw.joystickNames[static_cast<size_t>(slot)] = "";
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The sending pad is not looked at: all controllers write to the same buttons and
            // axes.
            if (auto b = PadButtonOf(e.cbutton.button)) {
                raw.keys.set(static_cast<size_t>(KeyCode::JoystickButton0) + static_cast<size_t>(*b), down);
            }
            SetDpad(raw, e.cbutton.button, down);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = PadAxisOf(e.caxis.axis)) {
                // SDL's range is -32768 to 32767, so the lowest value would come out just below -1
                // without the clamp. Triggers run from 0 and stay within 0 to 1.
                float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
                if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) {
                    v = -v;  // SDL's y grows downward; the input layer's up is positive
                }
                Axis(raw, *a) = v;
            }
            break;
        default:
            break;
    }
}

}  // namespace pf
