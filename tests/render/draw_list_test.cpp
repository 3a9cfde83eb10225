// The draw list a view builds on the CPU: repeated meshes share one instanced
// batch, objects outside the view are skipped (but still cast shadows inside
// the shadow volume), edited grids are read again only after a change,
// see-through ones come last, far to near, a child object poses a model's
// node of its name, and a broken model draws nothing and is reported once.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "platform/render/render.h"
#include "render/draw_list.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

// Boots a small scene with known contents, builds draw lists from it and checks which batches come
// out, in what order and with which model matrices. The fixture writes the scene and two model
// files to a temporary content folder, boots it and sets up a view; each of its tests then passes
// that view, or a copy, with the fixture's mesh library to BuildDrawList. Batches name their mesh
// by an index into that library, so a test must look meshes up in the same library it built the
// list with. The BoxInView test needs no scene and checks the clip volume test alone.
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

// Members are destroyed in reverse order, so the scenario goes before the content folder it was
// booted from.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        // The files must be on disk before the boot below, which starts from this folder.
        content.WriteProject({"Init"});
        content.WriteScene("Init", kScene);
        content.Write("assets/models/frog.glb",
                      ReadFile(std::string(PONDHOP_CONTENT_DIR) + "/assets/models/frog.glb"));
        // The text opens with the letters of a binary glTF, so the file is there to be read and
        // has to fail in the loader.
        content.Write("assets/models/broken.glb", "glTF but not really");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that
        // did not boot.
        ASSERT_TRUE(scenario->Boot("Init"));
        // The product applies the view first, then the projection: near plane 0.3, far plane 100.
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
    // The capture has to exist before the first build, which is the one that reports the broken
    // model.
    pf::LogCapture log;
    pf::DrawList list;
    pf::BuildDrawList(library, view, list);
    // Asks the library for a default box to learn the index that the scene's boxes use. A field
    // set here but not in the scene would describe another mesh, and the counts below would find
    // nothing.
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
    // Instances are summed over the batches, since only their total matters here: A, B, C and
    // Behind make 4.
    size_t castingBoxes = 0;
    for (const pf::Batch& b : list.shadowCasters) {
        castingBoxes += b.mesh == box ? b.instances.size() : 0;
        // The glass spheres must stay out of the shadow list.
        EXPECT_FALSE(b.blended);
    }
    EXPECT_EQ(castingBoxes, 4u) << "every opaque box casts a shadow, seen or not";

    // The two see-through spheres come last, the far one first.
    ASSERT_GE(list.batches.size(), 2u);
    const pf::Batch& last = list.batches.back();
    // size() is unsigned and size() - 2 would wrap round on a shorter list, hence the assert
    // above.
    const pf::Batch& before = list.batches[list.batches.size() - 2];
    EXPECT_TRUE(last.blended && before.blended);
    // Element 14 of a model matrix is its z translation, which is the distance along this view.
    // The spheres share shape and colour but need a batch each, or 9 could not be drawn before 4.
    EXPECT_FLOAT_EQ(before.instances[0].model[14], 9.f);
    EXPECT_FLOAT_EQ(last.instances[0].model[14], 4.f);

    EXPECT_EQ(log.Count("assets/models/broken.glb"), 1) << "the broken model is reported";
    pf::BuildDrawList(library, view, list);
    EXPECT_EQ(log.Count("assets/models/broken.glb"), 1) << "and only once";
    EXPECT_GT(list.triangles, 1000u);
}

TEST_F(DrawListTest, AChildObjectPosesTheModelNodeOfItsName) {
    // The library takes the plain content path, without the "asset:" prefix that the scene's JSON
    // carries.
    const pf::MeshLibrary::ModelEntry* frog = library.Model("assets/models/frog.glb");
    ASSERT_NE(frog, nullptr);
    int leg = -1, other = -1;
    // nodes and nodeMeshes run in parallel: entry i of nodeMeshes is the library mesh of node i,
    // the same index a batch holds in its mesh field.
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
    // Without these flags a leg missing from the list would pass unnoticed, as the checks inside
    // the loop would not run.
    bool sawLeg = false, sawOther = false;
    for (const pf::Batch& b : list.batches) {
        if (b.mesh == leg) {
            sawLeg = true;
            // Element 13 is the y translation. The frog stands at y 0 and its child "Noha L" at
            // local y 3, so the leg must be drawn at 0 + 3 = 3.
            EXPECT_FLOAT_EQ(b.instances[0].model[13], 3.f) << "posed by the child object";
        }
        if (b.mesh == other) {
            sawOther = true;
            EXPECT_LT(b.instances[0].model[13], 0.f) << "the other leg keeps the file's pose, below the body";
        }
    }
    EXPECT_TRUE(sawLeg && sawOther);
}

