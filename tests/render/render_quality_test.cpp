// How settings size the frame: shadow map per quality level, the scene
// target from the window, a requested resolution and the eye-texture scale,
// and anti-aliasing samples as the hardware allows.

#include <gtest/gtest.h>

#include <limits>

#include "platform/render/screen.h"
#include "render/render_quality.h"

namespace {

// Passes plain numbers to the sizing functions and checks the numbers that come back. The last
// test works on pf::Screen instead, whose state is static, so it calls Reset at both ends to keep
// a resolution request from reaching another test in the same process.
TEST(RenderQuality, HigherLevelsGiveLargerSofterShadowsAndAllParticles) {
    // A level below the range must give the same map size as level 0.
    EXPECT_EQ(pf::QualityFor(-3).shadowMapSize, 1024);
    EXPECT_EQ(pf::QualityFor(0).shadowMapSize, 1024);
    EXPECT_EQ(pf::QualityFor(0).shadowFilterRadius, 0);
    EXPECT_LT(pf::QualityFor(0).particleShare, 1.f);
    EXPECT_EQ(pf::QualityFor(1).shadowMapSize, 2048);
    EXPECT_EQ(pf::QualityFor(5).shadowMapSize, 4096);
    EXPECT_EQ(pf::QualityFor(5).shadowFilterRadius, 2);
    EXPECT_EQ(pf::QualityFor(5).particleShare, 1.f);
}

TEST(RenderQuality, TheSceneTargetFollowsTheRequestAndTheEyeScale) {
    struct Case {
        const char* what;
        bool requested;
        int rw, rh, views;
        float eyeScale;
        int width, height;
    };
    // An eye scale counts only with two views: 1280 × 0.5 = 640. A scale of 5 is held to 2, giving
    // 2560 × 1440, which is still under the 4096 cap, so the clamp alone is tested. NaN acts as 1.
    // The cap works per side: 9000 becomes 4096 while 100 stays, so the aspect ratio may change.
    const Case cases[] = {
        {"window size", false, 0, 0, 1, 1.f, 1280, 720},
        {"requested resolution", true, 800, 450, 1, 1.f, 800, 450},
        {"eye scale ignored in a flat view", false, 0, 0, 1, 0.5f, 1280, 720},
        {"eye scale in a headset view", false, 0, 0, 2, 0.5f, 640, 360},
        {"eye scale clamped", false, 0, 0, 2, 5.f, 2560, 1440},
        {"eye scale not finite", false, 0, 0, 2, std::numeric_limits<float>::quiet_NaN(), 1280, 720},
        {"capped by the hardware", true, 9000, 100, 1, 1.f, 4096, 100},
    };
    for (const Case& c : cases) {
        const pf::TargetSize s =
            pf::SceneTargetSize(1280, 720, c.requested, c.rw, c.rh, c.views, c.eyeScale, 4096);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
    }
}

TEST(RenderQuality, SamplesStepDownToWhatTheHardwareHas) {
    EXPECT_EQ(pf::SupportedSamples(0, 8), 0);
    EXPECT_EQ(pf::SupportedSamples(4, 8), 4);
    EXPECT_EQ(pf::SupportedSamples(8, 4), 4);
    EXPECT_EQ(pf::SupportedSamples(8, 0), 0);
    // Three is no power of two, so it drops to 2 although the hardware offers 8.
    EXPECT_EQ(pf::SupportedSamples(3, 8), 2);
}

TEST(RenderQuality, AResolutionAskedForIsKeptApartFromTheWindowSize) {
    pf::Screen::Reset();
    int w = 0, h = 0;
    EXPECT_FALSE(pf::Screen::RequestedResolution(w, h)) << "nothing asked for yet";
    pf::Screen::SetResolution(0, 720, true);
    EXPECT_FALSE(pf::Screen::RequestedResolution(w, h)) << "a rejected size is not a request";
    pf::Screen::SetResolution(1024, 576, true);
    pf::Screen::SetSize(1280, 720);  // the window reports its own size every frame
    ASSERT_TRUE(pf::Screen::RequestedResolution(w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(pf::Screen::Width(), 1280);
    pf::Screen::Reset();
    EXPECT_FALSE(pf::Screen::RequestedResolution(w, h));
}

}  // namespace
