// VR steering: the controller kinds and head steering feeding the steering
// joystick, the stored kind and tilt trim, and the per-mode override.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "support/scenario.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_ovladani_override.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace {

using pondhop::VR_Kontroler;
using pondhop::VR_Ovladani;
using pondhop::VR_System;
using Druh = VR_Kontroler::VRKontrolerOvladani;

// The system object (VR_System: forces the OculusGo mode and reads the
// trim), the adapter with the joystick mapping VR x and y onto its axes, the
// steering with the head as its head object, and the rig.
constexpr const char* kScena = R"([
  {"name": "SYSTEM", "components": [{"type": "VR_System"}]},
  {"name": "Kontroler", "components": [{"type": "VR_Kontroler"}, {"type": "KonfigurujJoystickyNastaveni"},
     {"type": "OvladaniJoystick", "settings": {"VROvladani": {"vstupX": {"vysledekX": true}, "vstupY": {"vysledekY": true}}}}]},
  {"name": "Ovladani", "components": [{"type": "VR_Ovladani", "settings": {"gyroObjekt": "@hlava"}}]},
  {"name": "Override", "components": [{"type": "VR_OvladaniOverride", "settings": {
      "aktivace": {"swipe": true}, "swipe": {"invertniY": true}, "touch": {"lerpRychlostX": {"tam": 1}}}}]},
  {"name": "Rig", "components": [{"type": "VR_Kamera", "settings": {"kamera": "@hlava#Camera"}}],
   "children": [{"id": "hlava", "name": "Hlava", "components": [{"type": "Camera"}]}]}
])";

// Each test starts from NovyBehVR, optionally writes preferences, then boots the scene with Spust.
// Tests about a stored kind or trim write it before Spust, because the scene's components start
// during Boot.
class VROvladaniTest : public ::testing::Test {
protected:
    void SetUp() override { pondhop::test::NovyBehVR(); }
    // The mode is a static that booting the scene sets to OculusGo, so without this it would leak
    // into later tests of the same process.
    void TearDown() override { VR_System::vr = VR_System::VR::Vypnuto; }

    // The timeline joins the input sources only after Boot, since the runtime that owns them
    // exists from then on. A failed ASSERT here ends this helper, not the calling test.
    void Spust(const nlohmann::json& udalosti = nlohmann::json::array()) {
        content.WriteProject({"Init"});
        content.WriteScene("Init", kScena);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        casovaOsa = std::make_unique<pf::InputTimelineLoad>(
            pf::InputTimeline::FromJson({{"format", "pondhop-input/1"}, {"events", udalosti}}, "vr.json"));
        // The error list is checked before indexing, so a failed load that reports no error still
        // gives an ordinary test failure.
        ASSERT_TRUE(casovaOsa->timeline) << (casovaOsa->errors.empty() ? "" : casovaOsa->errors[0]);
        scenario->Runtime().GetInput().AddSource(*casovaOsa->timeline);
    }

    // Dereferences the instance without a check, so it may be called only after Spust has booted
    // the scene.
    VR_Ovladani& Ovladani() { return *VR_Ovladani::instance; }
    pf::Vector2 Joystick() { return pondhop::OvladaniJoystick::instance->vysledekJoysticku; }
    pf::Transform& Hlava() { return pf::Find("Rig/Hlava")->GetTransform(); }

