// The movement modifiers on the real frog: slow fall and its request, the
// ability pick-ups and their icons, the propeller colours, the speed zone,
// the ground tilt and the joining crate.

#include <cmath>

#include "frog/platform_kamera.h"
#include "frog/platform_manager.h"
#include "frog/platform_modifikatory.h"
#include "frog/platform_ovladani_aktivator.h"
#include "frog/platform_ovladani_zmena_gravitace.h"
#include "frog/zabka_scena.h"
#include "platform/core/time.h"
#include "platform/input/input_timeline.h"
#include "platform/physics/physics.h"
#include "vr/vr_system.h"

namespace {

using pondhop::PlatformOvladaniAktivator;
using pondhop::PlatformOvladaniZmenaGravitace;
using pondhop::test::ZabkaScena;

// The platform manager with both HUD icons, the camera and a slow-fall component on its own object.
constexpr const char* kZaklad = R"(
  {"id": "pm", "name": "Platform Manager", "components": [{"type": "PlatformManager",
     "settings": {"GUI": {"dvojitySkok": "@ikonaDS", "zmenaGravitace": "@ikonaZG"}}}]},
  {"id": "ikonaDS", "name": "Ikona DS", "active": false}, {"id": "ikonaZG", "name": "Ikona ZG", "active": false},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Sledovani", "components": [{"type": "PlatformKamera", "settings": {"kamera": {"tag": "MainCamera"}}}]},
  {"name": "Slow Fall", "components": [{"type": "PlatformOvladaniZmenaGravitace", "settings": {"animator": "@zabka#Animator"}}]},)";

// Every helper here relies on singletons or objects that the scene creates, so SpustS has to run
// first in each test. SlowFall(), Offset() and PosunZabku() dereference what they find without a
// check.
class ModifikatoryTest : public pondhop::test::ZabkaTest {
protected:
    // Pastes the test's own objects straight behind kZaklad, which ends in a comma. A fragment
    // therefore has to be a run of complete objects with a comma after the last one too; an empty
    // string fits as well. The default start of 0.5 m is the height at which the frog stands on
    // the ground.
    void SpustS(const std::string& objekty, pf::Vector3 start = {0.f, 0.5f, 0.f}) {
        ZabkaScena z;
        z.start = start;
        z.objekty = std::string(kZaklad) + objekty;
        Spust(z);
        Aktivuj();
    }
    PlatformOvladaniZmenaGravitace& SlowFall() { return *PlatformOvladaniZmenaGravitace::instance; }
    // Reads the camera's side of slow fall, so a test can check that the camera follows the
    // request and not just the animator.
    bool Offset() { return pondhop::PlatformKamera::instance->offset.GravitacniOffset(); }
    // Moves the frog's capsule to `kam` and lets a physics step see it.
    void PosunZabku(pf::Vector3 kam) {
        // Move takes a displacement and not a target, hence the subtraction of the current
        // position. The capsule goes through the controller instead of having its transform set,
        // and the steps afterwards give the trigger volumes time to report the overlap.
        pf::CharacterController& kapsle = *Zabka().komponenty.controller;
        kapsle.Move(kam - kapsle.GetTransform().Position());
        scenario->Step(3);
    }
};

// The start at 6 m keeps the ground out of the way, and the upward 12 m/s shows that slow fall
// also brakes a rise. At the 30 m/s² the controller tests expect, 17 frames of plain gravity would
// leave 12 - 17 * 0.5 = 3.5 m/s upwards; slow fall has to have reached -2 by then.
TEST_F(ModifikatoryTest, SlowFallTurnsAJumpIntoASinkWithinAQuarterSecond) {
    SpustS("", {0.f, 6.f, 0.f});
    // The ability has to be granted before the request, because a request without ownership has no
    // effect.
    SlowFall().NastavZmenuGravitace(true);
    SlowFall().ZmenaGravitaceAktivace();
    Zabka().SetVystup({0.f, 12.f, 0.f});
    scenario->Step(17);  // 0.283 s
    EXPECT_NEAR(Zabka().Vystup().y, -2.f, 1e-3f);
    EXPECT_TRUE(Animator().GetBool("ZmenaGravitace"));
    EXPECT_TRUE(Offset());
    SlowFall().ZmenaGravitaceDeaktivace();
    // A single step is enough for the end of the request to reach both the animator and the
    // camera; neither may lag a frame behind.
    scenario->Step();
    EXPECT_FALSE(Animator().GetBool("ZmenaGravitace")) << "off the frame the request ends";
    EXPECT_FALSE(Offset());
}

