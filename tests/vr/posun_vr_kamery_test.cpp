// Moving the VR rig when the frog enters a trigger, and the Merge Cube rest marker.

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/physics.h"
#include "support/scenario.h"
#include "vr/posun_vr_kamery.h"
#include "vr/vr_ovladani_pozicovani.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

// Two triggers 5 m apart, each sending the rig to its own target after 1 s;
// the frog is a character capsule that the test moves.
constexpr const char* kScena = R"([
  {"name": "Rig", "transform": {"position": [0, 1, 0]}},
  {"name": "Cil A", "transform": {"position": [10, 1, 0]}},
  {"name": "Cil B", "transform": {"position": [20, 1, 0]}},
  {"name": "Spoustec A", "transform": {"position": [5, 0, 0]}, "components": [
     {"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1, 2, 2]}},
     {"type": "PosunVRKamery", "settings": {"spozdeni": 1, "posouvany": "/Rig", "cilovaPozice": "/Cil A"}}]},
  {"name": "Spoustec B", "transform": {"position": [10, 0, 0]}, "components": [
     {"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1, 2, 2]}},
     {"type": "PosunVRKamery", "settings": {"spozdeni": 1, "posouvany": "/Rig", "cilovaPozice": "/Cil B"}}]},
  {"name": "Jiny", "transform": {"position": [-20, 0, 0]}, "components": [
     {"type": "CharacterController", "settings": {"radius": 0.3, "height": 1}}]},
  {"name": "Zabka", "tag": "Player", "transform": {"position": [-10, 0, 0]}, "components": [
     {"type": "CharacterController", "settings": {"radius": 0.3, "height": 1}}]},
  {"name": "Kostka", "components": [{"type": "VR_OvladaniPozicovani", "settings": {"instanceNulova": "/Kostka/Nula"}}],
   "children": [{"name": "Nula", "active": false}]}])";

// Boots the two-trigger scene once per test and moves the capsules by hand. Time passes only
// through Step and StepSeconds, so the delays can be checked against exact waits.
class PosunVRKameryTest : public ::testing::Test {
protected:
    void SetUp() override {
        NovyBehVR("headset");
        content.WriteProject({"Init"});
        content.WriteScene("Init", kScena);
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        scenario->Step(2);
    }
    // Move takes a displacement, so the target is turned into a difference from the current
    // position. The two frames afterwards let the trigger entry be noticed, and they count towards
    // the delay as well.
    void Presun(const char* kdo, pf::Vector3 kam) {
        pf::CharacterController& kapsle = *pf::Find(kdo)->GetComponent<pf::CharacterController>();
        kapsle.Move(kam - kapsle.GetTransform().Position());
        scenario->Step(2);
    }
    static float RigX() { return pf::Find("/Rig")->GetTransform().Position().x; }

    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

TEST_F(PosunVRKameryTest, TheRigMovesAfterTheDelayAndTheLatestTriggerWins) {
    // This capsule has no Player tag. The wait of 1.5 s is longer than the 1 s delay, so a move it
    // had started would show.
    Presun("/Jiny", {5.f, 0.f, 0.f});
    scenario->StepSeconds(1.5);
    EXPECT_FLOAT_EQ(RigX(), 0.f) << "only the trigger's tag counts";

    Presun("/Zabka", {5.f, 0.f, 0.f});
    scenario->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(RigX(), 0.f);
    Presun("/Zabka", {10.f, 0.f, 0.f});  // the second trigger stops the first move
    // About 1.2 s after entering the first trigger but only 0.7 s after the second. Had the first
    // move not been stopped, the rig would now be at 10.
    scenario->StepSeconds(0.7);
    EXPECT_FLOAT_EQ(RigX(), 0.f);
    // Now about 1.2 s after the second trigger, so its move is due and takes the rig from 0
    // straight to 20.
    scenario->StepSeconds(0.5);
    EXPECT_FLOAT_EQ(RigX(), 20.f);
}

TEST_F(PosunVRKameryTest, TheCubeRestMarkerShowsAndHides) {
    VR_OvladaniPozicovani& kostka = *VR_OvladaniPozicovani::instance;
    // The marker starts inactive, and pf::Find returns only active objects, so a null result means
    // hidden. Showing it first proves that the path is right before the null check relies on it.
    kostka.NulovaPozice(true);
    EXPECT_NE(pf::Find("/Kostka/Nula"), nullptr);
    kostka.NulovaPozice(false);
    EXPECT_EQ(pf::Find("/Kostka/Nula"), nullptr);
}

}  // namespace
}  // namespace pondhop::test
