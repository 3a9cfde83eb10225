// Settings that change the picture, seen in screenshots of the game's own
// scenes: a headset view shows both eyes side by side, the top quality with
// 8× anti-aliasing draws softer edges and a larger shadow map than quality 0
// without it, and the menu's star effect draws its particles where the
// emitter projects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "picture.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "support/game_types_once.h"
#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::Picture;
using pondhop::test::Rgb;
using pondhop::test::RunResult;
using pondhop::test::RunShell;

constexpr int kFrames = 30;

struct Shot {
    RunResult run;
    Picture picture;
};

Shot Screenshot(const pondhop::test::TempContent& data, const std::string& name, const std::string& args) {
    const std::string png = data.Dir() + "/" + name + ".png";
    Shot s;
    // Leaks of Mesa's software renderer are suppressed by name (scripts/lsan-gl.supp); ours still fail.
    s.run = RunShell(std::string(PONDHOP_LSAN_GL) + " xvfb-run -a -s '-screen 0 1280x1024x24' " +
                     std::string(PONDHOP_EXECUTABLE) + " --content " + PONDHOP_CONTENT_DIR + " --data-dir " +
                     data.Dir() + "/" + name + " --screenshot " + png + " " + args);
    s.picture = pondhop::test::LoadPicture(png);
    return s;
}

bool FrogGreen(Rgb c) {
    return c[1] > 50 && c[1] > c[0] + 25 && c[1] > c[2] + 25;
}

// Of the steps in brightness between neighbouring pixels of rows [y0, y1), the share
// that are hard (more than a third of the range) rather than blended over several pixels.
double HardEdgeShare(const Picture& p, int y0, int y1) {
    int edges = 0, hard = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x + 1 < p.width; ++x) {
            const Rgb a = p.At(x, y), b = p.At(x + 1, y);
            const int step = std::abs((a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]));
            edges += step > 90 ? 1 : 0;
            hard += step > 255 ? 1 : 0;
        }
    }
    return edges ? static_cast<double>(hard) / edges : 0.0;
}

class SettingsScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunShell("command -v xvfb-run").exitCode != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        pondhop::test::RegisterGameTypesOnce();
    }
    pondhop::test::TempContent data;
};

TEST_F(SettingsScreenshot, AHeadsetViewShowsBothEyesSideBySide) {
    const Shot shot =
        Screenshot(data, "vr", "--device headset --scene Platform_01 --frames " + std::to_string(kFrames));
    ASSERT_EQ(shot.run.exitCode, 0) << shot.run.output;
    const Picture& p = shot.picture;
    ASSERT_GT(p.width, 0);
    EXPECT_NE(shot.run.output.find("2 view(s)"), std::string::npos) << shot.run.output;

    // Where the frog lies in the flat view tells where it lies in each half-width eye view:
    // the same vertical field of view at half the aspect doubles the horizontal offset from the centre.
    pf::Screen::SetSize(p.width, p.height);
    pondhop::test::Scenario s(PONDHOP_CONTENT_DIR);
    ASSERT_TRUE(s.Boot("Platform_01"));
    s.Step(kFrames);
    pf::Camera* camera = pf::Camera::Main();
    pf::GameObject* frog = pf::FindWithTag("Player");
    ASSERT_TRUE(camera && frog);
    const pf::Vector3 flat = camera->WorldToScreenPoint(frog->GetTransform().Find("Model")->Position());
    pf::Screen::Reset();
    const float ndc = flat.x / static_cast<float>(p.width) * 2.f - 1.f;
    const int half = p.width / 2;
    const int inEye = static_cast<int>((ndc * 2.f + 1.f) * 0.5f * static_cast<float>(half));
    const int y = static_cast<int>(flat.y);
    for (int eye = 0; eye < 2; ++eye) {
        const int x = eye * half + inEye;
        EXPECT_GT(p.Count(x - 6, y - 6, x + 7, y + 7, FrogGreen), 30)
            << "no frog in the " << (eye == 0 ? "left" : "right") << " eye view at " << x << "," << y;
    }
}

TEST_F(SettingsScreenshot, TheTopQualityDrawsSofterEdgesAndFinerShadowsThanTheLowest) {
    const std::string level = "--device desktop --scene Platform_01 --frames " + std::to_string(kFrames);
    const Shot low = Screenshot(data, "low", level + " --quality 0 --antialiasing 0");
    const Shot high = Screenshot(data, "high", level + " --quality 5 --antialiasing 8");
    ASSERT_EQ(low.run.exitCode, 0) << low.run.output;
    ASSERT_EQ(high.run.exitCode, 0) << high.run.output;
    EXPECT_NE(low.run.output.find("0 samples, shadow map 1024"), std::string::npos) << low.run.output;
    // Mesa's software renderer offers up to 4 samples: 8 asked for gives what the hardware has.
    EXPECT_EQ(high.run.output.find(" 0 samples"), std::string::npos) << high.run.output;
    EXPECT_NE(high.run.output.find("samples, shadow map 4096"), std::string::npos) << high.run.output;
    ASSERT_EQ(low.picture.width, high.picture.width);
    ASSERT_EQ(low.picture.height, 720);
    // The rows between the HUD's top line and its buttons hold only the scene.
    const double lowShare = HardEdgeShare(low.picture, 160, 620),
                 highShare = HardEdgeShare(high.picture, 160, 620);
    EXPECT_LT(highShare, lowShare * 0.8)
        << "anti-aliasing leaves as many hard edges: " << highShare << " vs " << lowShare;
}

TEST_F(SettingsScreenshot, TheMenuStarEffectDrawsItsParticlesAboveTheEmitter) {
    const int frames = 60;
    const Shot shot =
        Screenshot(data, "menu", "--device desktop --scene Menu --frames " + std::to_string(frames));
    ASSERT_EQ(shot.run.exitCode, 0) << shot.run.output;
    const Picture& p = shot.picture;
    pf::Screen::SetSize(p.width, p.height);
    pondhop::test::Scenario s(PONDHOP_CONTENT_DIR);
    ASSERT_TRUE(s.Boot("Menu"));
    s.Step(frames);
    pf::Camera* camera = pf::Camera::Main();
    pf::GameObject* stars = pf::Find("Hvezdy");
    ASSERT_TRUE(camera && stars);
    // Particles rise from the emitter for about a metre before they fade.
    const pf::Vector3 from = camera->WorldToScreenPoint(stars->GetTransform().Position());
    const pf::Vector3 to =
        camera->WorldToScreenPoint(stars->GetTransform().Position() + pf::Vector3{0.f, 1.2f, 0.f});
    pf::Screen::Reset();
    const int x = static_cast<int>(from.x);
    const int reach = static_cast<int>(std::abs(to.y - from.y)) + 10;
    // The star colour (#FFF59D) over the blue sky: red and green high, well above blue.
    const int yellow =
        p.Count(x - reach, static_cast<int>(from.y) - 10, x + reach, static_cast<int>(to.y) + 10,
                [](Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] < c[0] - 15; });
    EXPECT_GT(yellow, 20) << "no star particles above the emitter at " << x << "," << from.y;
}

}  // namespace
