// The first level as the window build draws it from the game's own content:
// after half a second of play the picture shows the frog model where the
// camera projects it with its white eyes, a fly's shadow darker than the lit
// grass beside it, the soil texture's two colours on the ground's face, the
// sky's gradient and the HUD in its screen rects. Colours of lit meshes are
// checked as a band of hue, since the renderer shades them.

#include <gtest/gtest.h>

#include "support/run_pondhop.h"

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>  // its implementation is compiled into the engine layer

#include "picture.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

using pondhop::test::Picture;
using pondhop::test::Rgb;
using pondhop::test::RunResult;
using pondhop::test::RunShell;

constexpr int kFrames = 30;  // the screenshot's fixed steps of 1/60 s, matched by the scenario below
constexpr const char* kLevel = "Platform_01";

// The frog's green (#3FA34D) lit or in shade: green clearly above red and blue.
bool FrogGreen(Rgb c) {
    return c[1] > 50 && c[1] > c[0] + 25 && c[1] > c[2] + 25;
}
// The soil texture's brown, lit or in shade: red over green over blue.
bool SoilBrown(Rgb c) {
    return c[0] > 40 && c[0] > c[1] + 10 && c[1] > c[2] + 5 && c[0] < 170;
}
// The soil's pebbles: greyer than the soil around them (blue close to green).
bool Pebble(Rgb c) {
    return c[2] > 50 && c[2] * 4 > c[1] * 3;
}
bool EyeWhite(Rgb c) {
    return c[0] > 200 && c[1] > 200 && c[2] > 200;
}
bool SkyBlue(Rgb c) {
    return c[2] > 170 && c[2] > c[0] + 20;
}
int Brightness(Rgb c) {
    return c[0] + c[1] + c[2];
}
// The mean brightness of the box [x - r, x + r] × [y - r, y + r].
int MeanBrightness(const Picture& p, int x, int y, int r) {
    int sum = 0, n = 0;
    for (int j = y - r; j <= y + r; ++j) {
        for (int i = x - r; i <= x + r; ++i) {
            if (p.Inside(i, j)) {
                sum += Brightness(p.At(i, j));
                ++n;
            }
        }
    }
    return n ? sum / n : 0;
}

