/*
 * Keeps one clock for the whole process and answers every time query from it. CurrentClock returns
 * a mutable reference, so a change made through it shows in the next query.
 */
#include "platform/core/time.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace pf {
namespace detail {
Clock& CurrentClock() {
    static Clock clock;
    return clock;
}
}  // namespace detail

float Time::DeltaTime() {
    const auto& c = detail::CurrentClock();
    // Inside a fixed step the caller gets the fixed step length, 0.02 s by default, whatever the
    // time scale.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return detail::CurrentClock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return detail::CurrentClock().fixedDeltaTime;
}
float Time::TimeScale() {
    return detail::CurrentClock().timeScale;
}
double Time::GameTime() {
    return detail::CurrentClock().gameTime;
}
double Time::RealTime() {
    return detail::CurrentClock().realTime;
}
uint64_t Time::FrameCount() {
    return detail::CurrentClock().frameCount;
}
bool Time::InFixedStep() {
    return detail::CurrentClock().inFixedStep;
}

void Time::SetTimeScale(float scale) {
    // NaN fails every comparison, so the finite test is what catches it. A rejected value leaves
    // the previous scale in force.
    if (!std::isfinite(scale) || scale < 0) {
        Log("Time: rejected time scale " + std::to_string(scale) + " (must be finite and >= 0)");
        return;
    }
    detail::CurrentClock().timeScale = scale;
}

}  // namespace pf
