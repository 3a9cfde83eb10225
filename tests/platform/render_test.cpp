// Render state: shared material assets vs own copies, particle playback with
// children, editable grid vertices, image-effect values and render settings.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "support/scenario.h"

namespace {

// SetUp writes the project, then each test calls Boot with its own objects as JSON and reaches the
// resulting components through On.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { content.WriteProject({"Init"}); }

    void Boot(const std::string& objects) {
        content.WriteScene("Init", objects);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
    }
    // Takes a plain name or a path such as "Dust/Puff"; the name is added to the failure text so
    // that a wrong lookup can be told from the others in a test.
    template <class T>
    T& On(const char* object) {
        pf::GameObject* o = pf::Find(object);
        EXPECT_NE(o, nullptr) << object;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << object;
        return *c;
    }

    // Declared before scenario, which is built on its directory: members are destroyed in reverse
    // order, so the scenario goes first.
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(RenderTest, OwnCopiesAreMadeOnFirstWriteWhileSharedWritesReachEveryUser) {
    content.Write("assets/materials/leaf.json",
                  R"({"color": "#FF0000", "texture": "asset:assets/leaf.png"})");
    content.Write("assets/leaf.png", "png");
    // Both slots name the same asset, which lets the test tell a copy made for one slot from a
    // copy made for the whole object.
    const std::string leaf =
        R"({"type": "MaterialSlots", "settings": {"materials": ["asset:assets/materials/leaf.json",
                                                                                  "asset:assets/materials/leaf.json"]}})";
    Boot(R"([{"name": "A", "mesh": {"primitive": "box"}, "components": [)" + leaf + R"(]},
             {"name": "B", "mesh": {"primitive": "box"}, "components": [)" +
         leaf + R"(]},
             {"name": "Plain", "mesh": {"primitive": "box"}, "material": {"color": "#3FA34D"}}])");
    auto& a = On<pf::MaterialSlots>("A");
    auto& b = On<pf::MaterialSlots>("B");
    // Loading the path again yields the pointer the slots already hold, so comparing pointers with
    // this one shows whether a slot is still shared.
    const pf::MaterialPtr shared = pf::LoadMaterial("assets/materials/leaf.json");
    EXPECT_EQ(shared->mainTexture, "assets/leaf.png");
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Get(0), shared);

    a.Material().color = pf::Color::Green;  // copy on write: A alone turns green
    EXPECT_NE(a.Get(0), shared);
    EXPECT_EQ(a.Get(1), shared);  // other slots stay shared
    EXPECT_EQ(b.SharedMaterial().color, pf::Color::Red);
    EXPECT_EQ(a.Material().mainTexture, "assets/leaf.png");  // the copy keeps the texture

    b.SharedMaterial().color = pf::Color::Blue;  // every user of the asset turns blue
    EXPECT_EQ(shared->color, pf::Color::Blue);
    EXPECT_EQ(a.SharedMaterial(1).color, pf::Color::Blue);
    // Slot 0 of A got its own copy before the blue write, so that write cannot reach it.
    EXPECT_EQ(a.Material(0).color, pf::Color::Green);

    b.SharedMaterial(1).mainTextureOffset = {0.25f, 0.f};
    b.SharedMaterial(1).normalMapOffset = {0.f, 0.5f};
    EXPECT_EQ(a.Get(1)->normalMapOffset, (pf::Vector2{0.f, 0.5f}));

    a.SetSharedMaterial(shared, 0);  // swap back: shared again
    EXPECT_EQ(a.Get(0), shared);

    // A renderer without slots draws its inline settings, owned by it alone.
    pf::MaterialSlots& plain = pf::MaterialsOf(On<pf::MeshRenderer>("Plain"));
    EXPECT_EQ(plain.Count(), 1);
    EXPECT_EQ(plain.SharedMaterial().color, *pf::Color::Parse("#3FA34D"));
    // A second call must hand back the same slots object; a fresh one per call would lose earlier
    // edits and leave the reference above stale.
    EXPECT_EQ(&pf::MaterialsOf(On<pf::MeshRenderer>("Plain")), &plain);

    pf::LogCapture log;
    a.Material(5).color = pf::Color::Black;  // no such slot
    EXPECT_TRUE(log.Contains("no material slot 5"));
    // Slot 0 holds the shared asset again, so it shows the blue written through B. Black here
    // would mean that the write to slot 5 had landed in a real slot.
    EXPECT_EQ(a.Get(0)->color, pf::Color::Blue);
}

