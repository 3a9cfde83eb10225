/*
 * Keeps the run's display and graphics settings in one function-local ScreenState, which the
 * static methods reach through State(). The first access takes the size from the device profile;
 * SetResolution and SetSize change it later. Setters of numbers check their input and keep the old
 * value when they refuse it. Quality and anti-aliasing can be pinned, after which their setters
 * return early until a new pin or Reset.
 */
#include "platform/render/screen.h"

#include "platform/core/log.h"
#include "platform/input/device.h"

namespace pf {

namespace {
struct ScreenState {
    int width = 0;
    int height = 0;
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int quality = 0;
    int antiAliasing = 0;
    bool qualityPinned = false;  // by the command line, for the whole run
    bool antiAliasingPinned = false;
    int resolutionStep = 0;
    int requestedWidth = 0;  // 0 = no resolution asked for
    int requestedHeight = 0;
    bool initialised = false;
};

// The flag lives inside the struct, so assigning a fresh ScreenState makes the next call read the
// device size again.
ScreenState& State() {
    static ScreenState s;
    if (!s.initialised) {
        s.width = Device().screenWidth;
        s.height = Device().screenHeight;
        s.initialised = true;
    }
    return s;
}
}  // namespace

bool Screen::neverSleep = false;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;
bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToPortraitUpsideDown = true;

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
bool Screen::FullScreen() {
    return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log("Screen: rejected resolution " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    auto& s = State();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    s.requestedWidth = width;
    s.requestedHeight = height;
}

bool Screen::RequestedResolution(int& width, int& height) {
    const auto& s = State();
    if (s.requestedWidth <= 0) {
        return false;
    }
    width = s.requestedWidth;
    height = s.requestedHeight;
    return true;
}

// Changes the current size only: after SetResolution(1280, 720, true) and SetSize(1920, 1080),
// Width() is 1920 while RequestedResolution still gives 1280 x 720. A size with a zero or negative
// side is dropped without a log line.
void Screen::SetSize(int width, int height) {
    if (width > 0 && height > 0) {
        State().width = width;
        State().height = height;
    }
}

ScreenOrientation Screen::Orientation() {
    return State().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}

int Screen::QualityLevel() {
    return State().quality;
}

void Screen::SetQualityLevel(int level) {
    if (State().qualityPinned) {
        return;
    }
    if (level < 0) {
        Log("Screen: rejected quality level " + std::to_string(level));
        return;
    }
    State().quality = level;
}

int Screen::AntiAliasing() {
    return State().antiAliasing;
}

void Screen::SetAntiAliasing(int samples) {
    if (State().antiAliasingPinned) {
        return;
    }
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Log("Screen: rejected anti-aliasing " + std::to_string(samples) + " (0, 2, 4 or 8)");
        return;
    }
    State().antiAliasing = samples;
}

// Lifts an earlier pin first, because SetQualityLevel returns at once while it is set; so the last
// pin wins. A negative level is refused there, and the pin then holds the level already in place.
void Screen::PinQualityLevel(int level) {
    State().qualityPinned = false;
    SetQualityLevel(level);
    State().qualityPinned = true;
}

void Screen::PinAntiAliasing(int samples) {
    State().antiAliasingPinned = false;
    SetAntiAliasing(samples);
    State().antiAliasingPinned = true;
}

int Screen::ResolutionStep() {
    return State().resolutionStep;
}

void Screen::SetResolutionStep(int step) {
    if (step > 0) {
        Log("Screen: rejected resolution step " + std::to_string(step) + " (0 or below)");
        return;
    }
    State().resolutionStep = step;
}

// Clears the pins and the requested resolution too. The size is 0 only until the next State()
// call, which refills it from the device.
void Screen::Reset() {
    State() = ScreenState{};
    neverSleep = false;
    autorotateToLandscapeLeft = true;
    autorotateToLandscapeRight = true;
    autorotateToPortrait = true;
    autorotateToPortraitUpsideDown = true;
}

}  // namespace pf