// Covers the two refusals one after the other: first owned but standing on the ground, then in the
// air but not owned.
TEST_F(ModifikatoryTest, SlowFallDoesNothingUnownedOrOnTheGroundWhenSoAsked) {
    SpustS("");
    SlowFall().deaktivujNaZemi = true;
    SlowFall().NastavZmenuGravitace(true);
    SlowFall().ZmenaGravitaceAktivace();
    scenario->Step(5);
    EXPECT_FALSE(Animator().GetBool("ZmenaGravitace")) << "standing on the ground";
    // The sink speed must not show up either, so the refusal covers the movement as well as the
    // animator bool.
    EXPECT_NE(Zabka().Vystup().y, -2.f);
    SlowFall().NastavZmenuGravitace(false);
    // Checked without a step in between: taking the ability away clears the request within the
    // call itself.
    EXPECT_FALSE(SlowFall().zmenaGravitace) << "removing the ability drops the request";
    // deaktivujNaZemi is still on, so the frog is thrown upwards first. With the ground ruled out,
    // the missing ownership is the only reason left for the request to fail.
    Zabka().SetVystup({0.f, 12.f, 0.f});
    SlowFall().ZmenaGravitaceAktivace();
    scenario->Step(5);
    EXPECT_FALSE(Animator().GetBool("ZmenaGravitace")) << "not owned";
}

// The VR button both jumps and, held past 0.1 s while falling, starts slow fall.
TEST_F(ModifikatoryTest, AShortVRPressOnlyJumpsAndALongOneTurnsTheFallIntoSlowFall) {
    // The VR mode is a static value that outlives the scene. It is set before the scene starts and
    // put back on the last line, otherwise the tests that follow would run in VR mode too.
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    SpustS(R"({"name": "VR Kontroler", "components": [{"type": "VR_Kontroler"}]},)");
    SlowFall().NastavZmenuGravitace(true);
    // Event frames are absolute, so they are counted from the current frame. The first press lasts
    // from +2 to +5, which is 3 frames or 0.05 s and below the 0.1 s limit. The second starts at
    // +90 and has no release, so it stays held to the end.
    const uint64_t od = pf::Time::FrameCount();
    const nlohmann::json udalosti = {{{"frame", od + 2}, {"controller", "Trigger"}, {"down", true}},
                                     {{"frame", od + 5}, {"controller", "Trigger"}, {"down", false}},
                                     {{"frame", od + 90}, {"controller", "Trigger"}, {"down", true}}};
    auto casovaOsa =
        pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", udalosti}}, "vr.json");
    ASSERT_TRUE(casovaOsa.timeline);
    scenario->Runtime().GetInput().AddSource(*casovaOsa.timeline);
    bool pad = false;
    float vyska = 0.f;
    // Eighty steps end before the second press at +90, so whatever is seen here comes from the
    // short press. Both results are gathered over all the frames, because the peak and a brief
    // request could fall between two single checks.
    for (int i = 0; i < 80; ++i) {
        scenario->Step();
        pad |= SlowFall().zmenaGravitace;
        vyska = std::max(vyska, Tr().Position().y);
    }
    EXPECT_GT(vyska, 0.8f) << "the short press jumped";
    EXPECT_FALSE(pad) << "a press of 3 frames never starts slow fall";
    bool pomalu = false;
    for (int i = 0; i < 50; ++i) {  // held: the jump rises, then falls with the button still down
        scenario->Step();
        // All three conditions have to hold in the same frame: requested, still above 0.8 m and
        // sinking at 2 m/s. The press comes about 10 steps into this loop and a 12 m/s jump takes
        // about 24 frames to peak, which leaves some 16 frames for the sink to appear.
        pomalu |= SlowFall().zmenaGravitace && Tr().Position().y > 0.8f &&
                  std::fabs(Zabka().Vystup().y + 2.f) < 1e-3f;
    }
    EXPECT_TRUE(pomalu) << "sinking at 2 m/s in the air";
    EXPECT_GT(SlowFall().pocitaniDrzeni, 0.1f);
    pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
}

