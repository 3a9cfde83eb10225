// The screen state the renderer reads: size requests, quality preset,
// anti-aliasing samples and the resolution step, with their refusals.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/render/screen.h"

namespace {

// Drives the shared screen state through its static setters and reads it back through the getters.
// That state outlives a test, so SetUp and TearDown both pick the device profile before calling
// Reset, which takes the default width from the current device. The single test mixes accepted and
// refused values, then checks that each refusal left the earlier value in place.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::SetDevice(*pf::DeviceProfile::ByName("tv"));
        pf::Screen::Reset();
    }
    void TearDown() override {
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        pf::Screen::Reset();
    }
};

TEST_F(ScreenTest, RequestsAreKeptAndBadValuesRefusedWithALine) {
    EXPECT_EQ(pf::Screen::Width(), pf::Device().screenWidth);
    pf::LogCapture log;
    pf::Screen::SetResolution(1280, 720, true);
    pf::Screen::SetResolution(0, 720, true);
    EXPECT_EQ(pf::Screen::Width(), 1280);
    EXPECT_EQ(pf::Screen::Height(), 720);

    for (const int vzorky : {0, 2, 4, 8}) {
        pf::Screen::SetAntiAliasing(vzorky);
        EXPECT_EQ(pf::Screen::AntiAliasing(), vzorky);
    }
    pf::Screen::SetAntiAliasing(3);
    // The 8 comes from the loop's last pass.
    EXPECT_EQ(pf::Screen::AntiAliasing(), 8);

    pf::Screen::SetQualityLevel(2);
    pf::Screen::SetQualityLevel(-1);
    EXPECT_EQ(pf::Screen::QualityLevel(), 2);

    pf::Screen::SetResolutionStep(-3);
    pf::Screen::SetResolutionStep(1);
    EXPECT_EQ(pf::Screen::ResolutionStep(), -3);
    // One line each for width 0, 3 samples, level -1 and step 1.
    EXPECT_EQ(log.Count("Screen: rejected"), 4);

    pf::Screen::Reset();
    EXPECT_EQ(pf::Screen::ResolutionStep(), 0);
    EXPECT_EQ(pf::Screen::AntiAliasing(), 0);
    EXPECT_EQ(pf::Screen::Width(), pf::Device().screenWidth);
}

}  // namespace
