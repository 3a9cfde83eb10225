// The frog controller on the real capsule: eased input and speeds, gravity,
// jumps and the double jump, the animator, turning, the inactive fade,
// pinned axes, pushing loose bodies, the VR jump sources and the growing
// navigation obstacle.

#include <cmath>

#include "frog/platform_ovladani_zmena_gravitace.h"
#include "frog/zabka_scena.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/input/input_timeline.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "vr/vr_kontroler.h"

namespace {

using pondhop::PlatformOvladani;
using pondhop::test::ZabkaScena;

// Counts the logged writes of one parameter since the animator was made, whatever their value. For
// a trigger that is the number of times it was fired, which the animator's present state would not
// show.
int Zapisy(const pf::Animator& animator, const std::string& jmeno) {
    int n = 0;
    for (const pf::ParameterWrite& w : animator.ParameterWrites()) {
        n += w.name == jmeno ? 1 : 0;
    }
    return n;
}

// The angle may read just under 360 instead of just under 0, so near zero it has to be compared
// through DeltaAngle.
float Yaw(const pf::Transform& t) {
    return t.EulerAngles().y;
}

class PlatformOvladaniTest : public pondhop::test::ZabkaTest {};

// Needs no scene, as NastavVstup is a static function of the axis and its two inputs. Joystick and
// button are added and then cut: 0.5 + 1 gives 1 and -0.7 - 1 gives -1. The override takes the
// place of the sum but is cut as well, so 3 gives 1.
TEST(PlatformOvladaniVstup, TheAxisInputIsClampedAndTheOverrideWins) {
    const struct {
        const char* popis;
        float joystick, touch;
        bool override;
        float hodnota, vysledek;
    } pripady[] = {
        {"joystick 0.5 and the right button", 0.5f, 1.f, false, 0.f, 1.f},
        {"joystick -0.7 and the left button", -0.7f, -1.f, false, 0.f, -1.f},
        {"joystick alone", 0.3f, 0.f, false, 0.f, 0.3f},
        {"override replaces both", 1.f, 1.f, true, -0.25f, -0.25f},
        {"override out of range", 0.f, 0.f, true, 3.f, 1.f},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        PlatformOvladani::Chuze osa;
        // The pair is the switch and the value; with the switch off, the value has no effect.
        osa.vstup.overrideVstup = {p.override, p.hodnota};
        EXPECT_FLOAT_EQ(PlatformOvladani::NastavVstup(osa, p.joystick, p.touch), p.vysledek);
    }
}

// Two full axes have a length of 1.414, which would make the frog faster on the diagonal. Cutting
// the length keeps the direction and leaves 0.707 on each axis.
TEST_F(PlatformOvladaniTest, TheCombinedInputIsCutToLengthOne) {
    Spust();
    Aktivuj();
    Zabka().touchVstupHorizontalni = 1.f;
    Zabka().touchVstupVertikalni = 1.f;
    scenario->Step();
    EXPECT_NEAR(Zabka().VstupPohybu().Magnitude(), 1.f, 1e-5f);
    EXPECT_NEAR(Zabka().VstupPohybu().x, std::sqrt(0.5f), 1e-5f);
    // The setter follows the same rule: (3, 4) has length 5 and becomes (0.6, 0.8).
    Zabka().SetVstupPohybu({3.f, 4.f});
    EXPECT_NEAR(Zabka().VstupPohybu().x, 0.6f, 1e-5f);
    EXPECT_NEAR(Zabka().VstupPohybu().y, 0.8f, 1e-5f);
}

// The easing takes 20 frames of 1/60 s each way. Each half therefore checks twice: after 18 frames
// the speed must still be on its way, after 20 it must have arrived.
TEST_F(PlatformOvladaniTest, TopSpeedAfterAThirdOfASecondAndBackInAThird) {
    Spust();
    Aktivuj();
    // The touch input keeps its value until it is set again, so it acts as a held button over all
    // the steps below.
    Zabka().touchVstupHorizontalni = 1.f;
    scenario->Step(18);
    EXPECT_LT(Zabka().Vystup().x, 4.8f) << "still easing in";
    scenario->Step(2);
    EXPECT_NEAR(Zabka().Vystup().x, 5.f, 1e-3f);
    EXPECT_NEAR(Animator().GetFloat("Chuze"), 1.f, 1e-3f);
    scenario->Step(10);
    EXPECT_NEAR(Zabka().Vystup().x, 5.f, 1e-3f) << "no overshoot";
    const float x = Tr().Position().x;
    EXPECT_GT(x, 1.5f) << "the capsule walked";

    Zabka().touchVstupHorizontalni = 0.f;
    scenario->Step(18);
    EXPECT_GT(Zabka().Vystup().x, 0.2f) << "still easing out";
    scenario->Step(2);
    EXPECT_NEAR(Zabka().Vystup().x, 0.f, 1e-3f);
    // The easing position has to return to zero along with the speed, so that the next start eases
    // in from the beginning.
    EXPECT_NEAR(Zabka().horizontalni.vstup.lerp, 0.f, 1e-3f);
}

// Each direction has its own top speed, written as a positive number. The walk float is the speed
// divided by the top speed of that direction: half input to the left gives -1 m/s, and -1 / 2 is
// -0.5.
TEST_F(PlatformOvladaniTest, SpeedsDifferPerDirection) {
    const struct {
        float touch, rychlost, chuze;
    } pripady[] = {{1.f, 5.f, 1.f}, {-1.f, -2.f, -1.f}, {0.5f, 2.5f, 0.5f}, {-0.5f, -1.f, -0.5f}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.touch);
        Spust();
        Aktivuj();
        Zabka().horizontalni.rychlost.negativni = 2.f;
        Zabka().touchVstupHorizontalni = p.touch;
        scenario->Step(30);
        EXPECT_NEAR(Zabka().Vystup().x, p.rychlost, 1e-3f);
        EXPECT_NEAR(Animator().GetFloat("Chuze"), p.chuze, 1e-3f);
    }
}

