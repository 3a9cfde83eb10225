// The toy car's controller on the real wheel physics: input easing, the
// wheels' steering, drive and brake, suspension tuning, the turbo and the
// stuck and overturned watch.

#include <cmath>

#include "auto_scena.h"
#include "input/ovladani_joystick.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace {

using pondhop::AutoManager;
using pondhop::TypZataceni;
using pondhop::test::AutoScena;

// Gives these tests a suite name of their own on top of AutoTest, which supplies the scene and the
// accessors to the car, its wheels and its body. Most tests boot a car with Spust, set its inputs
// directly, step frames, and then read the result from the wheel colliders or the controller.
// Timing checks leave a margin around each threshold, since steps come in whole frames.
class AutoManagerTest : public pondhop::test::AutoTest {};

// Fills the three parts of the scene description that the tests vary. Both JSON fragments are
// inserted before further content, so the calls end each non-empty one with a comma.
AutoScena SNastavenim(std::string nastaveni, std::string objekty = "", std::string aktivace = "Aktivni") {
    AutoScena a;
    a.nastaveni = std::move(nastaveni);
    a.objekty = std::move(objekty);
    a.aktivace = std::move(aktivace);
    return a;
}

// At rate one, 30 frames bring the output to about half and 61 frames to full, where it multiplies
// the 25 degree limit. Deactivation treats the two values differently: the input is dropped within
// a frame, while the output eases back to zero over the following second.
TEST_F(AutoManagerTest, FullSteeringIsReachedAfterOneSecondAtRateOneAndAnInactiveCarEasesBack) {
    Spust();
    Auto().SetHorizontal(1.f);
    scenario->Step(30);
    EXPECT_NEAR(Auto().Vystup().x, 0.5f, 0.02f);
    scenario->Step(31);
    EXPECT_FLOAT_EQ(Auto().Vystup().x, 1.f);
    EXPECT_NEAR(Kolo(0).SteerAngle(), 25.f, 1e-3f);

    Auto().SetAktivni(false);
    scenario->Step();
    EXPECT_EQ(Auto().Horizontal(), 0.f) << "an inactive car drops its input";
    EXPECT_LT(Auto().Vystup().x, 1.f);
    scenario->Step(60);
    EXPECT_FLOAT_EQ(Auto().Vystup().x, 0.f);
}

TEST_F(AutoManagerTest, EachWheelKindSteersItsOwnWay) {
    Spust();
    Auto().kolo[1].zataceni = TypZataceni::ZapnutoOpacne;
    Auto().kolo[2].zataceni = TypZataceni::Vypnuto;
    // A marker angle: if the car wrote to a wheel whose steering is off, even a zero, the 7
    // degrees would be gone.
    Kolo(2).SetSteerAngle(7.f);  // untouched by the car
    // Output and input are set to the same value, so easing has nothing left to do and a single
    // frame gives the final angle of 12.5 degrees.
    Auto().vystup.x = 0.5f;
    Auto().SetHorizontal(0.5f);
    scenario->Step();
    const float a = 25.f * 0.5f;
    EXPECT_NEAR(Kolo(0).SteerAngle(), a, 1e-3f);
    EXPECT_NEAR(Kolo(1).SteerAngle(), -a, 1e-3f);
    EXPECT_FLOAT_EQ(Kolo(2).SteerAngle(), 7.f);
}

TEST_F(AutoManagerTest, BrakedWheelsGetTheBrakeTorqueOnlyWhileBrakingEvenUnderThrottle) {
    Spust();
    // Takes one wheel out of the braking set, so the same scene shows wheels with and without
    // brake torque.
    Auto().kolo[0].brzda = false;
    Auto().SetVertikal(1.f);
    scenario->Step(30);
    EXPECT_GT(Kolo(2).MotorTorque(), 0.f);
    EXPECT_EQ(Kolo(2).BrakeTorque(), 0.f);
    Auto().SetBrzda(true);
    scenario->Step();
    EXPECT_GT(Kolo(2).MotorTorque(), 0.f) << "the motor still pushes";
    EXPECT_FLOAT_EQ(Kolo(2).BrakeTorque(), 30000.f);
    EXPECT_FLOAT_EQ(Kolo(1).BrakeTorque(), 30000.f);
    EXPECT_EQ(Kolo(0).BrakeTorque(), 0.f) << "not a braked wheel";
    Auto().SetBrzda(false);
    scenario->Step();
    EXPECT_EQ(Kolo(2).BrakeTorque(), 0.f);
}

