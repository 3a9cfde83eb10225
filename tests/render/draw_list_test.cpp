// The draw list a view builds on the CPU: repeated meshes share one instanced
// batch, objects outside the view are skipped (but still cast shadows),
// see-through ones come last, far to near, a child object poses a model's
// node of its name, and a broken model draws nothing and is reported once.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "render/draw_list.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The camera sits at the origin looking along +z.
constexpr const char* kScene = R"([
  {"name": "A", "transform": {"position": [-2, 0, 5]}, "mesh": {"primitive": "box"}},
  {"name": "B", "transform": {"position": [0, 0, 5]}, "mesh": {"primitive": "box"}},
  {"name": "C", "transform": {"position": [2, 0, 5]}, "mesh": {"primitive": "box"}},
  {"name": "Behind", "transform": {"position": [0, 0, -5]}, "mesh": {"primitive": "box"}},
  {"name": "Near Glass", "transform": {"position": [0, 0, 4]}, "mesh": {"primitive": "sphere"},
   "material": {"color": "#FFFFFF80"}},
  {"name": "Far Glass", "transform": {"position": [0, 0, 9]}, "mesh": {"primitive": "sphere"},
   "material": {"color": "#FFFFFF80"}},
  {"name": "Frog", "transform": {"position": [0, 0, 6]}, "mesh": {"asset": "asset:assets/models/frog.glb"},
   "children": [{"name": "Noha L", "transform": {"position": [0, 3, 0]}}]},
  {"name": "Broken", "transform": {"position": [0, 0, 6]}, "mesh": {"asset": "asset:assets/models/broken.glb"}},
  {"name": "Hidden", "transform": {"position": [0, 0, 6]}, "active": false, "mesh": {"primitive": "sphere"}}
])";

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        content.WriteProject({"Init"});
        content.WriteScene("Init", kScene);
        content.Write("assets/models/frog.glb",
                      ReadFile(std::string(PONDHOP_CONTENT_DIR) + "/assets/models/frog.glb"));
        content.Write("assets/models/broken.glb", "glTF but not really");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        view.viewProjection = pf::Mat4::Perspective(60.f, 16.f / 9.f, 0.3f, 100.f) *
                              pf::Mat4::View({}, pf::Quaternion::Identity);
        view.eye = {};
        view.forward = pf::Vector3::Forward;
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
    pf::ViewDesc view;
    pf::MeshLibrary library;
};

TEST_F(DrawListTest, GroupsCullsAndOrdersTheView) {
    pf::LogCapture log;
    pf::DrawList list;
    pf::BuildDrawList(library, view, list);
    const int box = library.Primitive([] {
        pf::MeshShape s;
        s.primitive = pf::Primitive::Box;
        return s;
    }());
    int boxBatches = 0;
    for (const pf::Batch& b : list.batches) {
        if (b.mesh == box) {
            ++boxBatches;
            EXPECT_EQ(b.instances.size(), 3u) << "the box behind the camera is not drawn";
            EXPECT_TRUE(b.worldUv);
        }
    }
    EXPECT_EQ(boxBatches, 1) << "three copies of one box are one instanced draw";
    size_t castingBoxes = 0;
    for (const pf::Batch& b : list.shadowCasters) {
        castingBoxes += b.mesh == box ? b.instances.size() : 0;
        EXPECT_FALSE(b.blended);
    }
    EXPECT_EQ(castingBoxes, 4u) << "every opaque box casts a shadow, seen or not";

    // The two see-through spheres come last, the far one first.
    ASSERT_GE(list.batches.size(), 2u);
    const pf::Batch& last = list.batches.back();
    const pf::Batch& before = list.batches[list.batches.size() - 2];
    EXPECT_TRUE(last.blended && before.blended);
    EXPECT_FLOAT_EQ(before.instances[0].model[14], 9.f);
    EXPECT_FLOAT_EQ(last.instances[0].model[14], 4.f);

    EXPECT_EQ(log.Count("assets/models/broken.glb"), 1) << "the broken model is reported";
    pf::BuildDrawList(library, view, list);
    EXPECT_EQ(log.Count("assets/models/broken.glb"), 1) << "and only once";
    EXPECT_GT(list.triangles, 1000u);
}

TEST_F(DrawListTest, AChildObjectPosesTheModelNodeOfItsName) {
    const pf::MeshLibrary::ModelEntry* frog = library.Model("assets/models/frog.glb");
    ASSERT_NE(frog, nullptr);
    int leg = -1, other = -1;
    for (size_t i = 0; i < frog->model.nodes.size(); ++i) {
        (frog->model.nodes[i].name == "Noha L" ? leg : other) = frog->nodeMeshes[i];
        if (frog->model.nodes[i].name == "Noha P") {
            other = frog->nodeMeshes[i];
        }
    }
    ASSERT_GE(leg, 0);
    ASSERT_GE(other, 0);
    pf::DrawList list;
    pf::BuildDrawList(library, view, list);
    bool sawLeg = false, sawOther = false;
    for (const pf::Batch& b : list.batches) {
        if (b.mesh == leg) {
            sawLeg = true;
            EXPECT_FLOAT_EQ(b.instances[0].model[13], 3.f) << "posed by the child object";
        }
        if (b.mesh == other) {
            sawOther = true;
            EXPECT_LT(b.instances[0].model[13], 0.f) << "the other leg keeps the file's pose, below the body";
        }
    }
    EXPECT_TRUE(sawLeg && sawOther);
}

TEST(BoxInView, OnlyBoxesTouchingTheClipVolumeCount) {
    const pf::Mat4 vp =
        pf::Mat4::Perspective(60.f, 1.f, 0.3f, 100.f) * pf::Mat4::View({}, pf::Quaternion::Identity);
    EXPECT_TRUE(pf::BoxInView(vp, {-1, -1, 4}, {1, 1, 6}));
    EXPECT_TRUE(pf::BoxInView(vp, {-50, -1, 4}, {50, 1, 6})) << "wider than the view, straddling it";
    EXPECT_FALSE(pf::BoxInView(vp, {-1, -1, -6}, {1, 1, -4})) << "behind";
    EXPECT_FALSE(pf::BoxInView(vp, {20, -1, 4}, {22, 1, 6})) << "off to the right";
    EXPECT_FALSE(pf::BoxInView(vp, {-1, -1, 150}, {1, 1, 160})) << "past the far plane";
}

}  // namespace