// With a top speed of zero a plain division would be 0 / 0, and the resulting NaN would fail the
// comparison below and could spread through the animator.
TEST_F(PlatformOvladaniTest, AZeroTopSpeedGivesAZeroWalkFloat) {
    Spust();
    Aktivuj();
    Zabka().horizontalni.rychlost.negativni = 0.f;
    Zabka().touchVstupHorizontalni = -1.f;
    scenario->Step(30);
    EXPECT_FLOAT_EQ(Zabka().Vystup().x, 0.f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("Chuze"), 0.f);
}

// The frog starts 6 m up, so the request comes during a fall that began without a jump.
TEST_F(PlatformOvladaniTest, AJumpRequestInTheAirWithoutDoubleJumpIsDropped) {
    ZabkaScena z;
    z.start = {0.f, 6.f, 0.f};
    Spust(z);
    Zabka().SetAktivni(true);
    scenario->Step(5);
    ASSERT_FALSE(Zabka().naZemi);
    Zabka().Vyskoc();
    scenario->Step();
    EXPECT_LT(Zabka().Vystup().y, 0.f) << "no rise in the air";
    // The request flag has to be cleared even though no jump came of it, otherwise it would still
    // be waiting at the landing.
    EXPECT_FALSE(Zabka().skakani.skacu) << "the request is dropped";
    EXPECT_EQ(Zapisy(Animator(), "Skok"), 0);
    // The fall of 5.5 m takes about 0.6 s at 30 m/s², so the frog is well settled by the checks.
    scenario->StepSeconds(1.5);
    ASSERT_TRUE(Zabka().naZemi);
    // On the ground the vertical speed rests at -1 and not at zero.
    EXPECT_FLOAT_EQ(Zabka().Vystup().y, -1.f) << "nothing was buffered for the landing";
    EXPECT_NEAR(Tr().Position().y, 0.5f, 0.02f);
}