// The spring is mass times frequency squared, and the damper twice the damping ratio times the
// root of spring times mass. For 2.5 kg at 10 and 0.8 that gives 2.5 * 100 = 250 and 2 * 0.8 *
// sqrt(625) = 40. Zero mass has to give zeros and not NaN.
TEST(AutoManagerPruzina, SpringAndDamperFollowTheSprungMass) {
    const struct {
        float m, f, zeta, k, d;
    } pripady[] = {
        {2.5f, 10.f, 0.8f, 250.f, 40.f}, {0.f, 10.f, 0.8f, 0.f, 0.f}, {4.f, 5.f, 1.f, 100.f, 40.f}};
    for (const auto& p : pripady) {
        AutoManager::Zaveseni z;
        z.naturalFrequency = p.f;
        z.dampingRatio = p.zeta;
        const pf::JointSpring s = AutoManager::Pruzina(p.m, z, 0.5f);
        EXPECT_NEAR(s.spring, p.k, 1e-3f) << "m " << p.m;
        EXPECT_NEAR(s.damper, p.d, 1e-3f) << "m " << p.m;
        EXPECT_EQ(s.targetPosition, 0.5f);
    }
}

TEST_F(AutoManagerTest, TheCarSettlesOnItsTunedSpringsWithTheWheelModelsOnTheColliders) {
    Spust();
    // Gives the body time to come to rest on its springs before the static values are read.
    scenario->StepSeconds(3.0);
    for (int i = 0; i < 4; ++i) {
        const pf::WheelCollider& w = Kolo(i);
        EXPECT_TRUE(w.IsGrounded());
        const float m = w.SprungMass();
        // The body's weight is shared evenly, so each of the four wheels carries about 2.5.
        EXPECT_NEAR(m, 2.5f, 0.05f);
        EXPECT_NEAR(w.suspensionSpring.spring, m * 100.f, 1e-2f);
        // The mass cancels out: 9.81 / (0.5 * 100) is about 0.196 for any loaded wheel.
        EXPECT_NEAR(w.suspensionDistance, m * 9.81f / (0.5f * m * 100.f), 1e-4f);
        // Force point: COM height - wheel height + radius - shift.
        EXPECT_NEAR(w.forceAppPointDistance, -0.05f - 0.f + 0.15f - 0.03f, 1e-4f);
        pf::Vector3 p;
        pf::Quaternion q;
        w.GetWorldPose(p, q);
        // The visible wheel must follow the collider's computed pose, not its resting place.
        EXPECT_NEAR(Auto().kolo[static_cast<size_t>(i)].objekt->Position().y, p.y, 1e-4f);
    }
    EXPECT_GT(Body().GetTransform().Up().y, 0.999f);
    EXPECT_EQ(Body().centerOfMass.y, -0.05f);
}

// With zero sprung mass the spring is zero as well, and the distance formula would divide zero by
// zero. The wheel must therefore keep the distance it had, and its damper must stay finite.
TEST_F(AutoManagerTest, ANewWheelWithNoSprungMassKeepsItsSuspensionDistance) {
    Spust();
    scenario->Step();
    // A wheel added at run time carries no share until the body is rebuilt.
    pf::GameObject& kolo = pf::GameObject::Create("Nove kolo");
    auto& w = kolo.AddComponent<pf::WheelCollider>();
    w.suspensionDistance = 0.123f;
    // The new entry gets only a collider, so the car also has to cope with a wheel that has no
    // model. The entry is reached through back() afterwards because push_back may move the whole
    // list.
    Auto().kolo.push_back({});
    Auto().kolo.back().collider = &w;
    scenario->Step();
    EXPECT_FLOAT_EQ(w.suspensionDistance, 0.123f);
    EXPECT_TRUE(std::isfinite(w.suspensionSpring.damper));
}

// One attempt to start the turbo: `limit` decides whether uses are counted at all, and `pocet`
// matters only when they are.
struct TurboPripad {
    const char* popis;
    bool aktivni;
    float timeScale;
    bool limit;
    int pocet;
    bool bezi;
};