TEST_F(RenderTest, MissingOrBadMaterialAssetsGiveANamedLogLineAndWhite) {
    // Two faults in one file: both must be logged, and the unusable colour falls back to white.
    content.Write("assets/materials/odd.json", R"({"color": "pink", "glow": 1})");
    Boot("[]");
    pf::LogCapture log;
    EXPECT_EQ(pf::LoadMaterial("assets/materials/none.json")->color, pf::Color::White);
    EXPECT_TRUE(log.Contains("assets/materials/none.json"));
    EXPECT_EQ(pf::LoadMaterial("assets/materials/odd.json")->color, pf::Color::White);
    EXPECT_TRUE(log.Contains("color: bad value"));
    EXPECT_TRUE(log.Contains("unknown key \"glow\""));
    // Emptied so that the check below sees only what the repeated load writes.
    log.Clear();
    pf::LoadMaterial("assets/materials/none.json");  // cached: no second line
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RenderTest, ParticlesPlayAndStopWithTheirChildren) {
    Boot(
        R"([{"name": "Dust", "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false, "rate": 20}}],
              "children": [
                {"name": "Puff", "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false}}]},
                {"name": "Off", "active": false, "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false}}]}]},
             {"name": "Stars", "components": [{"type": "ParticleSystem",
                                              "settings": {"loop": false, "duration": 0.5, "rate": 0}}]}])");
    auto& dust = On<pf::ParticleSystem>("Dust");
    auto& puff = On<pf::ParticleSystem>("Dust/Puff");
    auto& stars = On<pf::ParticleSystem>("Stars");
    EXPECT_FALSE(dust.IsPlaying());
    EXPECT_TRUE(stars.IsPlaying());  // plays on enable

    dust.Play();
    EXPECT_TRUE(puff.IsPlaying());
    // Passing false limits the call to this system, while the plain Play above also started the
    // child.
    dust.Stop(false);
    EXPECT_FALSE(dust.IsPlaying());
    EXPECT_TRUE(puff.IsPlaying());
    dust.Play(false);
    scenario->Step(30);
    // 30 frames are half a second of game time, and 20 particles a second for 0.5 s makes 10. The
    // tolerance is there because the total is summed up in float steps.
    EXPECT_NEAR(dust.Emitted(), 10.f, 0.01f);
    // Puff has been playing since the first Play, as the two calls with false passed it by; the
    // plain Stop ends it as well.
    dust.Stop();
    EXPECT_FALSE(puff.IsPlaying());

    scenario->Step(5);  // 35 frames: the one-shot effect is over, having emitted nothing
    EXPECT_FALSE(stars.IsPlaying());
    EXPECT_EQ(stars.Emitted(), 0.f);
    // Hiding and showing restarts an effect that plays on enable.
    stars.GetGameObject().SetActive(false);
    stars.GetGameObject().SetActive(true);
    EXPECT_TRUE(stars.IsPlaying());
    // Time back at zero shows a restart from the beginning rather than a resumed effect.
    EXPECT_EQ(stars.Time(), 0.f);
}

