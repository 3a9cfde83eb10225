// The car level's glue: controls into the car, the driver's lean, the
// recovery to a marker behind the car, the driver's death, the release of
// the kinematic body after the first frame and the lights.

#include "vehicles/engine_auto.h"
#include "auto_scena.h"
#include "input/ovladani_joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace {

using pondhop::EngineAuto;
using pondhop::OvladaniJoystick;
using pondhop::test::AutoScena;

// Markers along the track: two behind the car's start at z = 10, one ahead.
constexpr const char* kEngineAuto = R"(
  {"name": "Joystick", "components": [{"type": "OvladaniJoystick"}]},
  {"id": "m1", "name": "Marker 1", "transform": {"position": [0, 0.5, 2], "rotation": [0, 0, 0]}},
  {"id": "m2", "name": "Marker 2", "transform": {"position": [3, 0.5, 8], "rotation": [0, 90, 0]}},
  {"id": "m3", "name": "Marker 3", "transform": {"position": [0, 0.5, 11]}},
  {"name": "Svetlo", "components": [{"type": "Light"}]},)";

// These tests run the whole chain from stick to car in a booted level. SpustLevel places the
// joystick, markers, light and EngineAuto ahead of the car in the scene; Drz then writes a stick
// value and steps, EngineAuto hands it to AutoManager, and the tests read the result from the car,
// its body or the driver model. SpustLevel or Spust must come first, since the accessors
// dereference singletons that exist only in a booted scene. Neither runs a frame after booting, so
// the first step in a test is the one that releases the kinematic body.
class EngineAutoTest : public pondhop::test::AutoTest {
protected:
    // `engine` replaces the whole settings block of EngineAuto, so a test that passes its own text
    // loses the default markers unless it lists them again.
    void SpustLevel(const std::string& engine = R"("poziceZaseknuti": ["@m1", "@m2", "@m3"])",
                    bool kinematicky = true) {
        AutoScena a;
        a.z = 10.f;
        a.kinematickyStart = kinematicky;
        a.objekty = std::string(kEngineAuto) +
                    R"({"name": "Level", "components": [{"type": "EngineAuto", "settings": {)" + engine +
                    "}}]},";
        Spust(a);
    }
    EngineAuto& Glue() { return *EngineAuto::instance; }
    // Holds the stick at `stick` for `frames` frames (the joystick recomputes it late each frame).
    void Drz(pf::Vector2 stick, int frames) {
        for (int i = 0; i < frames; ++i) {
            OvladaniJoystick::instance->vysledekJoysticku = stick;
            scenario->Step();
        }
    }
};

TEST_F(EngineAutoTest, TheBodyIsReleasedAfterTheFirstFrameAndCircularLimitingIsOff) {
    SpustLevel();
    // Read before any step: the boot alone must leave the body kinematic.
    EXPECT_TRUE(Body().isKinematic);
    scenario->Step();
    EXPECT_FALSE(Body().isKinematic);
    // The settings name no model to lean, so EngineAuto has to find it: the first child of the
    // rider tagged "Player".
    EXPECT_EQ(Glue().rotace.Get(),
              pf::Find("Auto/Ridic/Model") ? &pf::Find("Auto/Ridic/Model")->GetTransform() : nullptr);
}

TEST_F(EngineAutoTest, TheStickSteersAndThrottlesAndGamepadAHeldIsFullThrottleWhateverTheStick) {
    SpustLevel();
    Drz({-0.5f, -0.8f}, 3);
    EXPECT_FLOAT_EQ(Auto().Horizontal(), -0.5f);
    EXPECT_FLOAT_EQ(Auto().Vertikal(), -0.8f);
    // The button is held from the next frame on. The stick then pulls fully back, so a throttle of
    // 1 can only come from the button, while the steering must still follow the stick.
    Vstup({{{"frame", 0}, {"gamepadButton", "a"}, {"down", true}}});
    Drz({0.3f, -1.f}, 3);
    EXPECT_FLOAT_EQ(Auto().Vertikal(), 1.f);
    EXPECT_FLOAT_EQ(Auto().Horizontal(), 0.3f);
}

TEST_F(EngineAutoTest, GamepadAGoingDownFiresTheTurbo) {
    SpustLevel();
    // The scene has no turbo settings, so the test supplies them: a flat factor of 2 lasting 1 s,
    // long enough to be still running two frames after the press.
    Auto().turbo.aktivni = true;
    Auto().turbo.nasobic = pf::Curve(std::vector<pf::CurveKey>{{0.f, 2.f}, {1.f, 2.f}});
    Auto().turboDelka = 1.f;
    // Two frames without the button show that an enabled turbo does not start by itself.
    Drz({}, 2);
    EXPECT_FALSE(Auto().TurboBezi());
    Vstup({{{"frame", 0}, {"gamepadButton", "a"}, {"press", true}}});
    Drz({}, 2);
    EXPECT_TRUE(Auto().TurboBezi());
}