// With a shadow volume, only the casters inside it are listed; whether any
// opaque mesh exists (shadows on or off) does not depend on it.
TEST_F(DrawListTest, ShadowCastersAreCulledToTheShadowVolume) {
    const int box = library.Primitive([] {
        pf::MeshShape s;
        s.primitive = pf::Primitive::Box;
        return s;
    }());
    // Counts the box instances that cast shadows for one volume. The view is copied, so the
    // fixture's own never holds a pointer to a volume local to the test.
    auto castingBoxes = [&](const pf::Mat4* volume) {
        pf::ViewDesc v = view;
        v.shadowViewProjection = volume;
        pf::DrawList list;
        pf::BuildDrawList(library, v, list);
        // An ASSERT would not compile here: it returns nothing, while this lambda returns a count.
        EXPECT_TRUE(list.hasShadowCasters);
        size_t n = 0;
        for (const pf::Batch& b : list.shadowCasters) {
            n += b.mesh == box ? b.instances.size() : 0;
        }
        return n;
    };
    // A box of x and y in [-1, 1] around the axis: B (x 0) and Behind (x 0,
    // z -5) are in it, A (x -2) and C (x 2) are not.
    const pf::Mat4 narrow = pf::Mat4::Orthographic(-1.f, 1.f, -1.f, 1.f, -100.f, 100.f) *
                            pf::Mat4::View({}, pf::Quaternion::Identity);
    EXPECT_EQ(castingBoxes(&narrow), 2u);
    EXPECT_EQ(castingBoxes(nullptr), 4u) << "no volume: every caster";
}

// An edited grid is read again (and so re-uploaded) only after it changed.
TEST_F(DrawListTest, AnEditedGridIsReadAgainOnlyAfterItChanged) {
    // Created after the boot and placed ahead of the camera, because a culled grid would be in no
    // batch and the lookup below would give null.
    pf::GameObject& water = pf::GameObject::Create("Water");
    water.GetTransform().SetLocalPosition({0.f, -1.f, 8.f});
    auto& grid = water.AddComponent<pf::MeshRenderer>();
    grid.shape.primitive = pf::Primitive::Grid;
    grid.shape.subdivisions = 2;
    pf::EditableMesh& edit = pf::EditableMeshOf(grid);
    pf::DrawList list;
    // Rebuilds the list and finds the grid by its vertex count, so no other drawn mesh may have
    // the same number of vertices.
    auto gridMesh = [&]() -> const pf::CpuMesh* {
        pf::BuildDrawList(library, view, list);
        for (const pf::Batch& b : list.batches) {
            const pf::CpuMesh& m = library.Get(b.mesh);
            if (m.vertices.size() == static_cast<size_t>(edit.VertexCount())) {
                return &m;
            }
        }
        return nullptr;
    };
    const pf::CpuMesh* mesh = gridMesh();
    ASSERT_NE(mesh, nullptr);
    // The number is copied before the next build, which may update the same CpuMesh in place.
    const uint64_t first = mesh->version;
    EXPECT_EQ(gridMesh()->version, first) << "unchanged: no new copy";

    // This is a copy, so the raised vertex reaches the mesh only through SetVertices.
    std::vector<pf::Vector3> raised = edit.Vertices();
    raised[0].y = 0.75f;
    edit.SetVertices(raised);
    mesh = gridMesh();
    // The version only has to rise; by how much is left open.
    EXPECT_GT(mesh->version, first) << "new vertices";
    EXPECT_FLOAT_EQ(mesh->vertices[0].position[1], 0.75f);
    const uint64_t second = mesh->version;
    // No vertex moves here, so this shows that a change of normals alone also counts as a change.
    edit.RecalculateNormals();
    EXPECT_GT(gridMesh()->version, second) << "new normals";
}

TEST(BoxInView, OnlyBoxesTouchingTheClipVolumeCount) {
    const pf::Mat4 vp =
        pf::Mat4::Perspective(60.f, 1.f, 0.3f, 100.f) * pf::Mat4::View({}, pf::Quaternion::Identity);
    // With a 60 degree square view the half width at depth z is z * tan(30°), about 2.3 at z 4 and
    // 3.5 at z 6, so this box lies inside.
    EXPECT_TRUE(pf::BoxInView(vp, {-1, -1, 4}, {1, 1, 6}));
    // All eight corners are outside the view, at x -50 and 50, so a test that looked for a corner
    // inside would wrongly drop it.
    EXPECT_TRUE(pf::BoxInView(vp, {-50, -1, 4}, {50, 1, 6})) << "wider than the view, straddling it";
    EXPECT_FALSE(pf::BoxInView(vp, {-1, -1, -6}, {1, 1, -4})) << "behind";
    // The box starts at x 20, far beyond the half width of about 3.5 at its far side.
    EXPECT_FALSE(pf::BoxInView(vp, {20, -1, 4}, {22, 1, 6})) << "off to the right";
    EXPECT_FALSE(pf::BoxInView(vp, {-1, -1, 150}, {1, 1, 160})) << "past the far plane";
}

}  // namespace
