// The decoration components: following another object, random placement,
// colour and texture, the flickering light, birds, the time-scale setter and
// the visibility mirror.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vehicles/dekorace.h"

namespace {

using namespace pondhop;

// Each test boots a small project of its own and checks the decoration components from outside, by
// scene path. Spust writes the project, a shared white material and the given objects, boots
// "Level" and runs one frame; after that the tests change a source object or a component, step the
// scenario and read transforms, materials, lights or the log through Na and Tr. Those two need a
// booted scene, so Spust comes first. The loaded material and the time scale are shared beyond a
// single scene, so they have to be put back to their neutral values.
class DekoraceTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterGameTypesOnce(); }
    // The time scale is static and outlives the scenario. The bird test leaves it at 0.5, which
    // would halve the timings of whatever test runs next.
    void TearDown() override { pf::Time::SetTimeScale(1.f); }
    // Every object in `objekty` must end with a comma, because the object "Konec" is appended to
    // close the array. An empty string therefore still gives valid JSON.
    void Spust(const std::string& objekty) {
        // Some tests call this twice, so the running scenario is destroyed before its project
        // files are overwritten.
        scenario.reset();
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.Write("assets/materials/sdileny.json", R"({"color": "#FFFFFF"})");
        content.WriteScene("Level", "[" + objekty + R"({"name": "Konec"}])");
        scenario = std::make_unique<test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        // One frame lets components that act at start do their work, so tests may check results
        // right after Spust.
        scenario->Step();
    }
    // Neither the object nor the component is checked for null, so the path must lead to an active
    // object that has a T. An inactive object is not found, as the mirror test shows with "Cil".
    template <class T>
    T& Na(const char* cesta) {
        return *pf::Find(cesta)->GetComponent<T>();
    }
    pf::Transform& Tr(const char* cesta) { return pf::Find(cesta)->GetTransform(); }

    // Declared before the scenario and so destroyed after it: the project directory stays in place
    // while the scenario shuts down.
    test::TempContent content;
    std::unique_ptr<test::Scenario> scenario;
};

// "Zbran" is a child of "Pivot", so moving the pivot would normally drag it along. On the first
// active frame it must keep its world position instead, and that distance becomes the offset for
// the frames after it.
TEST_F(DekoraceTest, CopyTransformKeepsTheOffsetOnTheFirstActiveFrameThenFollows) {
    Spust(R"({"name": "Ridic", "transform": {"position": [5, 0, 0]}},
             {"name": "Pivot", "transform": {"position": [0, 0, 0]},
              "components": [{"type": "KopirujTransform", "settings": {"ridiciObjekt": "/Ridic", "rizenyObjekt": "/Pivot/Zbran",
                                                                         "rizenyObjektOffset": "/Pivot", "rotace": false}}],
              "children": [{"name": "Zbran", "transform": {"position": [1, 2, 0]}}]},)");
    scenario->Step(2);
    EXPECT_EQ(Tr("Pivot").Position().x, 0.f) << "inactive";
    // The offset is taken on the next frame: Pivot jumps from 0 to 5 while Zbran stays at 1, which
    // gives 1 - 5 = -4.
    Na<KopirujTransform>("Pivot").aktivni = true;
    scenario->Step();
    EXPECT_NEAR(Tr("Pivot").Position().x, 5.f, 1e-4f);
    EXPECT_NEAR(Tr("Pivot/Zbran").Position().x, 1.f, 1e-4f) << "the driven object stays where it was";
    // With the stored offset of -4, a driver at 8 puts Pivot at 8 and Zbran at 8 - 4 = 4.
    Tr("Ridic").SetPosition({8, 0, 0});
    scenario->Step();
    EXPECT_NEAR(Tr("Pivot").Position().x, 8.f, 1e-4f);
    EXPECT_NEAR(Tr("Pivot/Zbran").Position().x, 4.f, 1e-4f) << "offset kept from the first frame";
}