    pondhop::test::TempContent content;
    // Declared before the scenario and therefore destroyed after it, because the runtime's input
    // is given the timeline by reference.
    std::unique_ptr<pf::InputTimelineLoad> casovaOsa;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(VROvladaniTest, ASwipeToTheRightSteersRightThroughTheJoystickAndEasesBackWhenLifted) {
    pf::Prefs().SetInt("VRKontrolerOvladani", static_cast<int>(Druh::Swipe));
    Spust({{{"frame", 3}, {"controllerTouch", {0.f, 0.f}}},
           {{"frame", 5}, {"controllerTouch", {0.6f, 0.f}}},
           {{"frame", 40}, {"controllerTouch", nullptr}}});
    // The finger moves at frame 5 and lifts at frame 40, so 35 steps leave about 30 frames of
    // easing and stop short of the lift.
    scenario->Step(35);
    EXPECT_EQ(VR_Kontroler::instance->VratKontrolerOvladani(), Druh::Swipe);
    EXPECT_NEAR(Ovladani().vysledekJoysticku.x, 0.6f, 0.02f) << "eased toward the finger's travel";
    EXPECT_NEAR(Joystick().x, 0.6f, 0.03f) << "the joystick reads last frame's VR steering";
    EXPECT_NEAR(Joystick().y, 0.f, 1e-4f);
    // Goes only a few frames past the lift, so the value must be caught between 0.6 and 0. A jump
    // straight to zero would fail the second check.
    scenario->Step(8);
    const float poZvednuti = Ovladani().vysledekJoysticku.x;
    EXPECT_LT(poZvednuti, 0.6f);
    EXPECT_GT(poZvednuti, 0.f) << "back at the slower rate";
    scenario->StepSeconds(2.0);
    EXPECT_NEAR(Ovladani().vysledekJoysticku.x, 0.f, 0.01f);
}

TEST_F(VROvladaniTest, AStoredKindOutsideTheEnumerationIsLoggedAndTheSceneKindKept) {
    pf::Prefs().SetInt("VRKontrolerOvladani", 9);
    // Capturing starts before Spust because the stored kind may already be read and reported while
    // the scene boots.
    pf::LogCapture log;
    Spust();
    scenario->Step(2);
    EXPECT_EQ(VR_Kontroler::instance->VratKontrolerOvladani(), Druh::Deaktivace);
    EXPECT_TRUE(
        log.Contains("VR Kontroler: \"VRKontrolerOvladani\" = 9 neni zadne ovladani, ponechavam Deaktivace"));
}

TEST_F(VROvladaniTest, TiltIsReadRelativeToTheOffsetWithTheStoredTrim) {
    // The rest position is -30 degrees plus the trim, and the expected value is twice the sine of
    // the angle from it. With trim 10 and pitch 0 the angle is 20 degrees: sin 20 = 0.342, doubled
    // 0.684, negative because the controller points below rest. With trim 0 it is 30 degrees, and
    // 2 * 0.5 reaches the limit of 1.
    const struct {
        int trim;
        float pitch;  // controller pitch, degrees (negative = up)
        float y;      // forward steering
    } pripady[] = {
        {0, -30.f, 0.f},     // held at the default offset: no steering
        {10, -20.f, 0.f},    // the trim moves the rest position 10 degrees down
        {10, 0.f, -0.684f},  // level: 20 degrees below the rest position, times 2
        {0, 0.f, -1.f},      // 30 degrees below, clamped
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::to_string(p.trim) + " / " + std::to_string(p.pitch));
        // Clears the trim and class-wide state left by the previous row. It has to come before the
        // SetInt calls, which it would otherwise erase.
        pondhop::test::NovyBehVR();
        pf::Prefs().SetInt("VRKontrolerOvladani", static_cast<int>(Druh::NaklonVertikalni));
        pf::Prefs().SetInt("VRKontrolerOvladaniOffset", p.trim);
        Spust({{{"frame", 0}, {"controllerRotation", {p.pitch, 0.f, 0.f}}}});
        Ovladani().SetKruhovyVysledekJoysticku(false);
        scenario->Step(40);
        ASSERT_NE(Ovladani().OffsetOvladace(), nullptr);
        EXPECT_NEAR(Ovladani().vysledekJoysticku.y, p.y, 0.01f);
        EXPECT_NEAR(Ovladani().vysledekJoysticku.x, 0.f, 0.01f);
        // Ends this runtime before the next row resets the shared state and Spust replaces the
        // timeline its input refers to.
        scenario.reset();
    }
}