// The last two cases switch the use limit off, so a refusal there can only come from the inactive
// car or the stopped time.
TEST_F(AutoManagerTest, TheTurboRunsOnlyWhenAllowed) {
    const TurboPripad pripady[] = {
        {"allowed", true, 1.f, true, 1, true},        {"no uses left", true, 1.f, true, 0, false},
        {"unlimited", true, 1.f, false, 0, true},     {"car inactive", false, 1.f, false, 1, false},
        {"time stopped", true, 0.f, false, 1, false},
    };
    for (const TurboPripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        // A flat curve at 2 makes the power 12 instead of 6 whenever the turbo starts, whatever
        // moment of the curve is read.
        Spust(SNastavenim(R"("turbo": {"aktivni": true, "nasobic": {"keys": [[0, 2], [1, 2]]}},)"));
        Auto().SetAktivni(p.aktivni);
        Auto().turbo.pouziti.aktivni = p.limit;
        Auto().turbo.pouziti.pocet = p.pocet;
        // Time is stopped just around the call, and no frame is stepped afterwards, so the power
        // has to change inside Turbo itself.
        pf::Time::SetTimeScale(p.timeScale);
        Auto().Turbo();
        pf::Time::SetTimeScale(1.f);
        EXPECT_EQ(Auto().TurboBezi(), p.bezi);
        EXPECT_FLOAT_EQ(Auto().motor.vykon, p.bezi ? 12.f : 6.f);
    }
}

TEST_F(AutoManagerTest, TheTurboFollowsItsCurveRestartsAndCountsItsUses) {
    Spust(SNastavenim(R"("turbo": {"aktivni": true, "pouziti": {"aktivni": true, "pocet": 2},
                                      "nasobic": {"keys": [[0, 3, 0, 0], [0.5, 3, -4, -4], [1, 1, 0, 0]]}},)"));
    // The length is the time of the curve's last key.
    EXPECT_FLOAT_EQ(Auto().turboDelka, 1.f);
    scenario->Step();  // first enables: the car becomes active
    Auto().Turbo();
    // The designed power of 6 times the curve's first value of 3.
    EXPECT_FLOAT_EQ(Auto().motor.vykon, 18.f);
    scenario->StepSeconds(0.8);
    EXPECT_LT(Auto().motor.vykon, 18.f);
    // At 0.8 s the curve has already fallen, so 18 again proves a restart. It also takes the
    // second of the two uses.
    Auto().Turbo();  // restarts from the start of the curve
    EXPECT_FLOAT_EQ(Auto().motor.vykon, 18.f);
    EXPECT_EQ(Auto().turbo.pouziti.pocet, 0);
    // Longer than the 1 s curve counted from the restart, so the turbo has to be over.
    scenario->StepSeconds(1.1);
    EXPECT_FALSE(Auto().TurboBezi());
    EXPECT_FLOAT_EQ(Auto().motor.vykon, 6.f) << "the designed power is back";
    Auto().Turbo();
    EXPECT_FALSE(Auto().TurboBezi()) << "no uses left";
}

// Without keys the length is 0: right after the call, with no further frame, the turbo has already
// ended and the power is back at 6 instead of staying at some multiple.
TEST_F(AutoManagerTest, AKeylessTurboCurveLastsOneFrame) {
    Spust(SNastavenim(R"("turbo": {"aktivni": true},)"));
    EXPECT_EQ(Auto().turboDelka, 0.f);
    scenario->Step();
    Auto().Turbo();
    EXPECT_FALSE(Auto().TurboBezi());
    EXPECT_FLOAT_EQ(Auto().motor.vykon, 6.f);
}

// Counts the callbacks of the stuck and overturned lists.
struct Pocitadlo {
    int stoji = 0;
    int prevraceni = 0;
    // The listeners keep this object's address, so the counter must stay in place and alive for as
    // long as frames are stepped. It has to be connected after Spust, when the car exists.
    void Napoj(AutoManager& a) {
        a.zaseknuti.stoji.metody.AddListener([this] { ++stoji; });
        a.zaseknuti.prevraceni.metody.AddListener([this] { ++prevraceni; });
    }
};