TEST_F(DekoraceTest, RandomPlacementRunsAlwaysAtChanceZeroOrOneAndAddsWhenAdditive) {
    // Chance 0 does not mean "never": both ends of the range must give the same placement.
    for (float sance : {0.f, 1.f}) {
        Spust(R"({"name": "N", "transform": {"position": [10, 0, 0], "scale": 2},
                  "components": [{"type": "NahodnaTransformace", "settings": {"autoProvadeni": "PriVytvoreni", "sanceNaProvedeni": )" +
              std::to_string(sance) + R"(,
                    "pozice": {"aktivni": true, "aditivni": true, "minimum": [1, 0, 0], "maximum": [2, 0, 0]},
                    "velikost": {"aktivni": true, "minimum": 0.5, "maximum": 0.5}}}]},)");
        // The additive position adds 1 to 2 to the authored 10, hence 11 to 12. The scale is not
        // additive, so 0.5 replaces the authored 2 instead of being added to it.
        EXPECT_GE(Tr("N").LocalPosition().x, 11.f) << "chance " << sance;
        EXPECT_LE(Tr("N").LocalPosition().x, 12.f);
        EXPECT_FLOAT_EQ(Tr("N").LocalScale().x, 0.5f);
    }
}

// Minimum equals maximum in both ranges, so the random pick is exact. The scale range asks for 3,
// and the unchanged 1 shows that this kind ignores it even when it is switched on.
TEST_F(DekoraceTest, TheUiKindSetsOnlyAnchoredPositions) {
    Spust(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
              "children": [{"name": "U", "transform": {"scale": 1},
                "components": [{"type": "RectTransform"},
                               {"type": "NahodnaTransformace", "settings": {"autoProvadeni": "PriVytvoreni",
                                 "pozice": {"aktivni": true, "typ": 0, "minimum": [5, 6, 0], "maximum": [5, 6, 0]},
                                 "velikost": {"aktivni": true, "minimum": 3, "maximum": 3}}}]}]},)");
    const pf::RectTransform& r = Na<pf::RectTransform>("Canvas/U");
    EXPECT_NEAR(r.AnchoredPosition().x, 5.f, 1e-4f);
    EXPECT_NEAR(r.AnchoredPosition().y, 6.f, 1e-4f);
    EXPECT_FLOAT_EQ(Tr("Canvas/U").LocalScale().x, 1.f) << "UI rectangles only move";
}

// A and B use the same material file. Colouring through a renderer must give that renderer a copy,
// while colouring the material itself must reach its users without naming them. The entry with an
// empty colour list in the first scene must do no harm.
TEST_F(DekoraceTest, OwnColourCopiesSpareOthersAndSharedMaterialsChangeEveryone) {
    Spust(
        R"({"name": "A", "mesh": {"primitive": "box"}, "components": [{"type": "MaterialSlots", "settings": {"materials": ["asset:assets/materials/sdileny.json"]}}]},
             {"name": "B", "mesh": {"primitive": "box"}, "components": [{"type": "MaterialSlots", "settings": {"materials": ["asset:assets/materials/sdileny.json"]}}]},
             {"name": "Barva", "components": [{"type": "NahodnaBarva", "settings": {"materialBarva": [
                {"barva": ["#FF0000"], "meshRenderer": [{"meshRenderer": "/A"}]},
                {"barva": []}]}}]},)");
    EXPECT_EQ(pf::MaterialsOf(Na<pf::MeshRenderer>("A")).Get()->color, (pf::Color{1, 0, 0, 1}));
    EXPECT_EQ(pf::MaterialsOf(Na<pf::MeshRenderer>("B")).Get()->color, pf::Color::White)
        << "A got its own copy";
    Spust(
        R"({"name": "A", "mesh": {"primitive": "box"}, "components": [{"type": "MaterialSlots", "settings": {"materials": ["asset:assets/materials/sdileny.json"]}}]},
             {"name": "Barva", "components": [{"type": "NahodnaBarva", "settings": {"materialBarva": [
                {"barva": ["#00FF00"], "zmenMeshRenderer": false, "zmenMaterial": true, "material": ["asset:assets/materials/sdileny.json"]}]}}]},)");
    // The settings do not mention A here, so the green can only have come through the shared
    // material.
    EXPECT_EQ(pf::MaterialsOf(Na<pf::MeshRenderer>("A")).Get()->color, (pf::Color{0, 1, 0, 1}))
        << "shared: every user";
    pf::LoadMaterial("assets/materials/sdileny.json")->color =
        pf::Color::White;  // the asset outlives the test
}