TEST_F(RenderTest, GridVerticesAreAnEditableCopyWithRecomputedNormals) {
    // Two subdivisions give 3 x 3 = 9 vertices and 2 x 2 cells of two triangles, so 8 x 3 = 24
    // indices. A size of 2 centred on the origin runs from -1 to 1.
    Boot(R"([{"name": "Water", "mesh": {"primitive": "grid", "size": [2, 1, 2], "subdivisions": 2}},
             {"name": "Crate", "mesh": {"primitive": "box"}}])");
    auto& renderer = On<pf::MeshRenderer>("Water");
    pf::EditableMesh& mesh = pf::EditableMeshOf(renderer);
    std::vector<pf::Vector3> v = mesh.Vertices();
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(mesh.Triangles().size(), 24u);
    // Vertices run along x first and then z: 0 is the (-1, -1) corner, 3 is (-1, 0, 0) and 4 is
    // the centre.
    EXPECT_EQ(v[0], (pf::Vector3{-1, 0, -1}));
    EXPECT_EQ(v[4], (pf::Vector3{0, 0, 0}));

    v[3].y = 1.f;  // the middle of the -x edge rises: the centre tilts toward +x
    // Edits to v stay local until they are handed back here, and the normals are recomputed after
    // that so that they see the raised vertex.
    mesh.SetVertices(v);
    mesh.RecalculateNormals();
    const pf::Vector3 n = mesh.Normals()[4];
    EXPECT_GT(n.x, 0.1f);
    EXPECT_GT(n.y, 0.5f);
    EXPECT_NEAR(n.Magnitude(), 1.f, 1e-5);
    EXPECT_EQ(mesh.Vertices()[3].y, 1.f);

    pf::LogCapture log;
    // A list of the wrong length is refused as a whole: it is logged, and the height of 1 set
    // earlier stays.
    mesh.SetVertices({pf::Vector3::Zero});
    EXPECT_TRUE(log.Contains("1 vertices given, the mesh has 9"));
    EXPECT_EQ(mesh.Vertices()[3].y, 1.f);

    // One subdivision leaves 2 x 2 = 4 vertices. The reference taken earlier stays usable and
    // follows the renderer's new shape.
    renderer.shape.subdivisions = 1;  // mesh swap: edits are dropped
    EXPECT_EQ(mesh.VertexCount(), 4);
    // A box still yields a mesh object, but an empty one, and the log says why.
    EXPECT_EQ(pf::EditableMeshOf(On<pf::MeshRenderer>("Crate")).VertexCount(), 0);
    EXPECT_TRUE(log.Contains("only grid and plane meshes"));
}

TEST_F(RenderTest, ImageEffectValuesLightsAndSceneFog) {
    Boot(R"([{"name": "Camera", "components": [
                {"type": "ImageEffect", "settings": {"effect": "DepthOfField", "values": [{"name": "focalLength", "value": 3}]}}]},
             {"name": "Lamp", "components": [{"type": "Light", "settings": {"type": "Spot", "intensity": 2, "color": "#FFEE00"}}]},
             {"name": "Env", "components": [{"type": "SceneRenderSettings", "settings": {"fog": true, "fogColor": "#102030"}}]}])");
    auto& dof = On<pf::ImageEffect>("Camera");
    EXPECT_EQ(dof.Value("focalLength"), 3.f);
    dof.SetValue("focalLength", 1.8f);
    EXPECT_EQ(dof.Value("focalLength"), 1.8f);
    pf::LogCapture log;
    // An unset value reads as 0 and is logged by name. The second read checks that the line is not
    // repeated, since effects may be read each frame.
    EXPECT_EQ(dof.Value("aperture"), 0.f);
    EXPECT_EQ(dof.Value("aperture"), 0.f);
    EXPECT_EQ(log.Count("\"aperture\""), 1);

    auto& lamp = On<pf::Light>("Lamp");
    EXPECT_EQ(lamp.type, pf::LightType::Spot);
    EXPECT_EQ(lamp.intensity, 2.f);
    EXPECT_TRUE(pf::RenderSettings::Current().fog);
    EXPECT_EQ(pf::RenderSettings::Current().fogColor, *pf::Color::Parse("#102030"));
}

}  // namespace
