#pragma once
// Game time. Everything runs on the single update thread, so these are plain
// reads of the frame loop's clock.

#include <cstdint>

namespace pf {

struct Time {
    // Scaled frame time (s); the fixed step inside a physics step; 0 while paused.
    static float DeltaTime();
    // Real elapsed time of this frame (s), independent of the time scale.
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // Global scale of game time: 0 = paused, 1 = normal. Survives scene loads.
    // Negative or non-finite values are rejected with a log line.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Game time since start (s), stands still while paused.
    static double GameTime();
    // Real time since start (s), monotonic.
    static double RealTime();
    static uint64_t FrameCount();
    static bool InFixedStep();
};

namespace detail {
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double gameTime = 0;
    double realTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};
Clock& CurrentClock();
}  // namespace detail

}  // namespace pf
