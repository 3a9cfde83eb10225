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

    static void Reset();  // back to the device profile (a new run)
};

}  // namespace pf