// Two trigger pick-ups on the frog's line, at x = 3 and x = 6. Each has one ability switched off:
// the additive one gives only the double jump, the exclusive one only slow fall. The colour
// component of each points at the activator on its own object and at its two child meshes.
constexpr const char* kDvaSebrani = R"(
  {"id": "ds", "name": "Vrtulka DS", "transform": {"position": [3, 0.5, 0]},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true}},
                  {"type": "PlatformOvladaniAktivator", "settings": {"typAktivatoru": "Aditivni", "aktivujZmenuGravitace": false}},
                  {"type": "VrtulkaVzhled", "settings": {"vrtulka1": "@ds1#MeshRenderer", "vrtulka2": "@ds2#MeshRenderer",
                                                         "platformOvladaniAktivator": "@ds#PlatformOvladaniAktivator"}}],
   "children": [{"id": "ds1", "name": "L1", "mesh": {"primitive": "box"}}, {"id": "ds2", "name": "L2", "mesh": {"primitive": "box"}}]},
  {"id": "ex", "name": "Vrtulka EX", "transform": {"position": [6, 0.5, 0]},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true}},
                  {"type": "PlatformOvladaniAktivator", "settings": {"typAktivatoru": "Exkluzivni", "aktivujDvojitySkok": false}},
                  {"type": "VrtulkaVzhled", "settings": {"vrtulka1": "@ex1#MeshRenderer", "vrtulka2": "@ex2#MeshRenderer",
                                                         "platformOvladaniAktivator": "@ex#PlatformOvladaniAktivator"}}],
   "children": [{"id": "ex1", "name": "L1", "mesh": {"primitive": "box"}}, {"id": "ex2", "name": "L2", "mesh": {"primitive": "box"}}]},)";

// The path has to lead to an active object with a mesh renderer, since neither lookup is checked
// and Find returns null for an inactive object.
pf::Color Barva(const char* cesta) {
    return pf::MaterialsOf(*pf::Find(cesta)->GetComponent<pf::MeshRenderer>()).Material().color;
}

TEST_F(ModifikatoryTest, PickUpsGrantTheirAbilitiesOnceAndAnExclusiveOneReplacesTheOthers) {
    SpustS(kDvaSebrani);
    // The colour follows the ability on offer: red on both blades for the double jump, blue for
    // slow fall.
    EXPECT_EQ(Barva("Vrtulka DS/L1"), (pf::Color{1, 0, 0, 1}));
    EXPECT_EQ(Barva("Vrtulka DS/L2"), (pf::Color{1, 0, 0, 1}));
    EXPECT_EQ(Barva("Vrtulka EX/L2"), (pf::Color{0, 0, 1, 1}));
    int volano = 0;
    pf::Find("Vrtulka DS")->GetComponent<PlatformOvladaniAktivator>()->metodaAktivator = [&] { ++volano; };
    PosunZabku({3.f, 0.5f, 0.f});
    // The second move is a shift of 0.2 m, made to show that moving about at the pick-up does not
    // grant it again.
    PosunZabku({3.2f, 0.5f, 0.f});
    EXPECT_EQ(volano, 1);
    EXPECT_TRUE(pondhop::PlatformManager::instance->GUI.dvojitySkok->ActiveSelf());
    EXPECT_FALSE(SlowFall().aktivni);

    // Slow fall is owned before the exclusive pick-up is reached, so the frog holds both abilities
    // at that moment and the pick-up has something to keep and something to remove.
    SlowFall().NastavZmenuGravitace(true);
    PosunZabku({6.f, 0.5f, 0.f});
    EXPECT_TRUE(SlowFall().aktivni);
    EXPECT_TRUE(pondhop::PlatformManager::instance->GUI.zmenaGravitace->ActiveSelf());
    EXPECT_FALSE(pondhop::PlatformManager::instance->GUI.dvojitySkok->ActiveSelf())
        << "the exclusive pick-up removed the double jump and its icon";
    scenario->StepSeconds(2.1);
    EXPECT_EQ(pf::Find("Vrtulka DS"), nullptr) << "removed 2 s after taking";
}

// The zone is 2 m wide around x = 5 and so reaches from 4 to 6; the second move to x = 9 leaves it
// clearly. Both directions get the one new speed, and both have to return to 5.
TEST_F(ModifikatoryTest, ASpeedZoneSetsTheTopSpeedsInsideAndRestoresThemOutside) {
    SpustS(R"({"name": "Zona", "transform": {"position": [5, 0.5, 0]},
               "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [2, 2, 2]}},
                              {"type": "PlatformZmenaRychlosti", "settings": {"novaRychlost": 2}}]},)");
    PosunZabku({5.f, 0.5f, 0.f});
    EXPECT_EQ(Zabka().horizontalni.rychlost.pozitivni, 2.f);
    EXPECT_EQ(Zabka().horizontalni.rychlost.negativni, 2.f);
    PosunZabku({9.f, 0.5f, 0.f});
    EXPECT_EQ(Zabka().horizontalni.rychlost.pozitivni, 5.f);
    EXPECT_EQ(Zabka().horizontalni.rychlost.negativni, 5.f);
}