// The wall's near face stands at z = 1, so the car soon stops against it under full throttle. The
// stuck time has to pass 2 s before the callback fires, and holding the throttle on does not fire
// it again.
TEST_F(AutoManagerTest, FullThrottleAgainstAWallFiresTheStuckCallbacksOnceAfterTwoSeconds) {
    Spust(SNastavenim(R"("zaseknuti": {"stoji": {"aktivni": true}},)",
                      R"({"name": "Zed", "transform": {"position": [0, 0.5, 1.5]},
                         "components": [{"type": "BoxCollider", "settings": {"size": [4, 1, 1]}}]},)"));
    Pocitadlo pocitadlo;
    pocitadlo.Napoj(Auto());
    Auto().SetVertikal(1.f);
    scenario->StepSeconds(1.5);
    EXPECT_EQ(pocitadlo.stoji, 0);
    scenario->StepSeconds(1.5);  // about 2 s of the 3 against the wall
    EXPECT_EQ(pocitadlo.stoji, 1);
    EXPECT_GT(Auto().debugZaseknutiCas, 2.f);
    scenario->StepSeconds(2.0);
    EXPECT_EQ(pocitadlo.stoji, 1) << "once per episode";
    // Letting go of the throttle ends the episode: the timer drops to zero within one frame, and
    // the callback can fire again.
    Auto().SetVertikal(0.f);
    scenario->Step();
    EXPECT_EQ(Auto().debugZaseknutiCas, 0.f);
    Auto().SetVertikal(1.f);
    scenario->StepSeconds(2.2);
    EXPECT_EQ(pocitadlo.stoji, 2) << "a new episode fires again";
}

TEST_F(AutoManagerTest, AnOverturnedCarFiresOnceAndTheLatchClearsWhenUpright) {
    Spust(SNastavenim(R"("zaseknuti": {"stoji": {"aktivni": true}, "prevraceni": {"aktivni": true}},)"));
    Pocitadlo pocitadlo;
    pocitadlo.Napoj(Auto());
    scenario->Step(5);
    // Turned 180 degrees about its long axis and lifted, so it lands on its roof.
    Body().GetTransform().SetPositionAndRotation({0, 1, 0}, pf::Quaternion::Euler(0, 0, 180));
    scenario->StepSeconds(2.5);
    EXPECT_EQ(pocitadlo.prevraceni, 1);
    scenario->StepSeconds(1.0);
    EXPECT_EQ(pocitadlo.prevraceni, 1);
    // Set upright just above the ground; a few frames like this must clear the timer and the
    // latch, or the second overturning would go unreported.
    Body().GetTransform().SetPositionAndRotation({0, 0.4f, 0}, pf::Quaternion::Identity);
    scenario->Step(3);
    EXPECT_EQ(Auto().debugZaseknutiCas, 0.f);
    Body().GetTransform().SetPositionAndRotation({0, 1, 0}, pf::Quaternion::Euler(0, 0, 180));
    scenario->StepSeconds(2.5);
    EXPECT_EQ(pocitadlo.prevraceni, 2);
    // The stuck watch is on as well but must stay silent, as no throttle is ever applied here.
    EXPECT_EQ(pocitadlo.stoji, 0);
}

// The overturned check depends on the stuck watch: with "stoji" left out of the settings, even 3 s
// on the roof, more than was enough with both enabled, report nothing.
TEST_F(AutoManagerTest, WithoutTheStuckWatchAnOverturnedCarIsNeverReported) {
    Spust(SNastavenim(R"("zaseknuti": {"prevraceni": {"aktivni": true}},)"));
    Pocitadlo pocitadlo;
    pocitadlo.Napoj(Auto());
    Body().GetTransform().SetPositionAndRotation({0, 1, 0}, pf::Quaternion::Euler(0, 0, 180));
    scenario->StepSeconds(3.0);
    EXPECT_EQ(pocitadlo.prevraceni, 0);
}

TEST_F(AutoManagerTest, OnFirstInputTheCarWaitsForTheStickBeyondHalf) {
    Spust(SNastavenim("", R"({"name": "Joystick", "components": [{"type": "OvladaniJoystick"}]},)",
                      "AktivniInterakci"));
    pondhop::OvladaniJoystick& j = *pondhop::OvladaniJoystick::instance;
    // Ends at exactly 0.5 to show that the threshold itself does not wake the car.
    for (float delka : {0.f, 0.3f, 0.5f}) {
        j.vysledekJoysticku = {delka, 0.f};
        scenario->Step();
    }
    EXPECT_FALSE(Auto().Aktivni());
    // Each axis stays below 0.5, but the length is sqrt(0.32), about 0.57, so it is the stick's
    // length that counts and not a single axis.
    j.vysledekJoysticku = {0.4f, 0.4f};
    scenario->Step();
    EXPECT_TRUE(Auto().Aktivni());
}

}  // namespace