// The jump from the ground arms the double jump and the double jump uses it up, so a third request
// finds nothing.
TEST_F(PlatformOvladaniTest, JumpThenDoubleJumpThenNoThirdRise) {
    Spust();
    Aktivuj();
    Zabka().NastavDvojitySkok(true);
    pf::Animator& dvojity = Animator();
    // Both jumps write to the same animator here and are told apart by their trigger names.
    Zabka().dvojitySkok.nastaveni.animator = &dvojity;

    Zabka().Vyskoc();
    scenario->Step();
    EXPECT_FLOAT_EQ(Zabka().Vystup().y, 12.f);
    EXPECT_TRUE(Zabka().dvojitySkok.muzuDvojitySkok);
    EXPECT_EQ(Zapisy(Animator(), "Skok"), 1);
    // Twelve frames take the frog clear of both ground checks. While either still reports contact,
    // the next request might not count as one made in the air.
    scenario->Step(12);
    ASSERT_FALSE(Zabka().naZemi || Zabka().naZemiRaycast);
    const float vyska = Tr().Position().y;

    Zabka().Vyskoc();
    scenario->Step();
    EXPECT_FLOAT_EQ(Zabka().Vystup().y, 12.f) << "the double jump";
    EXPECT_FALSE(Zabka().dvojitySkok.muzuDvojitySkok);
    EXPECT_EQ(Zapisy(dvojity, "DvojitySkok"), 1);
    scenario->Step(10);

    // A jump would set the speed to 12 again. A value lower than the one before shows that only
    // gravity was at work.
    const float predTretim = Zabka().Vystup().y;
    Zabka().Vyskoc();
    scenario->Step();
    EXPECT_LT(Zabka().Vystup().y, predTretim) << "no third rise";
    EXPECT_EQ(Zapisy(dvojity, "DvojitySkok"), 1);
    EXPECT_GT(Tr().Position().y, vyska);
}

// Owning the double jump is not enough: it is armed by a jump from the ground, and this frog has
// been falling since the start.
TEST_F(PlatformOvladaniTest, WalkingOffALedgeGivesNoDoubleJump) {
    ZabkaScena z;
    z.start = {0.f, 4.f, 0.f};
    Spust(z);
    Zabka().SetAktivni(true);
    Zabka().NastavDvojitySkok(true);
    scenario->Step(5);
    Zabka().Vyskoc();
    scenario->Step();
    EXPECT_LT(Zabka().Vystup().y, 0.f);
}

// The input stays held through the whole jump, so the zeros come from being in the air and not
// from a released button.
TEST_F(PlatformOvladaniTest, WalkFloatsReadZeroInTheAirAndReturnOnLanding) {
    Spust();
    Aktivuj();
    Zabka().touchVstupHorizontalni = 1.f;
    scenario->Step(30);
    ASSERT_NEAR(Animator().GetFloat("Chuze"), 1.f, 1e-3f);
    Zabka().Vyskoc();
    scenario->Step(10);
    EXPECT_FLOAT_EQ(Animator().GetFloat("Chuze"), 0.f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("ChuzeHloubka"), 0.f);
    // After 10 frames the speed is about 12 - 10 * 0.5 = 7 m/s upwards, far from the falling
    // limit.
    EXPECT_FALSE(Animator().GetBool("Pad")) << "rising, not falling";
    // A 12 m/s jump lasts about 0.8 s or 48 frames. With the 10 above this makes 55, so the frog
    // is back on the ground and walking at full speed.
    scenario->Step(45);
    ASSERT_TRUE(Zabka().naZemi);
    EXPECT_NEAR(Animator().GetFloat("Chuze"), 1.f, 1e-3f);
}

// At 0.5 m/s per frame the speed is about -1.5 after 3 frames and -6.5 after 13, one on each side
// of the -3 limit.
TEST_F(PlatformOvladaniTest, TheFallBoolFollowsTheVerticalSpeed) {
    ZabkaScena z;
    z.start = {0.f, 8.f, 0.f};
    Spust(z);
    Zabka().SetAktivni(true);
    scenario->Step(3);
    EXPECT_FALSE(Animator().GetBool("Pad")) << "above -3 m/s";
    scenario->Step(10);
    EXPECT_TRUE(Animator().GetBool("Pad"));
    scenario->StepSeconds(1.5);
    EXPECT_FALSE(Animator().GetBool("Pad")) << "landed";
}

// A yaw of 90 faces the walking direction. After stopping, the model keeps it, or turns back to 0
// when the return is switched on.
TEST_F(PlatformOvladaniTest, TheModelTurnsAndKeepsOrLosesItsFacing) {
    const struct {
        bool vraceni;
        float yawPoStani;
    } pripady[] = {{false, 90.f}, {true, 0.f}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vraceni);
        Spust();
        Aktivuj();
        Zabka().rotace.vraceni.aktivni = p.vraceni;
        pf::Transform& model = *Zabka().rotace.transform;
        Zabka().touchVstupHorizontalni = 1.f;
        scenario->StepSeconds(1.0);
        EXPECT_NEAR(Yaw(model), 90.f, 1.f) << "faces right while walking";
        Zabka().touchVstupHorizontalni = 0.f;
        scenario->StepSeconds(3.0);
        // Compared by the shortest angle, since a model that has almost returned to 0 may read
        // 359.9.
        EXPECT_LT(std::fabs(pf::Mathf::DeltaAngle(Yaw(model), p.yawPoStani)), 1.f) << Yaw(model);
    }
}

