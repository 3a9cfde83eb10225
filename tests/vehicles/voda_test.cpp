// Water surfaces: the wave on a grid (phase from the surface's world
// position, recomputed normals), the scrolling textures and the splashes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine_types.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vehicles/voda.h"
#include "vehicles/voda_manager.h"

namespace {

using pondhop::VodaManager;

// Two wave surfaces 4 m apart and a pond (Voda) with a splash template; a
// tagged and an untagged walker above them, moved by the test.
constexpr const char* kScena = R"([
  {"id": "a", "name": "Voda A", "transform": {"position": [0, 0, 0]},
   "mesh": {"primitive": "grid", "size": [4, 1, 4], "subdivisions": 8},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [4, 1, 4]}},
                  {"type": "VodaManager", "settings": {"deformace": {"aktivni": true, "scale": 0.1, "noiseStrength": 0.05},
                    "animace": {"aktivni": true, "rychlost": [0.5, 0.25]},
                    "splouchnuti": {"aktivni": true, "instance": {"aktivni": true, "instance": "template:Splash", "pozice": [0, 0.1, 0]}}}}]},
  {"id": "b", "name": "Voda B", "transform": {"position": [4, 0, 0]},
   "mesh": {"primitive": "grid", "size": [4, 1, 4], "subdivisions": 8},
   "components": [{"type": "VodaManager", "settings": {"deformace": {"aktivni": true, "scale": 0.1, "noiseStrength": 0.05}}}]},
  {"name": "Zabka", "tag": "Player", "transform": {"position": [0, 5, 0]},
   "components": [{"type": "Rigidbody", "settings": {"isKinematic": true}}, {"type": "SphereCollider", "settings": {"radius": 0.2}}]},
  {"name": "Kamen", "transform": {"position": [20, 5, 0]},
   "components": [{"type": "Rigidbody", "settings": {"isKinematic": true}}, {"type": "SphereCollider", "settings": {"radius": 0.2}}]}
])";

// A fresh scene with two wave surfaces and two kinematic walkers is booted for each test, which
// then reads what the water did to its mesh, material or scene. The wave tests compare vertex
// snapshots taken at different places or times. The splash tests move a walker into the trigger of
// "Voda A" and count the clones it leaves among the root objects. SetUp does all the preparation,
// so the helpers can be used at once, and Presun steps the scenario itself.
class VodaTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        // "template:Splash" in the surface's settings refers to this entry; its clones carry the
        // name "Splash(Clone)", which Splashe looks for.
        content.WriteScene("Level", kScena, R"("templates": {"Splash": {"name": "Splash"}})");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        // Lets the surfaces deform their grids before a test takes its first snapshot.
        scenario->Step(2);
    }
    // Returns a copy, so a snapshot keeps its values while the live mesh goes on waving.
    static std::vector<pf::Vector3> Vrcholy(const char* jmeno) {
        return pf::EditableMeshOf(*pf::Find(jmeno)->GetComponent<pf::MeshRenderer>()).Vertices();
    }
    // Looks at root objects only: a splash placed under a parent would not be counted.
    static int Splashe() {
        int n = 0;
        for (pf::GameObject* o : pf::RootObjects()) {
            n += o->Name() == "Splash(Clone)" ? 1 : 0;
        }
        return n;
    }
    // Three frames last 0.05 s, longer than two physics steps of 0.02 s, so the trigger has
    // noticed the move when this returns.
    void Presun(const char* jmeno, pf::Vector3 kam) {
        pf::Find(jmeno)->GetTransform().SetPosition(kam);
        scenario->Step(3);
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(VodaTest, SurfacesAtOtherPositionsWaveOutOfPhaseAlongTheirHeight) {
    const std::vector<pf::Vector3> a = Vrcholy("Voda A");
    const std::vector<pf::Vector3> b = Vrcholy("Voda B");
    // Eight subdivisions give 9 vertices a side, 9 * 9 = 81.
    ASSERT_EQ(a.size(), 81u);
    ASSERT_EQ(a.size(), b.size());
    float rozdil = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << "the plane coordinates stay";
        EXPECT_FLOAT_EQ(a[i].z, b[i].z);
        // The height may reach the wave scale of 0.1 plus the noise of 0.05; the rest is rounding
        // room.
        EXPECT_LE(std::fabs(a[i].y), 0.1f + 0.05f + 1e-4f);
        // Both grids have the same shape and settings, so any difference in height comes from
        // where the surfaces stand in the world. The largest one is kept, since single vertices
        // may happen to agree.
        rozdil = std::max(rozdil, std::fabs(a[i].y - b[i].y));
    }
    EXPECT_GT(rozdil, 0.02f) << "4 m apart: another phase";
    const std::vector<pf::Vector3> n =
        pf::EditableMeshOf(*pf::Find("Voda A")->GetComponent<pf::MeshRenderer>()).Normals();
    bool nakloneno = false;
    for (const pf::Vector3& v : n) {
        // On a flat grid each normal would have y = 1, so one tilted normal is enough to show they
        // were recomputed.
        nakloneno |= v.y < 0.9999f;
    }
    EXPECT_TRUE(nakloneno) << "normals follow the waves";
    scenario->Step(20);
    // Vertex 40 is the middle of the 9 by 9 grid (4 * 9 + 4). It is compared with the snapshot
    // taken 20 frames earlier.
    EXPECT_NE(Vrcholy("Voda A")[40].y, a[40].y) << "the wave moves with time";
}

TEST_F(VodaTest, TheTexturesScroll) {
    pf::Material& m = pf::MaterialsOf(*pf::Find("Voda A")->GetComponent<pf::MeshRenderer>()).Material();
    // A copy of the offset, while `m` refers to the live material; their difference is the
    // distance scrolled.
    const pf::Vector2 pred = m.mainTextureOffset;
    scenario->StepSeconds(1.0);
    // The speed along x is 0.5 per second, so one second adds 0.5. The normal map must keep the
    // same offset, or the ripples would slide over the colour texture.
    EXPECT_NEAR(m.mainTextureOffset.x - pred.x, 0.5f, 0.02f);
    EXPECT_NEAR(m.normalMapOffset.y, m.mainTextureOffset.y, 1e-6f);
}

TEST_F(VodaTest, OnlyTheTaggedObjectSplashesOncePerEntryAndTheSplashGoesAfterTwoSeconds) {
    // This point is well inside the 4 m trigger, so only the missing tag can explain the absence
    // of a splash.
    Presun("Kamen", {0.5f, 0, 0});
    EXPECT_EQ(Splashe(), 0) << "untagged";
    Presun("Zabka", {0, 0, 0});
    EXPECT_EQ(Splashe(), 1);
    scenario->Step(10);
    EXPECT_EQ(Splashe(), 1) << "staying in the water splashes once";
    // The surface lies at y = 0 and the splash settings lift the clone by 0.1.
    EXPECT_NEAR(pf::Find("Splash(Clone)")->GetTransform().Position().y, 0.1f, 1e-4f);
    // With the 13 frames already run the splash is about 2.3 s old, past its two seconds. The
    // walker is still in the water, so the zero also shows that no second splash followed.
    scenario->StepSeconds(2.1);
    EXPECT_EQ(Splashe(), 0);
    // Lifted well above the trigger, whose top is at 0.5, so the water registers an exit; without
    // one the next move would not count as an entry.
    Presun("Zabka", {0, 5, 0});
    Presun("Zabka", {0, 0, 0});
    EXPECT_EQ(Splashe(), 1) << "a new entry";
}

}  // namespace
