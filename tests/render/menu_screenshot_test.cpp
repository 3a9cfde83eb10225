// The menu as the window build draws it on the default device (the headset,
// so the game is in VR mode), from the boot scene on: the menu camera's sky
// and the main panel's buttons must show.

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunResult;
using pondhop::test::RunShell;

using pondhop::test::LoadPicture;
using pondhop::test::Picture;
using pondhop::test::Rgb;

TEST(MenuScreenshot, TheMainPanelShowsOverTheMenuCamera) {
    if (RunShell("command -v xvfb-run").exitCode != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    pondhop::test::TempContent data;
    const std::string png = data.Dir() + "/menu.png";
    // Leaks of Mesa's software renderer are suppressed by name (scripts/lsan-gl.supp); ours still fail.
    const RunResult r = RunShell(std::string(PONDHOP_LSAN_GL) + " xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                 std::string(PONDHOP_EXECUTABLE) + " --content " + PONDHOP_CONTENT_DIR +
                                 " --data-dir " + data.Dir() + " --screenshot " + png + " --frames 20");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture p = LoadPicture(png);
    ASSERT_GT(p.width, 0) << "no PNG at " << png << "\n" << r.output;
    const int sky = p.Count(0, 0, p.width, p.height, [](Rgb c) { return c == Rgb{0x9F, 0xD8, 0xF0}; });
    EXPECT_GT(sky, p.width * p.height / 10) << "the menu camera is not drawn";
    // "PLAY": 320 x 70 reference pixels, 70 above the centre of a 1280 x 720 reference screen.
    const float s = static_cast<float>(p.height) / 720.f;
    const int cx = p.width / 2;
    const int cy = p.height / 2 + static_cast<int>(70.f * s);
    const int w = static_cast<int>(140.f * s);
    const int h = static_cast<int>(25.f * s);
    const int green = p.Count(cx - w, cy - h, cx + w, cy + h, [](Rgb c) {
        return c == Rgb{0x2E, 0x7D, 0x32};
    });
    EXPECT_GT(green, (2 * w) * (2 * h) / 2) << "the PLAY button is not where the main panel puts it";
}

}  // namespace
