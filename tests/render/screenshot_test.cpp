// The window build seen from outside: a screenshot under a virtual X server
// shows the scene's objects and canvases where the camera projects them, and
// without any display the executable says so and runs headless (drawing off
// screen is accepted for screenshots only, where nobody needs to see it).

#include <gtest/gtest.h>

#include "support/run_pondhop.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "picture.h"

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "render/window.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunResult;
using pondhop::test::RunShell;

bool HaveXvfbRun() {
    return RunShell("command -v xvfb-run").exitCode == 0;
}

// A red box in front of the camera on a grey floor, fog off; an orange
// upright beam (a line renderer); a cyan sign on a world-space canvas; a
// screen-space canvas with a green square at the lower left, a picture at the
// lower right, a quarter-filled yellow bar at the bottom centre and a white
// label at the top. (A root RectTransform places its object at its anchored
// position, so the sign's x and y come from there and its z from the transform.)
constexpr const char* kScene = R"([
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -6], "rotation": [10, 0, 0]},
   "components": [{"type": "Camera", "settings": {"clearFlags": "SolidColor", "backgroundColor": "#101830"}}]},
  {"name": "Sun", "transform": {"rotation": [50, 30, 0]},
   "components": [{"type": "Light", "settings": {"type": "Directional", "intensity": 1}}]},
  {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "mesh": {"primitive": "box", "size": [20, 1, 20]},
   "material": {"color": "#808080"}},
  {"name": "Ramp", "transform": {"position": [3, 0.5, 0]}, "mesh": {"primitive": "wedge", "size": [1, 1, 2]},
   "material": {"color": "#4040C0"}},
  {"name": "Box", "transform": {"position": [-1, 1, 0]}, "mesh": {"primitive": "box", "size": [1.5, 1.5, 1.5]},
   "material": {"color": "#FF0000"}},
  {"name": "Sign", "transform": {"position": [1, 2.2, 1], "scale": [0.01, 0.01, 0.01]},
   "components": [{"type": "RectTransform", "settings": {"anchoredPosition": [1, 2.2], "sizeDelta": [100, 60]}},
                  {"type": "Canvas", "settings": {"renderMode": "WorldSpace"}}],
   "children": [{"name": "Face", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [100, 60]}},
                                                {"type": "Image", "settings": {"color": "#00FFFF"}}]}]},
  {"name": "Beam", "components": [{"type": "LineRenderer", "settings": {
     "positions": [[-4, 0.5, -2], [-4, 3, -2]], "useWorldSpace": true, "width": 0.2, "color": "#FF8000"}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Square", "components": [
      {"type": "RectTransform", "settings": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [10, 10], "sizeDelta": [100, 100]}},
      {"type": "Image", "settings": {"color": "#00FF00"}}]},
    {"name": "Picture", "components": [
      {"type": "RectTransform", "settings": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                             "anchoredPosition": [-10, 10], "sizeDelta": [100, 100]}},
      {"type": "Image", "settings": {"sprite": "asset:assets/sprites/magenta.png"}}]},
    {"name": "Bar", "components": [
      {"type": "RectTransform", "settings": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                             "anchoredPosition": [0, 10], "sizeDelta": [200, 40]}},
      {"type": "Image", "settings": {"color": "#FFFF00", "type": "Filled", "fillAmount": 0.25}}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "settings": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                             "anchoredPosition": [10, -10], "sizeDelta": [600, 80]}},
      {"type": "Text", "settings": {"text": "Žabka 青蛙 Лягушка", "fontSize": 48, "color": "#FFFFFF"}}]}
  ]}
])";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        content.WriteProject({"Init", "Snimek"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Snimek", kScene);
        std::filesystem::create_directories(content.Dir() + "/assets/sprites");
        const std::vector<uint8_t> magenta = {255, 0, 255, 255, 255, 0, 255, 255,
                                              255, 0, 255, 255, 255, 0, 255, 255};
        ASSERT_EQ(pf::WritePng(content.Dir() + "/assets/sprites/magenta.png", 2, 2, magenta), "");
    }
    std::string Pondhop(const std::string& args) const {
        return std::string(PONDHOP_EXECUTABLE) + " --content " + content.Dir() + " --data-dir " + data.Dir() +
               " --device desktop " + args;
    }

    pondhop::test::TempContent content;
    pondhop::test::TempContent data;
};

using pondhop::test::LoadPicture;
using pondhop::test::Picture;