TEST_F(DekoraceTest, AnEmptyTextureListIsSkippedWithALogLine) {
    // Capturing starts before Spust because the line is logged during the boot or the first frame.
    pf::LogCapture log;
    Spust(
        R"({"name": "T", "mesh": {"primitive": "box"}, "id": "t", "components": [{"type": "NahodnaTextura", "settings": {"meshRenderer": "@t"}}]},)");
    EXPECT_TRUE(log.Contains("NahodnaTextura: \"T\" has no textures; skipped"));
}

// The curve falls from 1 to 0.25 in one second and multiplies the light's own intensity of 2. The
// random start is off, so the phase at the check is known.
TEST_F(DekoraceTest, ALightOnceKeepsItsLastIntensityAndALoopRestarts) {
    for (bool cyklus : {false, true}) {
        Spust(R"({"name": "L", "components": [{"type": "Light", "settings": {"intensity": 2}},
                   {"type": "SvetloAnimace", "settings": {"nahodnyStart": false, "cyklus": )" +
              std::string(cyklus ? "true" : "false") +
              R"(, "intenzitaNasobic": {"keys": [[0, 1, 0, 0], [1, 0.25, 0, 0]]}}}]},)");
        // A single run ended at 1 s and holds 2 * 0.25 = 0.5. A loop is about halfway through its
        // second round, near 2 * 0.625 = 1.25, well above the 0.6 limit.
        scenario->StepSeconds(1.5);
        const float i = Na<pf::Light>("L").intensity;
        if (cyklus) {
            EXPECT_GT(i, 0.6f) << "restarted from the top";
        } else {
            EXPECT_NEAR(i, 0.5f, 0.02f) << "the last frame's intensity stays";
        }
    }
}

// The target list of the mirror also holds a null, which must be skipped. "Cil" starts inactive,
// so finding it later proves that the mirror switched it on.
TEST_F(DekoraceTest, BirdsDriftTimescaleSetsAndTheMirrorFollowsEnabling) {
    Spust(R"({"name": "Ptaci", "components": [{"type": "Ptaci", "settings": {"posun": [-2, 0, 0]}}]},
             {"name": "Cas", "components": [{"type": "TimescaleManager", "settings": {"autoProvadeni": "PriSpusteni", "timeScale": 0.5}}]},
             {"name": "Zrcadlo", "components": [{"type": "SynchronizujObjekty", "settings": {"objekt": ["/Cil", null]}}]},
             {"name": "Cil", "active": false},)");
    EXPECT_FLOAT_EQ(pf::Time::TimeScale(), 0.5f);
    scenario->StepSeconds(2.0);
    // A drift of -2 per second over 2 s at time scale 0.5 gives -2 * 2 * 0.5 = -2. The tolerance
    // covers the frame already run in Spust.
    EXPECT_NEAR(Tr("Ptaci").Position().x, -2.f, 0.05f) << "2 s of real time at half speed";
    EXPECT_NE(pf::Find("Cil"), nullptr) << "shown when enabled";
    Na<SynchronizujObjekty>("Zrcadlo").SetEnabled(false);
    EXPECT_EQ(pf::Find("Cil"), nullptr) << "hidden when disabled";
}

}  // namespace