// While inactive, the sideways speed dies away but gravity goes on as before. The 12 m start
// leaves enough air for all the frames checked below.
TEST_F(PlatformOvladaniTest, DeactivatedMidAirTheFrogFallsAndItsSpeedFades) {
    ZabkaScena z;
    z.start = {0.f, 12.f, 0.f};
    Spust(z);
    Zabka().SetAktivni(true);
    Zabka().touchVstupHorizontalni = 1.f;
    scenario->Step(25);
    ASSERT_NEAR(Zabka().Vystup().x, 5.f, 1e-3f);
    ASSERT_FALSE(Zabka().naZemi);

    Zabka().SetAktivni(false);
    float x = Zabka().Vystup().x;
    float y = Zabka().Vystup().y;
    scenario->Step();
    // One frame takes away a tenth of the speed: 5 * (1 - 6 / 60) is 4.5.
    EXPECT_NEAR(Zabka().Vystup().x, x * (1.f - 6.f / 60.f), 1e-3f) << "fades by frame time x 6";
    EXPECT_NEAR(Zabka().Vystup().y, y - 30.f / 60.f, 1e-3f) << "keeps falling";
    // Each frame removes a share of what is left, so the speed keeps shrinking without changing
    // sign; after these ten it is about 1.6.
    for (int i = 0; i < 10; ++i) {
        x = Zabka().Vystup().x;
        scenario->Step();
        EXPECT_LT(Zabka().Vystup().x, x);
        EXPECT_GT(Zabka().Vystup().x, 0.f);
    }
    EXPECT_FLOAT_EQ(Animator().GetFloat("Chuze"), 0.f);
    scenario->StepSeconds(2.0);
    EXPECT_TRUE(Zabka().naZemi);
    EXPECT_FLOAT_EQ(Zabka().Vystup().y, -1.f);
}

// The frog is turned by 90 degrees, so its walk appears on the world z axis. The fade has to work
// on the world speed as it is: turning it by the frog's yaw again would move some of it to x,
// which the loop checks in every frame.
TEST_F(PlatformOvladaniTest, TheFadeOfATurnedFrogKeepsItsWorldDirection) {
    ZabkaScena z;
    z.yaw = 90.f;  // local +x points along world -z
    Spust(z);
    Aktivuj();
    Zabka().touchVstupHorizontalni = 1.f;
    scenario->Step(30);
    ASSERT_NEAR(Zabka().Vystup().z, -5.f, 1e-3f);
    ASSERT_NEAR(Zabka().Vystup().x, 0.f, 1e-3f);
    Zabka().SetAktivni(false);
    for (int i = 0; i < 20; ++i) {
        scenario->Step();
        EXPECT_NEAR(Zabka().Vystup().x, 0.f, 1e-3f) << "frame " << i;
        EXPECT_LT(Zabka().Vystup().z, 0.f) << "frame " << i;
    }
}

// The axis has its input switched off and a fixed position of 1.5. The frog starts at x = 0 with
// the button held, so it has to be moved to the lane and then stay there, while the depth axis
// works normally.
TEST_F(PlatformOvladaniTest, AnInputDisabledAxisIsPinned) {
    ZabkaScena z;
    z.start = {0.f, 0.5f, 2.f};
    z.ovladani =
        R"("horizontalni": {"vstup": {"aktivni": false, "neaktivni": {"vystup": 3, "pozice": 1.5}}},)";
    Spust(z);
    Aktivuj();
    Zabka().touchVstupHorizontalni = 1.f;
    Zabka().touchVstupVertikalni = 1.f;
    scenario->Step(30);
    EXPECT_NEAR(Tr().Position().x, 1.5f, 1e-4f) << "held on the lane while active";
    EXPECT_GT(Tr().Position().z, 3.f) << "the other axis walks";
    EXPECT_FLOAT_EQ(Animator().GetFloat("Chuze"), 0.f) << "no walk float for a disabled axis";

    Zabka().SetAktivni(false);
    scenario->Step(10);
    // The speed of 3 is reported but does not move the frog, as the pinned position wins.
    EXPECT_FLOAT_EQ(Zabka().Vystup().x, 3.f) << "the inactive speed of the axis";
    EXPECT_NEAR(Tr().Position().x, 1.5f, 1e-4f) << "still pinned while inactive";
}