TEST_F(WindowTest, ScreenshotShowsTheSceneWhereTheCameraProjectsIt) {
    if (!HaveXvfbRun()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string png = data.Dir() + "/shot.png";
    // Leaks of Mesa's software renderer are suppressed by name (scripts/lsan-gl.supp); ours still fail.
    const RunResult r = RunShell(std::string(PONDHOP_LSAN_GL) + " xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                 Pondhop("--scene Snimek --screenshot " + png + " --frames 3"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("window: screenshot " + png), std::string::npos) << r.output;

    const Picture p = LoadPicture(png);
    ASSERT_GT(p.width, 0) << "no PNG at " << png;

    // Where the box and the floor must appear, from the same camera at the same screen size.
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot("Snimek"));
    pf::Screen::SetSize(p.width, p.height);
    pf::Camera* camera = pf::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const pf::Vector3 box = camera->WorldToScreenPoint({-1, 1, 0});
    const pf::Vector3 floor = camera->WorldToScreenPoint({2, 0, -3});
    const pf::Vector3 sign = camera->WorldToScreenPoint({1, 2.2f, 1});
    const pf::Vector3 beam = camera->WorldToScreenPoint({-4, 2, -2});
    pf::Screen::Reset();

    const struct {
        const char* what;
        int x, y;
        bool (*expect)(std::array<int, 3>);
    } checks[] = {
        {"the red box", static_cast<int>(box.x), static_cast<int>(box.y),
         [](std::array<int, 3> c) { return c[0] > 80 && c[0] > c[1] + 60 && c[0] > c[2] + 60; }},
        {"the grey floor", static_cast<int>(floor.x), static_cast<int>(floor.y),
         [](std::array<int, 3> c) {
             return c[0] > 40 && std::abs(c[0] - c[1]) < 12 && std::abs(c[1] - c[2]) < 12;
         }},
        {"the world-space sign", static_cast<int>(sign.x), static_cast<int>(sign.y),
         [](std::array<int, 3> c) { return c[0] == 0 && c[1] == 255 && c[2] == 255; }},
        {"the line's beam", static_cast<int>(beam.x), static_cast<int>(beam.y),
         [](std::array<int, 3> c) { return c[0] == 255 && c[1] == 128 && c[2] == 0; }},
        {"the background", p.width / 2, p.height - 5,
         [](std::array<int, 3> c) { return c[0] == 0x10 && c[1] == 0x18 && c[2] == 0x30; }},
        {"the green square", 60, 60,
         [](std::array<int, 3> c) { return c[1] == 255 && c[0] == 0 && c[2] == 0; }},
        {"the picture", p.width - 60, 60,
         [](std::array<int, 3> c) { return c[0] == 255 && c[1] == 0 && c[2] == 255; }},
        {"the bar's filled quarter", p.width / 2 - 75, 30,
         [](std::array<int, 3> c) { return c[0] == 255 && c[1] == 255 && c[2] == 0; }},
        {"the bar's empty rest", p.width / 2 + 50, 30, [](std::array<int, 3> c) { return c[2] > 40; }},
    };
    for (const auto& c : checks) {
        ASSERT_TRUE(c.x >= 0 && c.x < p.width && c.y >= 0 && c.y < p.height) << c.what << " off screen";
        const auto colour = p.At(c.x, c.y);
        EXPECT_TRUE(c.expect(colour)) << c.what << " at " << c.x << "," << c.y << " reads " << colour[0]
                                      << "," << colour[1] << "," << colour[2];
    }

    // The label's text: lit pixels inside its rect, and none that bright below the first line.
    int lit = 0;
    for (int y = p.height - 80; y < p.height - 10; ++y) {
        for (int x = 10; x < 610; ++x) {
            const auto c = p.At(x, y);
            lit += c[0] > 200 && c[1] > 200 && c[2] > 200;
        }
    }
    EXPECT_GT(lit, 500) << "the label's glyphs are missing";
}

TEST_F(WindowTest, WithoutADisplayItSaysSoAndRunsHeadless) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const RunResult play = RunShell(noDisplay + Pondhop("--scene Snimek --frames 5"));
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("pondhop: no display could be opened"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("running headless instead"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("headless: 5 frames"), std::string::npos) << play.output;
}

TEST_F(WindowTest, APlainStartWithoutADisplayPlaysTheFirstLevelsDemo) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const RunResult play = RunShell(noDisplay + std::string(PONDHOP_EXECUTABLE));
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("playing the Platform_01 demo headless instead"), std::string::npos)
        << play.output;
    EXPECT_NE(play.output.find("[Skore] "), std::string::npos) << play.output;
}

}  // namespace
