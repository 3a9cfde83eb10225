// The menu as the window build draws it on the default device (the headset,
// so the game is in VR mode), from the boot scene on: the menu camera's sky
// and the main panel's buttons must show.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>  // its implementation is compiled into the engine layer

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunResult;
using pondhop::test::RunShell;

using Rgb = std::array<int, 3>;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Pixel (x, y) counted from the lower left, like screen points.
    Rgb At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool Inside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // How many pixels in the box [x0, x1) x [y0, y1), clipped to the picture, pass `test`.
    template <typename Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                n += test(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
    }
    return p;
}

TEST(MenuScreenshot, TheMainPanelShowsOverTheMenuCamera) {
    if (RunShell("command -v xvfb-run").exitCode != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    pondhop::test::TempContent data;
    const std::string png = data.Dir() + "/menu.png";
    // Mesa's software renderer under AddressSanitizer reports its own leaks at exit.
    const RunResult r = RunShell("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                 std::string(PONDHOP_EXECUTABLE) + " --content " + PONDHOP_CONTENT_DIR +
                                 " --data-dir " + data.Dir() + " --screenshot " + png + " --frames 20");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture p = Load(png);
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