TEST_F(VROvladaniTest, WithoutAControllerTheHeadSteersAndThirtyDegreesIsFullDeflection) {
    Spust({{{"frame", 0}, {"controllerConnected", false}}});
    pf::Prefs().SetInt("VRKontrolerOvladani", static_cast<int>(Druh::Swipe));
    // A yaw of 30 degrees alone should give x = 1. The one-second run leaves time for any easing
    // to settle.
    Hlava().SetRotation(pf::Quaternion::Euler(0.f, 30.f, 0.f));
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(Ovladani().vysledekJoysticku.x, 1.f, 0.01f);
    EXPECT_NEAR(Joystick().x, 1.f, 0.01f);

    // Pitch and yaw each reach full deflection, which would be (1, 1) with length 1.414. Scaling
    // that to length 1 gives 0.7071 on both axes.
    Hlava().SetRotation(pf::Quaternion::Euler(-30.f, 30.f, 0.f));
    scenario->StepSeconds(1.0);
    EXPECT_NEAR(Ovladani().vysledekJoysticku.x, 0.7071f, 0.01f) << "limited to the unit circle";
    EXPECT_NEAR(Ovladani().vysledekJoysticku.y, 0.7071f, 0.01f);
    EXPECT_EQ(Ovladani().vysledekJoysticku.z, 0.f);
    Ovladani().SetKruhovyVysledekJoysticku(false);
    // One frame is enough for (1, 1) to appear, so lifting the circular limit must not start a new
    // easing from 0.7071.
    scenario->Step();
    EXPECT_NEAR(Ovladani().vysledekJoysticku.x, 1.f, 0.01f);
    EXPECT_NEAR(Ovladani().vysledekJoysticku.y, 1.f, 0.01f);
}

TEST_F(VROvladaniTest, AGamepadInUseZeroesTheSteeringInEveryKind) {
    for (const Druh druh :
         {Druh::Deaktivace, Druh::Swipe, Druh::NaklonVertikalni, Druh::Thumbstick, Druh::Touch}) {
        SCOPED_TRACE(pf::EnumName(druh));
        pondhop::test::NovyBehVR();
        pf::Prefs().SetInt("VRKontrolerOvladani", static_cast<int>(druh));
        // No touchpad touch here: touching the headset's pad ends the gamepad use.
        Spust({{{"frame", 0}, {"controllerRotation", {0.f, 40.f, 0.f}}}});
        // Head and controller are both turned away from rest, so a kind that reads either of them
        // would have something to steer with if the gamepad did not suppress it.
        Hlava().SetRotation(pf::Quaternion::Euler(0.f, 30.f, 0.f));
        scenario->Step(2);
        pondhop::KonfigurujJoystickyNastaveni::instance->pouzivamGamepadVR = true;
        scenario->Step(20);
        // Compared exactly, so a value that is merely easing toward zero after 20 frames would
        // fail.
        EXPECT_EQ(Ovladani().vysledekJoysticku.x, 0.f);
        EXPECT_EQ(Ovladani().vysledekJoysticku.y, 0.f);
        scenario.reset();
    }
}

TEST_F(VROvladaniTest, TheModeOverrideReplacesOnlyTheRecordsItActivates) {
    Spust();
    // Created after Spust, so the logged line has to come from the explicit ProvedOverride call
    // and not from the boot.
    pf::LogCapture log;
    pf::Find("Override")->GetComponent<pondhop::VR_OvladaniOverride>()->ProvedOverride();
    EXPECT_TRUE(log.Contains("VROO: Override"));
    EXPECT_TRUE(Ovladani().kontroler.swipe.invertniY);
    // The override does carry 1 for this rate, but its aktivace names only swipe, so the
    // steering's own 16 has to survive.
    EXPECT_EQ(Ovladani().kontroler.touch.lerpRychlostX.tam, 16.f) << "touch is not activated in the override";
}

}  // namespace
