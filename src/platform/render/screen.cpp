#include "platform/render/screen.h"

#include "platform/input/device.h"
#include "platform/core/log.h"

namespace pf {

namespace {
struct ScreenState {
    int width = 0;
    int height = 0;
    bool fullScreen = true;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int quality = 0;
    int antiAliasing = 0;
    bool initialised = false;
};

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

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
bool Screen::FullScreen() { return State().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log("Screen: rejected resolution " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    auto& s = State();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}

void Screen::SetSize(int width, int height) {
    if (width > 0 && height > 0) {
        State().width = width;
        State().height = height;
    }
}

ScreenOrientation Screen::Orientation() { return State().orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

int Screen::QualityLevel() { return State().quality; }

void Screen::SetQualityLevel(int level) {
    if (level < 0) {
        Log("Screen: rejected quality level " + std::to_string(level));
        return;
    }
    State().quality = level;
}

int Screen::AntiAliasing() { return State().antiAliasing; }

void Screen::SetAntiAliasing(int samples) {
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Log("Screen: rejected anti-aliasing " + std::to_string(samples) + " (0, 2, 4 or 8)");
        return;
    }
    State().antiAliasing = samples;
}

void Screen::Reset() {
    State() = ScreenState{};
    neverSleep = false;
    autorotateToLandscapeLeft = true;
    autorotateToLandscapeRight = true;
    autorotateToPortrait = true;
    autorotateToPortraitUpsideDown = true;
}

}  // namespace pf
