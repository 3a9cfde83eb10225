// SDL events as the input layer sees them: keys, the mouse with its lower-left
// origin, gamepad axes with y up, touches, and the emulated headset controller.

#include <gtest/gtest.h>

#include <SDL.h>

#include "render/sdl_input.h"

namespace {

// Builds SDL events by hand and runs them through SdlInput without SDL's own event queue. Feed
// queues a batch, polls once and returns the resulting RawInput, which the tests then read. A test
// with two steps hands the first result to the second Feed, so it can check what stays held as
// well as what changes. SetViewSize comes before the first Feed because flipping y and scaling
// touches both depend on the view's size.
SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event Button(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}

// The snapshot is taken by value and returned, so the caller's copy changes only when the result
// is assigned back. Leaving it out starts from an empty one.
pf::RawInput Feed(pf::SdlInput& input, std::initializer_list<SDL_Event> events, pf::RawInput raw = {}) {
    for (const SDL_Event& e : events) {
        input.Queue(e);
    }
    input.Poll(raw, 1, 0.0);
    return raw;
}

bool Held(const pf::RawInput& raw, pf::KeyCode key) {
    return raw.keys.test(static_cast<size_t>(key));
}

TEST(SdlInput, KeysMouseGamepadAndTouch) {
    pf::SdlInput input(false);
    input.SetViewSize(800, 600);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL reports up as negative. Using -32767 rather than the 16-bit minimum -32768 mirrors the
    // positive end, so the flipped value is exactly 1.
    axis.caxis.value = -32767;  // stick pushed up
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window from its top left: 0.25 × 800 = 200
    // across, and (1 - 0.25) × 600 = 450 up.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;

    pf::RawInput raw =
        Feed(input, {Key(SDL_SCANCODE_A, true), Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_0, true),
                     Motion(100, 150, 4, 2), Button(SDL_BUTTON_RIGHT, true), axis, pad, finger});
    EXPECT_TRUE(Held(raw, pf::KeyCode::A));
    EXPECT_TRUE(Held(raw, pf::KeyCode::Space));
    EXPECT_TRUE(Held(raw, pf::KeyCode::Alpha0));
    EXPECT_TRUE(raw.mousePresent);
    // SDL counts y downwards from the top, so 150 becomes 600 - 150 = 450, and the downward step
    // of 2 becomes -2.
    EXPECT_EQ(raw.mousePosition, (pf::Vector2{100, 450})) << "origin at the lower left";
    EXPECT_EQ(raw.mouseDelta, (pf::Vector2{4, -2}));
    // SDL numbers the right button 3, but here it is index 1, with the left at 0.
    EXPECT_TRUE(raw.mouseButtons[1]);
    EXPECT_FLOAT_EQ(raw.gamepadAxes[static_cast<size_t>(pf::GamepadAxis::LeftY)], 1.f) << "up is positive";
    EXPECT_TRUE(Held(raw, pf::KeyCode::JoystickButton7)) << "start is the input map's gamepad button 7";
    ASSERT_EQ(raw.touches.size(), 1u);
    EXPECT_EQ(raw.touches[0].fingerId, 3);
    EXPECT_EQ(raw.touches[0].position, (pf::Vector2{200, 450}));
    EXPECT_FALSE(raw.controller.connected) << "no headset emulation asked for";
    EXPECT_TRUE(raw.controller.buttons.empty());

    // Reusing the same event keeps finger id 3, which ties the lift to the touch that began above.
    finger.type = SDL_FINGERUP;
    raw = Feed(input, {Key(SDL_SCANCODE_A, false), finger}, raw);
    EXPECT_FALSE(Held(raw, pf::KeyCode::A));
    EXPECT_TRUE(Held(raw, pf::KeyCode::Space));
    // A lifted touch must stay in the list for this poll, or the game would not see it end.
    EXPECT_EQ(raw.touches[0].state, pf::RawTouch::State::Lifted);
}

TEST(SdlInput, EmulatedHeadsetController) {
    pf::SdlInput input(true);
    input.SetViewSize(800, 600);
    pf::RawInput raw =
        Feed(input, {Button(SDL_BUTTON_LEFT, true), Key(SDL_SCANCODE_BACKSPACE, true),
                     Key(SDL_SCANCODE_I, true), Key(SDL_SCANCODE_L, true), Motion(10, 10, 600, 0)});
    EXPECT_TRUE(raw.controller.connected);
    EXPECT_TRUE(raw.controller.buttons.count("Trigger"));
    EXPECT_TRUE(raw.controller.buttons.count("Back"));
    EXPECT_TRUE(raw.mouseButtons[0]) << "the mouse still works as a mouse";
    EXPECT_TRUE(raw.controller.touchpadTouched);
    // Both keys together give a full 1 on each axis; the diagonal is not shortened to length 1.
    EXPECT_EQ(raw.controller.touchpad, (pf::Vector2{1, 1}));
    // 600 pixels to the right at 0.15 degrees per pixel: a quarter turn, +z onto +x.
    const pf::Vector3 forward = raw.controller.rotation * pf::Vector3::Forward;
    EXPECT_NEAR(forward.x, 1.f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.f, 1e-4f);

    raw = Feed(input,
               {Button(SDL_BUTTON_LEFT, false), Key(SDL_SCANCODE_I, false), Key(SDL_SCANCODE_L, false),
                Key(SDL_SCANCODE_T, true), Motion(10, 10, 0, 100000)},
               raw);
    EXPECT_FALSE(raw.controller.buttons.count("Trigger"));
    EXPECT_TRUE(raw.controller.buttons.count("Touchpad"));
    EXPECT_TRUE(raw.controller.touchpadTouched) << "pressing the pad touches it";
    EXPECT_EQ(raw.controller.touchpad, pf::Vector2::Zero) << "at its centre";
    const pf::Vector3 down = raw.controller.rotation * pf::Vector3::Forward;
    // 100000 pixels at 0.15 degrees would be 15000 degrees without the limit. Only y is compared,
    // since the earlier turn to the side does not affect it.
    EXPECT_NEAR(down.y, -std::sin(80.f * pf::Mathf::Deg2Rad), 1e-4f) << "pitch stops at 80 degrees";
}

}  // namespace