Rgb ToRgb(const pf::Color& c) {
    const auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

struct HudImage {
    std::string name;
    Rgb colour;
    int x0, y0, x1, y1;  // screen pixels, inset so edges and antialiasing do not count
};

TEST(LevelScreenshot, ThePlatformLevelShowsTheFrogTheGroundAndTheHud) {
    if (RunShell("command -v xvfb-run").exitCode != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    pondhop::test::RegisterGameTypesOnce();
    pondhop::test::TempContent data;
    const std::string png = data.Dir() + "/level.png";
    // Leaks of Mesa's software renderer are suppressed by name (scripts/lsan-gl.supp); ours still fail.
    const RunResult r = RunShell(std::string(PONDHOP_LSAN_GL) + " xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                 std::string(PONDHOP_EXECUTABLE) + " --content " + PONDHOP_CONTENT_DIR +
                                 " --data-dir " + data.Dir() + " --device desktop --scene " + kLevel +
                                 " --screenshot " + png + " --frames " + std::to_string(kFrames));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Picture p = pondhop::test::LoadPicture(png);
    ASSERT_GT(p.width, 0) << "no PNG at " << png << "\n" << r.output;

    // Not blank: many colours, and neither all sky nor no sky.
    std::set<int> colours;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
        colours.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
    }
    const int sky = p.Count(0, 0, p.width, p.height, SkyBlue);
    const int area = p.width * p.height;
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly flat";
    EXPECT_GT(sky, area / 20) << "no sky";
    EXPECT_LT(sky, area * 19 / 20) << "nothing but sky";

    // The same level, the same number of steps, at the picture's size: where things must be.
    pf::Screen::SetSize(p.width, p.height);
    pondhop::test::Scenario s(PONDHOP_CONTENT_DIR);
    ASSERT_TRUE(s.Boot(kLevel));
    s.Step(kFrames);
    pf::Camera* camera = pf::Camera::Main();
    ASSERT_NE(camera, nullptr);
    pf::GameObject* frog = pf::FindWithTag("Player");
    ASSERT_NE(frog, nullptr);
    pf::Transform* model = frog->GetTransform().Find("Model");
    ASSERT_NE(model, nullptr);
    const pf::Vector3 frogAt = model->Position();
    const pf::Vector3 frogOnScreen = camera->WorldToScreenPoint(frogAt);
    // The eyes sit on top of the head, to each side (the model's own numbers, in its frame).
    const pf::Vector3 eyeOnScreen = camera->WorldToScreenPoint(model->TransformPoint({-0.14f, 0.45f, 0.2f}));
    // The soil's front face right of the frog, between the HUD's buttons.
    const pf::Vector3 groundOnScreen = camera->WorldToScreenPoint({frogAt.x + 2.5f, -0.3f, -1.5f});
    // The first fly's shadow on the grass top (y = 0.06): from its body along the sun.
    pf::GameObject* sun = pf::Find("Slunce");
    pf::GameObject* fly = pf::Find("Moucha 1");
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(fly, nullptr);
    const pf::Vector3 down = sun->GetTransform().Forward();
    ASSERT_LT(down.y, 0.f);
    const pf::Vector3 body = fly->GetTransform().Position();
    const pf::Vector3 shadowAt = body + down * ((0.06f - body.y) / down.y);
    const pf::Vector3 shadowOnScreen = camera->WorldToScreenPoint(shadowAt);
    // Lit grass beside it: a metre nearer the camera, where nothing stands between it and the sun.
    const pf::Vector3 litOnScreen = camera->WorldToScreenPoint(shadowAt + pf::Vector3{0.f, 0.f, -1.f});
    pf::GameObject* score = pf::Find("Canvas/Skore");  // the level's own HUD canvas, not a boot scene's
    ASSERT_NE(score, nullptr);
    std::vector<HudImage> hud;
    for (pf::Image* image :
         score->GetTransform().Parent()->GetGameObject().GetComponentsInChildren<pf::Image>()) {
        const pf::Color drawn = image->DrawnColor();
        if (drawn.a < 1.f) {
            continue;  // blended over the scene: its colour on screen depends on what is behind
        }
        const auto corners = image->GetComponent<pf::RectTransform>()->WorldCorners();
        hud.push_back({image->GetGameObject().Name(), ToRgb(drawn), static_cast<int>(corners[0].x) + 3,
                       static_cast<int>(corners[0].y) + 3, static_cast<int>(corners[2].x) - 3,
                       static_cast<int>(corners[2].y) - 3});
    }
    const auto scoreCorners = score->GetComponent<pf::RectTransform>()->WorldCorners();
    pf::Screen::Reset();

    const int fx = static_cast<int>(frogOnScreen.x), fy = static_cast<int>(frogOnScreen.y);
    ASSERT_TRUE(p.Inside(fx, fy)) << "the frog projects off screen at " << fx << "," << fy;
    EXPECT_GT(p.Count(fx - 4, fy - 4, fx + 5, fy + 5, FrogGreen), 20)
        << "no frog green around " << fx << "," << fy << " (reads " << p.At(fx, fy)[0] << ","
        << p.At(fx, fy)[1] << "," << p.At(fx, fy)[2] << ")";
    const int ex = static_cast<int>(eyeOnScreen.x), ey = static_cast<int>(eyeOnScreen.y);
    EXPECT_GT(p.Count(ex - 5, ey - 5, ex + 6, ey + 6, EyeWhite), 4)
        << "no white eye around " << ex << "," << ey << " (reads " << p.At(ex, ey)[0] << ","
        << p.At(ex, ey)[1] << "," << p.At(ex, ey)[2] << ")";
    const int gx = static_cast<int>(groundOnScreen.x), gy = static_cast<int>(groundOnScreen.y);
    ASSERT_TRUE(p.Inside(gx, gy)) << "the ground projects off screen at " << gx << "," << gy;
    EXPECT_LT(gy, fy) << "the ground must lie below the frog on screen";
    // A texture, not a flat colour: the soil's brown and its light pebbles both appear.
    EXPECT_GT(p.Count(gx - 60, gy - 12, gx + 60, gy + 12, SoilBrown), 400)
        << "no soil brown around " << gx << "," << gy << " (reads " << p.At(gx, gy)[0] << ","
        << p.At(gx, gy)[1] << "," << p.At(gx, gy)[2] << ")";
    EXPECT_GT(p.Count(gx - 60, gy - 12, gx + 60, gy + 12, Pebble), 10) << "no pebbles in the soil texture";
    const int sx = static_cast<int>(shadowOnScreen.x), sy = static_cast<int>(shadowOnScreen.y);
    const int lx = static_cast<int>(litOnScreen.x), ly = static_cast<int>(litOnScreen.y);
    ASSERT_TRUE(p.Inside(sx, sy) && p.Inside(lx, ly));
    EXPECT_LT(MeanBrightness(p, sx, sy, 2) * 10, MeanBrightness(p, lx, ly, 2) * 7)
        << "the fly's shadow at " << sx << "," << sy << " is not clearly darker than the lit grass at " << lx
        << "," << ly;
    // The sky is a gradient: darker blue at the top than near the horizon.
    EXPECT_LT(Brightness(p.At(p.width / 2, p.height - 2)), Brightness(p.At(p.width / 2, p.height * 2 / 3)))
        << "the sky has no gradient";

    // Each opaque HUD image is drawn unlit, so its own colour fills most of its rect (labels cover the rest).
    ASSERT_FALSE(hud.empty()) << "the level's HUD shows no opaque image";
    for (const HudImage& h : hud) {
        // Clipped to the picture: a rect may reach past the screen edge.
        const int rectArea = std::max(0, std::min(h.x1, p.width) - std::max(h.x0, 0)) *
                             std::max(0, std::min(h.y1, p.height) - std::max(h.y0, 0));
        ASSERT_GT(rectArea, 0) << h.name << " has an empty screen rect";
        const int matching = p.Count(h.x0, h.y0, h.x1, h.y1, [&h](Rgb c) {
            return std::abs(c[0] - h.colour[0]) <= 3 && std::abs(c[1] - h.colour[1]) <= 3 &&
                   std::abs(c[2] - h.colour[2]) <= 3;
        });
        EXPECT_GT(matching, rectArea / 2)
            << h.name << " is not drawn in its rect " << h.x0 << "," << h.y0 << " - " << h.x1 << "," << h.y1;
    }

    // The score line: light glyph pixels in its rect, far brighter than the sky behind them.
    const int glyphs = p.Count(static_cast<int>(scoreCorners[0].x), static_cast<int>(scoreCorners[0].y),
                               static_cast<int>(scoreCorners[2].x), static_cast<int>(scoreCorners[2].y),
                               [](Rgb c) { return c[0] > 220 && c[1] > 220 && c[2] > 220; });
    EXPECT_GT(glyphs, 100) << "the score text is not drawn";
}

}  // namespace
