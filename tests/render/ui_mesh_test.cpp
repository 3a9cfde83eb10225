// Sliced and tiled images as the canvas mesh builds them: a sliced image
// keeps its border at the picture's size and stretches the middle, a tiled
// one repeats the picture at its own size and cuts the last tiles off; with
// no size for the picture both fall back to one stretched quad. A raw image
// given a downloaded picture shows it instead of its texture file.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/core/object.h"
#include "platform/services/web.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"
#include "render/ui_mesh.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

// A 300 × 100 rect at the screen's lower left corner showing a 40 × 20 picture.
std::string Scene(const std::string& type) {
    return R"([{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "settings": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "sizeDelta": [300, 100]}},
        {"type": "Image", "settings": {"sprite": "asset:assets/panel.png", "type": ")" +
           type + R"(", "border": [10, 5, 10, 5]}}]}]}])";
}

class UiMeshTest : public ::testing::Test {
protected:
    pf::UiMesh Build(const std::string& type, bool sized) {
        pondhop::test::RegisterGameTypesOnce();
        content.WriteProject({"Init"});
        content.WriteScene("Init", Scene(type));
        content.Write("assets/panel.png", "only its name matters here");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        EXPECT_TRUE(scenario->Boot("Init"));
        scenario->Step(1);
        pf::UiMesh mesh;
        pf::PictureSize size = [](const std::string& path, int& w, int& h) {
            w = 40;
            h = 20;
            return path == "assets/panel.png";
        };
        for (pf::Canvas* canvas : pf::DrawnRootCanvases(true)) {
            pf::AppendCanvas(*canvas, nullptr, mesh, sized ? size : pf::PictureSize{});
        }
        return mesh;
    }
    // The distinct x (or y) positions of the mesh's vertices, relative to the first vertex's corner.
    static std::set<float> Lines(const pf::UiMesh& mesh, bool x) {
        std::set<float> out;
        for (const pf::UiVertex& v : mesh.vertices) {
            out.insert(x ? v.x : v.y);
        }
        return out;
    }
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(UiMeshTest, ASlicedImageKeepsItsBorderAndStretchesTheMiddle) {
    const pf::UiMesh mesh = Build("Sliced", true);
    ASSERT_EQ(mesh.vertices.size(), 9u * 6u);
    const std::set<float> xs = Lines(mesh, true), ys = Lines(mesh, false);
    ASSERT_EQ(xs.size(), 4u);
    ASSERT_EQ(ys.size(), 4u);
    const float x0 = *xs.begin(), y0 = *ys.begin();
    EXPECT_EQ(xs, (std::set<float>{x0, x0 + 10, x0 + 290, x0 + 300}));
    EXPECT_EQ(ys, (std::set<float>{y0, y0 + 5, y0 + 95, y0 + 100}));
    // The left border's texture column ends at 10 of the picture's 40 pixels.
    std::set<float> us;
    for (const pf::UiVertex& v : mesh.vertices) {
        us.insert(v.u);
    }
    EXPECT_EQ(us, (std::set<float>{0.f, 0.25f, 0.75f, 1.f}));
}

TEST_F(UiMeshTest, ATiledImageRepeatsThePictureAtItsOwnSize) {
    const pf::UiMesh mesh = Build("Tiled", true);
    // 300 / 40 = 7.5 columns → 8, 100 / 20 = 5 rows.
    ASSERT_EQ(mesh.vertices.size(), 8u * 5u * 6u);
    const std::set<float> xs = Lines(mesh, true);
    EXPECT_FLOAT_EQ(*xs.rbegin() - *xs.begin(), 300.f);
    float maxU = 0.f, lastColumnU = 1.f;
    for (const pf::UiVertex& v : mesh.vertices) {
        maxU = std::max(maxU, v.u);
        if (v.x == *xs.rbegin()) {
            lastColumnU = v.u;
        }
    }
    EXPECT_FLOAT_EQ(maxU, 1.f);
    EXPECT_FLOAT_EQ(lastColumnU, 0.5f) << "the last column shows half the picture";
}

TEST_F(UiMeshTest, WithoutThePictureSizeBothAreStretched) {
    EXPECT_EQ(Build("Sliced", false).vertices.size(), 6u);
}

TEST_F(UiMeshTest, ARawImageShowsItsDownloadedPicture) {
    pondhop::test::RegisterGameTypesOnce();
    content.WriteProject({"Init"});
    content.WriteScene("Init",
                       R"([{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Icon", "components": [{"type": "RectTransform", "settings": {"sizeDelta": [64, 64]}},
                                                   {"type": "RawImage"}]}]}])");
    pondhop::test::Scenario s(content.Dir());
    ASSERT_TRUE(s.Boot("Init"));
    pf::GameObject* icon = pf::Find("Canvas/Icon");
    ASSERT_NE(icon, nullptr);
    auto picture = std::make_shared<pf::WebTexture>();
    picture->width = 2;
    picture->height = 1;
    picture->rgba.assign(8, 255);
    auto build = [] {
        pf::UiMesh mesh;
        for (pf::Canvas* canvas : pf::DrawnRootCanvases(true)) {
            pf::AppendCanvas(*canvas, nullptr, mesh);
        }
        return mesh;
    };
    ASSERT_EQ(build().draws.size(), 1u);
    EXPECT_EQ(build().draws[0].texture, pf::UiTexture::White) << "no texture and no picture: a plain colour";
    icon->GetComponent<pf::RawImage>()->picture = picture;
    const pf::UiMesh mesh = build();
    ASSERT_EQ(mesh.draws.size(), 1u);
    EXPECT_EQ(mesh.draws[0].texture, pf::UiTexture::Picture);
    EXPECT_EQ(mesh.draws[0].picture, picture);
    // An empty picture (a failed download) is not shown.
    icon->GetComponent<pf::RawImage>()->picture = std::make_shared<pf::WebTexture>();
    EXPECT_EQ(build().draws[0].texture, pf::UiTexture::White);
}

}  // namespace