// The ramp is pitched by 20 degrees and lies within the 1 m line cast of the object above it. The
// model starts with a yaw of 90 and no pitch, so a change in yaw or roll would show at once.
TEST_F(ModifikatoryTest, TheGroundTiltFollowsThePitchOnly) {
    SpustS(
        R"({"name": "Rampa", "layer": "Ground", "transform": {"position": [20, 0, 0], "rotation": [-20, 90, 0]},
               "components": [{"type": "BoxCollider", "settings": {"size": [4, 0.1, 8]}}]},
              {"name": "Naklon", "transform": {"position": [20, 0.5, 0]},
               "components": [{"type": "PlatformOvladaniOrientace", "settings": {"objektOrientace": "@naklonModel", "delkaLinecastu": 1}}],
               "children": [{"id": "naklonModel", "name": "Model", "transform": {"rotation": [0, 90, 0]}}]},)");
    scenario->StepSeconds(1.0);
    const pf::Vector3 e = pf::Find("Naklon/Model")->GetTransform().EulerAngles();
    // Euler angles may read 340 for a pitch of -20, so the angles are compared through DeltaAngle.
    EXPECT_GT(std::fabs(pf::Mathf::DeltaAngle(0.f, e.x)), 5.f) << "pitched to the slope";
    EXPECT_NEAR(pf::Mathf::DeltaAngle(e.y, 90.f), 0.f, 0.5f) << "yaw kept";
    EXPECT_NEAR(pf::Mathf::DeltaAngle(e.z, 0.f), 0.f, 0.5f) << "roll kept";
    // Five metres up and well past the ramp, the 1 m line cast finds no ground, and the pitch has
    // to ease back to level.
    pf::Find("Naklon")->GetTransform().SetPosition({40.f, 5.f, 0.f});
    scenario->StepSeconds(3.0);
    EXPECT_NEAR(pf::Mathf::DeltaAngle(0.f, pf::Find("Naklon/Model")->GetTransform().EulerAngles().x), 0.f,
                1.f);
}

// The two bodies under the crate have the same components and differ only in name and place, so
// landing alone must not be enough to join.
TEST_F(ModifikatoryTest, TheCrateJoinsOnceAndOnlyWithItsBottom) {
    SpustS(
        R"({"name": "Jina", "transform": {"position": [30, 0.5, 0]}, "components": [{"type": "BoxCollider"}]},
              {"name": "Bedna_Spodek", "transform": {"position": [34, 0.5, 0]}, "components": [{"type": "BoxCollider"}]},
              {"id": "bedna", "name": "Bedna", "transform": {"position": [30, 2, 0]}, "mesh": {"primitive": "box"},
               "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "settings": {"mass": 10}},
                              {"type": "PlatformSpojovaniObjektu", "settings": {"novyMesh": {"primitive": "box", "size": [1, 2, 1]},
                                 "zobraz": "@vrsek", "schovej": "@volne"}}],
               "children": [{"id": "vrsek", "name": "Vrsek", "active": false}, {"id": "volne", "name": "Volne"}]},)");
    auto& spoj = *pf::Find("Bedna")->GetComponent<pondhop::PlatformSpojovaniObjektu>();
    scenario->StepSeconds(1.0);
    EXPECT_FALSE(spoj.spojeno) << "landed on another object";
    // The same crate is moved above the right body, which shows that the earlier landing on the
    // wrong one did not use up the join.
    pf::Find("Bedna")->GetTransform().SetPosition({34.f, 2.f, 0.f});
    scenario->StepSeconds(1.0);
    EXPECT_TRUE(spoj.spojeno);
    EXPECT_TRUE(pf::Find("Bedna/Vrsek")->ActiveSelf());
    // Asked through the component's own reference, because Find does not return an inactive
    // object.
    EXPECT_FALSE(spoj.schovej->ActiveSelf());
    // The height of 2 comes from novyMesh, so the crate has taken over the joined mesh.
    EXPECT_EQ(pf::Find("Bedna")->GetComponent<pf::MeshRenderer>()->shape.size.y, 2.f);
}

}  // namespace