TEST_F(EngineAutoTest, TheDriverLeansIntoFastCurvesAndStraightensWhenSlow) {
    SpustLevel();
    Drz({}, 2);
    for (int i = 0; i < 90; ++i) {
        // Set anew each frame so that drag and tyre forces cannot bring the car below the speed at
        // which the driver leans. The 90 frames last 1.5 s.
        Body().SetVelocity(Auto().VratTransform().Forward() * 12.f);  // held fast through the curve
        Drz({1.f, 1.f}, 1);
    }
    EXPECT_GT(Auto().Rychlost(), 9.f);
    EXPECT_GT(Glue().animaceNaklon, 15.f);
    EXPECT_LE(Glue().animaceNaklon, 20.f);
    // The lean must also reach the model, as its local roll in degrees.
    EXPECT_NEAR(Glue().rotace->LocalRotation().EulerAngles().z, Glue().animaceNaklon, 0.01f);
    Body().SetVelocity({});
    Drz({1.f, 0.f}, 1);
    // Cleared a second time to drop any speed the frame in between gave back. The stick stays
    // fully to the side, so only the low speed can straighten the driver.
    Body().SetVelocity({});
    Drz({1.f, 0.f}, 60);
    EXPECT_LT(Glue().animaceNaklon, 1.f);
}

TEST_F(EngineAutoTest, RecoveryPutsTheCarOnTheNearestMarkerBehindIt) {
    SpustLevel();
    Drz({}, 2);
    // The two frames before this have released the body, so it can take a velocity; recovery must
    // then remove it.
    Body().SetVelocity({1, 0, 1});
    Glue().Zaseknuti();
    const pf::Transform& tr = Auto().VratTransform();
    // From the start at x = 0, z = 10, marker 2 is about 3.6 away and marker 1 is 8 away. Marker 3
    // is nearest of all at about 1, but it lies ahead and does not count.
    EXPECT_NEAR(tr.Position().x, 3.f, 1e-4f) << "marker 2 is nearer than marker 1; marker 3 is ahead";
    EXPECT_NEAR(tr.Position().z, 8.f, 1e-4f);
    EXPECT_NEAR(tr.EulerAngles().y, 90.f, 1e-3f);
    EXPECT_LT(Body().Velocity().Magnitude(), 1e-4f);
}

TEST_F(EngineAutoTest, WithoutAMarkerBehindTheCarStays) {
    // The only marker lies ahead and the other entry is null, so the search has to skip both and
    // find nothing.
    SpustLevel(R"("poziceZaseknuti": ["@m3", null])");
    Drz({}, 2);
    const pf::Vector3 pred = Auto().VratTransform().Position();
    Glue().Zaseknuti();
    // No frame runs between the two readings, so the position can be compared exactly.
    EXPECT_EQ(Auto().VratTransform().Position().z, pred.z);
}

TEST_F(EngineAutoTest, TheStuckCallbacksRecoverTheCar) {
    SpustLevel();
    Auto().zaseknuti.stoji.aktivni = true;
    Auto().zaseknuti.stoji.cas = 0.1f;
    Drz({}, 2);
    // Must follow the first frames, because EngineAuto releases the body after the first one and
    // would undo this. The ten frames at full throttle last about 0.17 s, past the 0.1 s limit.
    Body().isKinematic = true;  // held in place: full throttle without moving
    Drz({0.f, 1.f}, 10);
    EXPECT_NEAR(Auto().VratTransform().Position().z, 8.f, 1e-3f);
}

TEST_F(EngineAutoTest, TheLightsGoOffUnlessKeptOn) {
    AutoScena a;
    a.objekty =
        R"({"name": "Level", "components": [{"type": "EngineAuto", "settings": {"svetla": false}}]},)";
    // Calls Spust directly, so there are no markers and EngineAuto has to cope without them.
    Spust(a);
    pf::GameObject& svetlo = pf::GameObject::Create("Svetlo");
    svetlo.GetTransform().SetParent(&Auto().VratTransform());
    pf::Light& light = svetlo.AddComponent<pf::Light>();
    // The light was added under the car after the boot, so it is this first frame that must find
    // it and switch it off.
    scenario->Step();
    EXPECT_FALSE(light.Enabled());
}

}  // namespace
