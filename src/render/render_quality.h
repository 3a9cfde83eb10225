#pragma once
// How the graphics settings shape a frame: the shadow map and its filter per
// quality level, the particle share, and the size and multisampling of the
// target the scene is drawn into.

namespace pf {

struct RenderQuality {
    int shadowMapSize = 1024;    // texels per side
    int shadowFilterRadius = 0;  // PCF taps each way (0 = one hardware-filtered tap)
    float particleShare = 1.f;   // of the emitted particles that are drawn
};

// Level 0 (the lowest) keeps a small map with hard edges and half the
// particles; every level up doubles the map and widens the filter, up to 4096.
RenderQuality QualityFor(int level);

struct TargetSize {
    int width = 0, height = 0;  // pixels, at least 1
};

// The scene's target: the requested resolution when one was set, else the
// window's; with two views (a headset, eyes side by side in it) × eyeScale
// (0.1…2). Clamped to 1…`maxSize` per side.
TargetSize SceneTargetSize(int windowWidth, int windowHeight, bool requested, int requestedWidth,
                           int requestedHeight, int views, float eyeScale, int maxSize);

// Anti-aliasing samples as the hardware allows: 0, 2, 4 or 8, at most `maxSamples`.
int SupportedSamples(int asked, int maxSamples);

}  // namespace pf
