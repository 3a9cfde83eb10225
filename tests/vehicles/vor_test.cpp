// The raft on its river: steering and its easing, the model and rider lean,
// the hop, the banks and their push, the death glide, and the fault rules
// (a bank during the glide or after the end, a hazard during a push).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/engine.h"
#include "frog/kamera_vor.h"
#include "frog/platform_manager.h"
#include "input/ovladani_joystick.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vehicles/engine_vor.h"
#include "vehicles/vor_manager.h"
#include "vr/vr_system.h"

namespace {

using pondhop::EngineVor;
using pondhop::VorManager;

// Has the two triggers but no transitions, so the tests count trigger writes instead of watching
// states. The raft and the rider both load this one controller.
constexpr const char* kAnimator =
    R"({"parameters": [{"name": "Skok", "type": "trigger"}, {"name": "Smrt", "type": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]}]})";

// The raft at the origin heading +z on a river 8 wide: banks at x = ±4.5
// (triggers 1 wide), a rock ahead at z = 30 on x = 3, the camera behind.
std::string Scena(const std::string& engineVor) {
    // `engineVor` goes between the braces of the EngineVor settings; left empty, it keeps the
    // defaults. The inner edges of the banks are at x = ±4 and the rider's box is 0.4 wide, so
    // contact begins once the raft is more than 3.8 from the middle.
    return std::string(R"([
  {"name": "Joystick", "components": [{"type": "OvladaniJoystick"}]},
  {"id": "pm", "name": "Platform Manager", "components": [{"type": "PlatformManager"}]},
  {"name": "Level", "components": [{"type": "EngineVor", "settings": {)") +
           engineVor + R"(}}]},
  {"name": "Kamera", "transform": {"position": [0, 3, -6]}, "components": [{"type": "KameraVor"}]},
  {"name": "Leva", "transform": {"position": [-4.5, 0, 50]},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1, 2, 200]}},
                  {"type": "VorOmezeni", "settings": {"strana": "Leva"}}]},
  {"name": "Prava", "transform": {"position": [4.5, 0, 50]},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1, 2, 200]}},
                  {"type": "VorOmezeni", "settings": {"strana": "Prava"}}]},
  {"name": "Kamen", "tag": "Nepritel", "transform": {"position": [3, 0, 30]},
   "components": [{"type": "BoxCollider", "settings": {"isTrigger": true, "size": [1, 2, 1]}}, {"type": "PlatformSmrt_V2"}]},
  {"id": "vor", "name": "Vor",
   "components": [{"type": "Rigidbody", "settings": {"isKinematic": true}},
                  {"type": "Animator", "settings": {"controller": "asset:assets/animators/vor.json"}},
                  {"type": "VorManager", "settings": {"rotace": "@model", "animatorVor": "@vor#Animator",
                    "animatorZabicka": "@zabka#Animator", "naklonZabky": "@naklon",
                    "leveCastice": "@leve#ParticleSystem", "praveCastice": "@prave#ParticleSystem"}}],
   "children": [
     {"id": "model", "name": "Model"},
     {"id": "leve", "name": "Leve", "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false}}]},
     {"id": "prave", "name": "Prave", "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false}}]},
     {"id": "zabka", "name": "Zabka", "tag": "Player", "transform": {"position": [0, 0.3, 0]},
      "components": [{"type": "BoxCollider", "settings": {"size": [0.4, 0.4, 0.4]}},
                     {"type": "Animator", "settings": {"controller": "asset:assets/animators/vor.json"}}],
      "children": [{"id": "naklon", "name": "Naklon"}]}]}
])";
}

// Counts entries in the animator's write log, so setting a trigger twice counts twice even if the
// animation does not change.
int Spoustece(const pf::Animator& a, const std::string& jmeno) {
    int n = 0;
    for (const pf::ParameterWrite& w : a.ParameterWrites()) {
        n += w.name == jmeno ? 1 : 0;
    }
    return n;
}

