#pragma once
// Keyboard, mouse, game controllers (SDL's controller database) and touch
// into the input layer, plus the emulated headset controller:
//   mouse movement turns the controller (0.15 degrees per pixel, pitch
//   limited to ±80), the left button is "Trigger", Backspace is "Back",
//   T presses the touchpad ("Touchpad"), I / J / K / L touch it at its
//   top / left / bottom / right edge while held, Home recentres (the
//   controller points straight ahead again).
// Events are queued as they arrive and applied on the next Poll, so the
// frame that polls sees them.

#include <cstdint>
#include <vector>

#include "platform/input/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace pf {

class SdlInput final : public InputSource {
public:
    // `emulateHeadset`: drive RawInput::controller from mouse and keys.
    explicit SdlInput(bool emulateHeadset);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Queue(const SDL_Event& event);
    // The view's size in pixels, for the lower-left origin and touch positions.
    void SetViewSize(int width, int height);
    // The game's screen in pixels when it differs from the view (a recording
    // keeps the device's screen): mouse and touch positions are scaled to it.
    // 0 × 0 = the view itself.
    void SetScreenSize(int width, int height);

    void Poll(RawInput& raw, int frame, double realTime) override;

private:
    void Apply(const SDL_Event& e, RawInput& raw);
    void ApplyHeadsetKey(int scancode, bool down, RawInput& raw);
    Vector2 ScreenScale() const;           // screen pixels per view pixel, each way
    int SlotOf(int32_t instanceId) const;  // -1 when unknown

    bool emulateHeadset;
    int viewWidth = 1, viewHeight = 1;
    int screenWidth = 0, screenHeight = 0;  // 0 = the view
    std::vector<SDL_Event> pending;
    std::vector<_SDL_GameController*> pads;  // by slot; null = unplugged
    float yaw = 0.f, pitch = 0.f;            // emulated controller (degrees)
    unsigned touchpadKeys = 0;               // bits of the held I / J / K / L
    bool touchpadPressed = false;            // T held: touched where the keys say (the centre without them)
};

}  // namespace pf
