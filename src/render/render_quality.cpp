/*
 * Turns settings into usable frame parameters, bringing values that are out of range to the
 * nearest accepted one instead of reporting an error.
 */
#include "render/render_quality.h"

#include <algorithm>
#include <cmath>

namespace pf {

RenderQuality QualityFor(int level) {
    const int step = std::clamp(level, 0, 2);
    return {1024 << step, step, step == 0 ? 0.5f : 1.f};
}

TargetSize SceneTargetSize(int windowWidth, int windowHeight, bool requested, int requestedWidth,
                           int requestedHeight, int views, float eyeScale, int maxSize) {
    float w = static_cast<float>(requested ? requestedWidth : windowWidth);
    float h = static_cast<float>(requested ? requestedHeight : windowHeight);
    if (views > 1) {
        // A NaN would pass through the clamp and reach the rounding, so a scale that is not finite
        // counts as 1.
        const float scale = std::isfinite(eyeScale) ? std::clamp(eyeScale, 0.1f, 2.f) : 1.f;
        w = w * scale;
        h = h * scale;
    }
    const auto side = [maxSize](float v) {
        return std::clamp(static_cast<int>(std::lround(v)), 1, std::max(maxSize, 1));
    };
    return {side(w), side(h)};
}

int SupportedSamples(int asked, int maxSamples) {
    int samples = asked >= 8 ? 8 : asked >= 4 ? 4 : asked >= 2 ? 2 : 0;
    while (samples > maxSamples && samples > 0) {
        // From 2 the next step is 0, as 1 is not a returned value: asked 8 with a maximum of 1
        // goes 8, 4, 2, 0.
        samples = samples == 2 ? 0 : samples / 2;
    }
    return samples;
}

}  // namespace pf