// Runs the real raft level frame by frame with a stick value set by the test. Spust boots it and
// gives the first input that wakes the raft; Drz writes the stick before each frame, because the
// joystick recomputes its result; Posun jumps to a bank or the rock and waits for physics to
// notice. The raft keeps drifting forward through all of these, so the tests measure distances
// from a position read just before the action.
class VorTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        // The VR mode is static, so it is set again here to keep another test's choice from
        // changing how this level plays.
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
    }
    void Spust(const std::string& engineVor = "") {
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
        content.Write("assets/animators/vor.json", kAnimator);
        content.WriteScene("Level", Scena(engineVor));
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        // The first input: the stick pushed beyond half.
        Drz({0.f, 1.f}, 2);
        // The raft ignores steering until it is active, so no test could go on without this.
        ASSERT_TRUE(Vor().Aktivni());
    }
    VorManager& Vor() { return *VorManager::instance; }
    EngineVor& Ev() { return *EngineVor::instance; }
    pf::Vector3 Kde() { return Vor().VratTransform().Position(); }
    void Drz(pf::Vector2 stick, int frames) {
        for (int i = 0; i < frames; ++i) {
            pondhop::OvladaniJoystick::instance->vysledekJoysticku = stick;
            scenario->Step();
        }
    }
    // Puts the raft at x (and z) and steps until a physics step has seen the
    // move (frames of 1/60 s, physics steps of 0.02 s).
    void Posun(float x, float z) {
        // Sets the height to 0 as well. The stick stays centred during the wait, so steering adds
        // nothing to the chosen x.
        Vor().VratTransform().SetPosition({x, 0.f, z});
        const double start = pf::Time::GameTime();
        // One frame is about 0.0167 s, less than a physics step, so the loop runs two. The drift
        // carries the raft about 0.2 forward meanwhile.
        while (pf::Time::GameTime() - start < 0.02) {
            Drz({}, 1);
        }
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(VorTest, FullStickApproachesTenUnitsASecondSidewaysWithoutOvershoot) {
    Spust();
    const float dt = pondhop::test::Scenario::kStep;
    // Starting from exactly zero makes the result of the first frame predictable.
    Vor().zataceni = 0.f;
    Drz({1.f, 0.f}, 1);
    // The goal is 10 * dt per frame, and each frame closes 0.8 * dt of the gap. At dt = 1/60 that
    // is 0.1667 * 0.0133, or about 0.0022.
    EXPECT_NEAR(Vor().zataceni, 10.f * dt * 0.8f * dt, 1e-6f);
    float predchozi = Vor().zataceni;
    for (int i = 0; i < 120; ++i) {
        Vor().VratTransform().SetPosition({0.f, 0.f, Kde().z});  // kept off the banks
        Drz({1.f, 0.f}, 1);
        // Checked on each frame, since a value that swung back and recovered would still pass the
        // final checks.
        EXPECT_GE(Vor().zataceni, predchozi);
        predchozi = Vor().zataceni;
    }
    // After 2 s the easing (0.8 per second) has covered 1 - e^-1.6 of the way.
    EXPECT_NEAR(Vor().zataceni / (10.f * dt), 1.f - std::exp(-1.6f), 0.02f);
    // Each step covers only a fraction of what is left, so the value can come near the goal but
    // must not pass it.
    EXPECT_LE(Vor().zataceni, 10.f * dt);
    EXPECT_FLOAT_EQ(Vor().horizontal, 1.f);
}

TEST_F(VorTest, TheRaftDriftsForwardAtTheLevelsSpeed) {
    Spust();
    const float z = Kde().z;
    Drz({}, 60);
    // 60 frames are one second and the level sets no speed of its own, so this pins the default at
    // 6 units per second.
    EXPECT_NEAR(Kde().z - z, 6.f, 0.01f);
    EXPECT_NEAR(Kde().x, 0.f, 1e-4f);
}

// The model turns in proportion to any steering, while the rider leans only for a stronger push.
// The same second of steering at 0.3 and at 1 shows both sides of that limit.
TEST_F(VorTest, AWeakStickTurnsTheModelButTheRiderDoesNotLean) {
    Spust();
    Drz({0.3f, 0.f}, 60);
    EXPECT_GT(pf::Quaternion::Angle(Vor().rotace->LocalRotation(), pf::Quaternion::Identity), 1.f);
    EXPECT_NEAR(Vor().animaceNaklon, 0.f, 1e-5f);
    Drz({1.f, 0.f}, 60);
    EXPECT_GT(Vor().animaceNaklon, 10.f);
}

TEST_F(VorTest, AHopFreezesSteeringAndAHopDuringAHopIsIgnored) {
    Spust();
    pf::Animator& zabka = *Vor().animatorZabicka;
    // Drops what was written during the boot, so the count below covers only this hop.
    zabka.ClearParameterWrites();
    Vor().Skok();
    Drz({1.f, 0.f}, 10);
    // Ten frames, about 0.17 s, into the hop: a second trigger written here would make the counts
    // 2.
    Vor().Skok();
    EXPECT_EQ(Spoustece(zabka, "Skok"), 1);
    EXPECT_EQ(Spoustece(*Vor().animatorVor, "Skok"), 1);
    EXPECT_TRUE(Vor().skacu);
    EXPECT_EQ(Vor().horizontal, 0.f) << "straight during the hop";
    EXPECT_NEAR(Kde().x, 0.f, 1e-4f);
    // Together with the first ten this makes 45 frames, or 0.75 s. The stick is still held, so
    // steering must return to its full value without a new push.
    Drz({1.f, 0.f}, 35);  // past 0.7 s
    EXPECT_FALSE(Vor().skacu);
    EXPECT_FLOAT_EQ(Vor().horizontal, 1.f);
}

TEST_F(VorTest, ALeftBankCarriesTheRaftBackForAThirdOfASecondWhileItMovesOn) {
    Spust();
    // The rider's box is 0.4 wide, so its edge reaches -3.95 - 0.2 = -4.15, past the bank's inner
    // edge at -4.
    Posun(-3.95f, 5.f);  // the rider's box reaches into the left bank
    ASSERT_TRUE(Vor().odrazeni);
    const pf::Vector3 start = Kde();
    EXPECT_FALSE(Vor().Aktivni());
    EXPECT_TRUE(Vor().leveCastice->IsPlaying());
    EXPECT_FALSE(Vor().praveCastice->IsPlaying());
    EXPECT_TRUE(pondhop::KameraVor::instance->VynutKameru());
    // 19 frames are about 0.317 s, just longer than the push of 0.3 s, so the raft is active again
    // at the end. The stick points into the bank the whole time and must not weaken the push.
    Drz({-1.f, 0.f}, 19);
    // The tolerance is about one frame of sideways travel, 2 / 60 = 0.033, because contact may
    // come on either frame of Posun.
    EXPECT_NEAR(Kde().x - -3.95f, 2.f * 0.3f, 0.035f) << "2 units/s sideways from where it touched";
    EXPECT_GT(Kde().z - start.z, 1.5f) << "still drifting forward";
    EXPECT_TRUE(Vor().Aktivni());
    EXPECT_FALSE(pondhop::KameraVor::instance->VynutKameru());
}

TEST_F(VorTest, AfterDeathTheRaftGlidesToAStopInCasSmrtiCoveringHalfItsSpeedTimesThat) {
    Spust();
    const float z = Kde().z;
    Ev().SmrtVor();
    EXPECT_FALSE(Vor().Aktivni());
    EXPECT_EQ(Spoustece(*Vor().animatorVor, "Smrt"), 1);
    EXPECT_EQ(Spoustece(*Vor().animatorZabicka, "Smrt"), 1);
    // 125 frames are about 2.08 s, just past the glide. Speed falls evenly from 6 to 0 in 2 s, an
    // average of 3, which gives the 6 units checked below. The held stick must not steer a dead
    // raft.
    Drz({1.f, 0.f}, 125);
    EXPECT_EQ(Ev().ovladani.rychlost, 0.f);
    EXPECT_NEAR(Kde().z - z, 6.f, 0.1f);
    EXPECT_NEAR(Kde().x, 0.f, 1e-4f);
    const float stop = Kde().z;
    Drz({}, 30);
    // Compared exactly: after the glide not even a small rest of speed may remain.
    EXPECT_EQ(Kde().z, stop);
    EXPECT_FALSE(pondhop::KameraVor::instance->VynutKameru());
}

TEST_F(VorTest, WithNoDeathTimeTheRaftStopsAtOnce) {
    // A glide of zero length has no time to spread the slowing over, so the raft must stand still
    // from the first frame after death.
    Spust(R"("casSmrti": 0)");
    const float z = Kde().z;
    Ev().SmrtVor();
    Drz({}, 10);
    EXPECT_EQ(Ev().ovladani.rychlost, 0.f);
    EXPECT_EQ(Kde().z, z);
}

TEST_F(VorTest, ARockKillsTheRiderAndTheDeathPanelWaitsForTheGlide) {
    Spust();
    // Equal to the default glide time of 2 s, so the panel appears when the raft has stopped.
    EXPECT_FLOAT_EQ(pondhop::PlatformManager::instance->smrt.panel.cas, 2.f);
    // The rider's front is at 29.2 and the rock begins at 29.5, so there is no contact yet. At 0.1
    // a frame, the two frames here and the three below carry the rider into it. At x = 3 the bank
    // is still out of reach.
    Posun(3.f, 29.f);
    Drz({}, 3);
    EXPECT_TRUE(Ev().smrtProbehla);
    EXPECT_FALSE(Vor().Aktivni());
}

TEST_F(VorTest, ABankDuringTheDeathGlideOrAfterTheEndLeavesTheRaftAlone) {
    Spust();
    Ev().SmrtVor();
    // The same spot that starts a push in the bank test; only the earlier death makes the
    // difference here.
    Posun(-3.95f, Kde().z);
    // 30 frames last 0.5 s, longer than a push, so a push that had wrongly begun would have ended
    // and made the raft active again.
    Drz({}, 30);
    EXPECT_FALSE(Vor().Aktivni());
    EXPECT_FALSE(Vor().leveCastice->IsPlaying()) << "an inactive raft is not pushed";
}

TEST_F(VorTest, AHazardDuringAPushStillKillsAndThePushDoesNotRevive) {
    Spust();
    Posun(-3.95f, 5.f);
    ASSERT_TRUE(Vor().odrazeni);
    // The raft is inactive here because of the push, yet death must still register: being pushed
    // is no protection.
    Ev().SmrtVor();
    EXPECT_TRUE(Ev().smrtProbehla);
    // Runs past the end of the 0.3 s push. Its ending normally makes the raft active again, which
    // must not happen once the rider is dead, though the push flag itself has to clear.
    Drz({}, 30);
    EXPECT_FALSE(Vor().Aktivni());
    EXPECT_FALSE(Vor().odrazeni);
}

}  // namespace
