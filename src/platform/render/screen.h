#pragma once
// The screen the game draws to: size in pixels, orientation, sleep, and the
// graphics quality preset with its anti-aliasing. Starts from the device
// profile; the window build reports its real size through SetSize.

#include <string>

namespace pf {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
    static int Width();   // pixels
    static int Height();  // pixels
    // Asks for a resolution (the window build applies it; headless keeps the number).
    // Non-positive sizes are rejected with a log line.
    static void SetResolution(int width, int height, bool fullScreen);
    static bool FullScreen();
    // The last resolution SetResolution asked for; false when none was asked
    // for this run. The window draws the scene at that size, scaled to the window.
    static bool RequestedResolution(int& width, int& height);
    static void SetSize(int width, int height);  // the window reports its size

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool neverSleep;  // true: the screen never dims during play
    // Which orientations AutoRotation may turn to (all allowed at start).
    static bool autorotateToLandscapeLeft;
    static bool autorotateToLandscapeRight;
    static bool autorotateToPortrait;
    static bool autorotateToPortraitUpsideDown;

    // Quality presets by index (0 = lowest); anti-aliasing samples 0, 2, 4 or 8.
    static int QualityLevel();
    static void SetQualityLevel(int level);
    static int AntiAliasing();
    static void SetAntiAliasing(int samples);  // other values are rejected with a log line
    // Fixes the quality level or the samples for the whole run (a command-line
    // choice): later Set… calls, the game's own settings among them, keep it.
    static void PinQualityLevel(int level);
    static void PinAntiAliasing(int samples);
    // The render-resolution step the game chose: 0 = the full start size,
    // −1 … −4 = smaller fixed sizes (the size itself is SetResolution's).
    // The renderer may draw at Width() × Height() and scale up to the window.
    static int ResolutionStep();
    static void SetResolutionStep(int step);  // steps above 0 are rejected with a log line

    static void Reset();  // back to the device profile (a new run)
};

}  // namespace pf