// The crate's near side is at 1.2 - 0.4 = 0.8, so the frog soon reaches it. A kinematic body does
// not give way to the push and must stay within the 0.3 m margin.
TEST_F(PlatformOvladaniTest, WalkingIntoALooseBodyPushesIt) {
    const struct {
        bool kinematicke;
        bool posunuto;
    } pripady[] = {{false, true}, {true, false}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.kinematicke);
        ZabkaScena z;
        z.objekty = std::string(R"({"id": "bedna", "name": "Bedna", "transform": {"position": [1.2, 0.4, 0]},
              "components": [{"type": "BoxCollider", "settings": {"size": [0.8, 0.8, 0.8]}},
                             {"type": "Rigidbody", "settings": {"isKinematic": )") +
                    (p.kinematicke ? "true" : "false") + "}}]},";
        Spust(z);
        Aktivuj();
        pf::Transform& bedna = pf::Find("Bedna")->GetTransform();
        const float start = bedna.Position().x;
        Zabka().touchVstupHorizontalni = 1.f;
        scenario->StepSeconds(1.0);
        EXPECT_EQ(bedna.Position().x > start + 0.3f, p.posunuto) << bedna.Position().x;
    }
}

// The two controller buttons count only while VRTlacitko is on. The ordinary jump button counts
// only when a gamepad is in use in VR, which the last two rows show with the same key press.
TEST_F(PlatformOvladaniTest, VrButtonsRequestJumps) {
    const struct {
        const char* popis;
        bool hlavni, index, vrTlacitko, gamepad, klavesa;
        bool skok;
    } pripady[] = {
        {"main button", true, false, true, false, false, true},
        {"index trigger", false, true, true, false, false, true},
        {"buttons switched off", true, true, false, false, false, false},
        {"gamepad in VR with the jump button", false, false, true, true, true, true},
        {"jump button without a gamepad in use", false, false, true, false, true, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        ZabkaScena z;
        z.objekty =
            R"({"name": "Kontroler", "components": [{"type": "VR_Kontroler"}, {"type": "KonfigurujJoystickyNastaveni"}]},)";
        Spust(z);
        Aktivuj();
        pondhop::VR_Kontroler& kontroler = *pondhop::VR_Kontroler::instance;
        pondhop::KonfigurujJoystickyNastaveni::instance->pouzivamGamepadVR = p.gamepad;
        Zabka().skakani.vstup.VRTlacitko = p.vrTlacitko;
        if (p.klavesa) {
            auto load = pf::InputTimeline::FromJson(
                pf::Json::parse(
                    R"({"format": "pondhop-input/1", "events": [{"frame": 5, "button": "Jump", "press": true}]})"),
                "skok.json");
            ASSERT_TRUE(load.timeline);
            scenario->Runtime().GetInput().AddSource(*load.timeline);
            // The main button is cleared, so a rise in this branch can only come from the
            // timeline's press.
            kontroler.hlavniTlacitkoDolu = false;
            // The press sits on an absolute frame and has to fall within these three steps. A
            // change in the number of frames that Spust and Aktivuj use would move it out of
            // reach.
            scenario->Step(3);
            EXPECT_EQ(Zabka().Vystup().y > 0.f, p.skok);
            // The timeline lives only in this block, so the scene that reads from it is dropped
            // before the block ends.
            scenario.reset();
            continue;
        }
        // The controller's flags are set directly and read in the very next step, without going
        // through the input system.
        kontroler.hlavniTlacitkoDolu = p.hlavni;
        kontroler.primaryIndexDolu = p.index;
        scenario->Step();
        EXPECT_EQ(Zabka().Vystup().y > 0.f, p.skok);
    }
}

// Granting switches the listed objects on and fires the trigger once; taking the ability away
// fires none.
TEST_F(PlatformOvladaniTest, GrantingTheDoubleJumpShowsItsObjectsAndFiresItsTrigger) {
    ZabkaScena z;
    z.objekty = R"({"id": "vrtule", "name": "Vrtule", "active": false},)";
    z.ovladani = R"("dvojitySkok": {"aktivace": {"objekty": ["@vrtule"]}},)";
    Spust(z);
    // The object exists but is inactive, and Find returns only active ones, so null here means
    // hidden.
    EXPECT_EQ(pf::Find("Vrtule"), nullptr);
    Zabka().dvojitySkok.aktivace.animator = &Animator();
    Zabka().NastavDvojitySkok(true);
    EXPECT_TRUE(Zabka().dvojitySkok.aktivni);
    EXPECT_TRUE(pf::Find("Vrtule") != nullptr);
    EXPECT_EQ(Zapisy(Animator(), "DvojitySkokAktivace"), 1);
    Zabka().NastavDvojitySkok(false);
    EXPECT_FALSE(Zabka().dvojitySkok.aktivni);
    EXPECT_EQ(Zapisy(Animator(), "DvojitySkokAktivace"), 1) << "removing fires nothing";
}

// The navigation obstacle stands in for the frog while it is inactive. Activation remembers its
// radius, shrinks it to zero and switches it off; deactivation switches it on and lets it grow
// back.
TEST_F(PlatformOvladaniTest, DeactivationClearsTheAnimatorAndGrowsTheObstacle) {
    ZabkaScena z;
    z.objekty =
        R"({"id": "pomale", "name": "Pomaly Pad", "components": [{"type": "PlatformOvladaniZmenaGravitace"}]},)";
    Spust(z);
    pf::NavMeshObstacle& obstacle = Zabka().GetGameObject().AddComponent<pf::NavMeshObstacle>();
    obstacle.radius = 0.5f;
    Zabka().komponenty.navMeshObstacle = &obstacle;
    Zabka().komponenty.platformOvladaniZmenaGravitace = pondhop::PlatformOvladaniZmenaGravitace::instance;

    Zabka().SetAktivni(true);
    EXPECT_FLOAT_EQ(Zabka().puvodniRadius, 0.5f);
    EXPECT_FLOAT_EQ(obstacle.radius, 0.f);
    EXPECT_FALSE(obstacle.Enabled());
    Zabka().touchVstupHorizontalni = 1.f;
    scenario->Step(30);
    // Both bools are set by hand right before the deactivation, with no step in between that could
    // overwrite them.
    Animator().SetBool("Pad", true);
    Animator().SetBool("ZmenaGravitace", true);

    Zabka().SetAktivni(false);
    // Checked before another step, so the animator has to be cleared inside SetAktivni itself.
    EXPECT_FLOAT_EQ(Animator().GetFloat("Chuze"), 0.f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("ChuzeHloubka"), 0.f);
    EXPECT_FALSE(Animator().GetBool("Pad"));
    EXPECT_FALSE(Animator().GetBool("ZmenaGravitace"));
    EXPECT_TRUE(obstacle.Enabled());
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(obstacle.radius, 0.2f, 0.02f) << "0.2 m/s";
    // Three seconds at 0.2 m/s would make 0.6, so the growth has to stop by itself. It may pass
    // 0.5 by at most one frame's growth, about 0.003.
    scenario->StepSeconds(2.0);
    EXPECT_GE(obstacle.radius, 0.5f);
    EXPECT_LT(obstacle.radius, 0.51f) << "stops once grown back";

    Zabka().SetAktivni(true);
    EXPECT_FLOAT_EQ(obstacle.radius, 0.f);
    // The obstacle may have grown slightly past 0.5 by now. Were the radius remembered again, that
    // excess would add up with each round.
    EXPECT_FLOAT_EQ(Zabka().puvodniRadius, 0.5f) << "remembered once";
}

// The frog is never activated here, so the ground sphere works for an inactive frog too. Contact
// sets naZemiRaycast and uses up muzuAktivovatRaycast.
TEST_F(PlatformOvladaniTest, TheGroundSphereLatchesOnContact) {
    ZabkaScena z;
    z.start = {0.f, 3.f, 0.f};
    Spust(z);
    scenario->Step();
    EXPECT_FALSE(Zabka().naZemiRaycast);
    EXPECT_TRUE(Zabka().muzuAktivovatRaycast);
    scenario->StepSeconds(1.0);
    EXPECT_TRUE(Zabka().naZemiRaycast);
    EXPECT_FALSE(Zabka().muzuAktivovatRaycast);
    // Further frames on the ground must not flip the state back, which a check that fires anew in
    // each frame could do.
    scenario->Step(5);
    EXPECT_TRUE(Zabka().naZemiRaycast) << "unchanged while touching";
}

}  // namespace
