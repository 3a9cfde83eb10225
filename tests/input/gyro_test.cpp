// Gyro steering: the tilt vector from the device attitude, recentring, the
// missing gyroscope, and the settings toggle with its stored choice.

#include <string>

#include "input/input_test_base.h"
#include "input/ovladani_gyro.h"
#include "input/ovladani_gyro_system.h"
#include "input/ovladani_gyro_toggle.h"
#include "platform/core/log.h"
#include "platform/ui/ui_widgets.h"
#include "support/level_scene.h"
#include "ui/gui_lokalizace_manager.h"

namespace pondhop::test {
namespace {

using VR = VR_System::VR;

// Builds the steering scene. The given settings come last in their JSON object, after a comma, so
// they must hold at least one field and must not end with a comma.
std::string Gyro(const std::string& nastaveni) {
    return R"([{"name": "SYSTEM", "components": [{"type": "OvladaniGyroSystem"}, {"type": "DialogManager"}]},
               {"name": "UI", "children": [{"id": "tlacitko", "name": "Recentre"}]},
               {"id": "objekt", "name": "Gyro Objekt"},
               {"name": "Gyro", "components": [{"type": "OvladaniGyro", "settings": {
                   "gyroObjekt": "@objekt", "gyroOffsetTlacitko": "@tlacitko", )" +
           nastaveni + "}}]}]";
}

// A child by name, found also while inactive.
pf::GameObject& Dite(const char* rodic, const char* jmeno) {
    // Goes through the parent's transform, because pf::Find does not return hidden objects. The
    // parent must be active and both names must exist, since the results are dereferenced
    // unchecked.
    return pf::Find(rodic)->GetTransform().Find(jmeno)->GetGameObject();
}

// A device profile like the phone preset, without a gyroscope.
pf::DeviceProfile TelefonBezGyra() {
    // Changes a copy, so the phone preset keeps its gyroscope for the other tests.
    pf::DeviceProfile p = *pf::DeviceProfile::ByName("phone");
    p.gyroSupported = false;
    return p;
}

// The preferences carry a choice from one started scene to the next, which several tests here rely
// on to play a menu followed by a level.
class GyroTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The flag is static and outlives a scene, so a value left by an earlier test could pass
        // for support detected in this one.
        OvladaniGyroSystem::podporovano = false;
    }
    // Valid only once a scene with an OvladaniGyro has started.
    OvladaniGyro& G() { return *OvladaniGyro::instance; }
    // The easing approaches its target without quite reaching it, so each axis is compared with a
    // small tolerance.
    static void OcekavejVektor(pf::Vector3 ocekavany, pf::Vector3 skutecny) {
        EXPECT_NEAR(skutecny.x, ocekavany.x, 2e-3f);
        EXPECT_NEAR(skutecny.y, ocekavany.y, 2e-3f);
        EXPECT_NEAR(skutecny.z, ocekavany.z, 2e-3f);
    }
};

// Yaw drives x, pitch drives y and roll drives z, with up and right as the positive directions.
// The results fit a default range of 20 degrees: 10 / 20 gives 0.5, and 30 / 20 = 1.5 is clamped
// to 1.
TEST_F(GyroTest, TiltRelativeToTheAttitudeAtSwitchOnGivesTheVector) {
    // The device rests turned 50° (any attitude is the rest once switched on);
    // the tilt is applied about its own axes.
    const struct {
        const char* popis;
        const char* naklon;
        // Extra settings, each followed by a comma because "aktivni" is appended after them.
        const char* nastaveni;
        // Zero unless an offset is set. An offset of 15 and -5 degrees already gives 0.75 and
        // -0.25 at rest, and with a further 10 degrees x becomes 25 / 20 = 1.25, clamped to 1.
        pf::Vector3 klid;  // before the tilt
        pf::Vector3 vysledek;
    } pripady[] = {
        {"held still", "[0, 50, 0]", "", {}, {0.f, 0.f, 0.f}},
        {"10 degrees right", "[0, 60, 0]", "", {}, {0.5f, 0.f, 0.f}},
        {"30 degrees right: clamped", "[0, 80, 0]", "", {}, {1.f, 0.f, 0.f}},
        {"10 degrees left", "[0, 40, 0]", "", {}, {-0.5f, 0.f, 0.f}},
        {"tilted 10 degrees up", "[-10, 50, 0]", "", {}, {0.f, 0.5f, 0.f}},
        {"rolled 10 degrees right", "[0, 50, -10]", "", {}, {0.f, 0.f, 0.5f}},
        {"offset added before the clamp",
         "[0, 60, 0]",
         R"("offset": [15, -5, 0], )",
         {0.75f, -0.25f, 0.f},
         {1.f, -0.25f, 0.f}},
        {"rozsah 40 halves the deflection", "[0, 60, 0]", R"("rozsah": 40, )", {}, {0.25f, 0.f, 0.f}},
        {"rozsah 0 gives no tilt", "[0, 60, 0]", R"("rozsah": 0, )", {}, {0.f, 0.f, 0.f}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // The attitude of 50 degrees is there from frame 0, before the steering takes its rest.
        // The tilt comes at frame 30.
        Spust("phone", VR::Vypnuto, Gyro(std::string(p.nastaveni) + R"("aktivni": true)"),
              std::string(R"([{"frame": 0, "gyro": [0, 50, 0]}, {"frame": 30, "gyro": )") + p.naklon + "}]");
        // Still before the tilt, so this shows that the turned device itself counts as the rest.
        Do(20);
        OcekavejVektor(p.klid, G().vysledekJoysticku);
        Do(150);  // the easing has caught up
        EXPECT_TRUE(G().Aktivni());
        OcekavejVektor(p.vysledek, G().vysledekJoysticku);
    }
}

// Checks the angle before it is scaled and clamped, where the easing can be followed frame by
// frame.
TEST_F(GyroTest, TheEasingFollowsTheGameFrameTime) {
    Spust("phone", VR::Vypnuto, Gyro(R"("aktivni": true, "rychlostLerpu": 6)"),
          R"([{"frame": 0, "gyro": [0, 0, 0]}, {"frame": 10, "gyro": [0, 10, 0]}])");
    // The tilt arrives at frame 10. That frame moves the angle to 1 degree and the next adds a
    // tenth of the remaining 9, which makes 1.9.
    Do(11);
    // Each frame of 1/60 s at 6/s moves a tenth of the rest of the way: two frames so far.
    EXPECT_NEAR(G().uhel.x, 10.f * (1.f - 0.9f * 0.9f), 0.02f);
    // With the time scale at 0 the frame time is 0, so the following frames must leave the angle
    // at 1.9 although the device stays tilted.
    pf::Time::SetTimeScale(0.f);
    Do(40);
    EXPECT_NEAR(G().uhel.x, 10.f * (1.f - 0.9f * 0.9f), 0.02f);  // paused: no easing
}

TEST_F(GyroTest, RecentringWhileTiltedMakesTheTiltTheRest) {
    Spust("phone", VR::Vypnuto, Gyro(R"("aktivni": true)"),
          R"([{"frame": 0, "gyro": [0, 0, 0]}, {"frame": 10, "gyro": [0, 10, 0]}])");
    // 110 frames after the tilt, long enough for the easing to settle at 10 degrees.
    Do(120);
    OcekavejVektor({0.5f, 0.f, 0.f}, G().vysledekJoysticku);
    // The device stays at 10 degrees from here on. Only the reference changes, so the vector has
    // to ease back to zero by itself.
    G().NastavGyroOffset();
    Do(240);
    OcekavejVektor({0.f, 0.f, 0.f}, G().vysledekJoysticku);
}

// The button is of use only while the steering runs, so its visibility must follow both the
// scene's start state and later calls.
TEST_F(GyroTest, SwitchingOffHidesTheRecentreButtonAndOnShowsIt) {
    Spust("phone", VR::Vypnuto, Gyro(R"("aktivni": false)"));
    Do(3);
    EXPECT_FALSE(Dite("/UI", "Recentre").ActiveSelf());
    // No frame is stepped between the calls and the checks, so the button has to change within
    // SetAktivni itself.
    G().SetAktivni(true);
    EXPECT_TRUE(Dite("/UI", "Recentre").ActiveSelf());
    G().SetAktivni(false);
    EXPECT_FALSE(Dite("/UI", "Recentre").ActiveSelf());
    OcekavejVektor({0.f, 0.f, 0.f}, G().vysledekJoysticku);
}

// The scene asks for the steering to be on, and the missing sensor must overrule it.
TEST_F(GyroTest, WithoutAGyroscopeTheSteeringStaysOff) {
    pf::LogCapture log;
    Spust(TelefonBezGyra(), VR::Vypnuto, Gyro(R"("aktivni": true)"));
    Do(3);
    EXPECT_FALSE(OvladaniGyroSystem::podporovano);
    EXPECT_FALSE(G().Aktivni());
    // Three frames have run, so the count also shows that the message is not repeated each frame.
    EXPECT_EQ(log.Count("OvladaniGyro: Zarizeni nepodporuje gyro, vypinam"), 1);
    EXPECT_FALSE(Dite("/UI", "Recentre").ActiveSelf());
}

// With nactiAktivaci the stored choice wins over the scene in both directions, and a missing one
// counts as off even where the scene says on. Without it the stored value is ignored.
TEST_F(GyroTest, StartStateFromThePreferenceWithNactiAktivaci) {
    const struct {
        const char* popis;
        int ulozeno;  // -1: nothing stored
        bool aktivniVeScene;
        bool nactiAktivaci;
        bool aktivni;
    } pripady[] = {
        {"stored on", 1, false, true, true},
        {"stored off", 0, true, true, false},
        {"nothing stored reads off", -1, true, true, false},
        {"without nactiAktivaci the scene decides", 0, true, false, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // The preferences last from row to row, so the key is removed first. Otherwise the row
        // with nothing stored would read the 0 of the row before it.
        pf::Prefs().DeleteKey("ovladanigyro");
        if (p.ulozeno >= 0) {
            pf::Prefs().SetInt("ovladanigyro", p.ulozeno);
        }
        Spust("phone", VR::Vypnuto,
              Gyro(std::string(R"("aktivni": )") + (p.aktivniVeScene ? "true" : "false") +
                   R"(, "nactiAktivaci": )" + (p.nactiAktivaci ? "true" : "false")));
        Do(3);
        EXPECT_EQ(G().Aktivni(), p.aktivni);
    }
}

// A settings panel with the toggle; `gyro` adds an OvladaniGyro the toggle switches.
std::string Nastaveni(bool gyro, const std::string& toggle = "") {
    // The Toggle calls Proved on its own object whenever its value changes, so a click takes the
    // same path as in the game. Without a gyro the reference is left out and the toggle has
    // nothing to switch at once.
    return std::string(
               R"([{"name": "SYSTEM", "components": [{"type": "OvladaniGyroSystem"}, {"type": "DialogManager"}]},)") +
           (gyro ? R"({"id": "gyro", "name": "Gyro", "components": [{"type": "OvladaniGyro"}]},)" : "") +
           R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                 {"id": "t", "name": "Gyro Toggle", "components": [{"type": "Image"},
                    {"type": "Toggle", "settings": {"isOn": false, "onValueChanged": [{"target": "@t#OvladaniGyroToggle", "method": "Proved"}]}},
                    {"type": "OvladaniGyroToggle", "settings": {)" +
           toggle + (gyro ? R"("ovladaniGyro": "@gyro")" : "") + "}}]}]}]";
}

// Two keys work together: one holds the choice, the other records that the default was already
// stored. The second key keeps a later start from replacing the player's "off" with the default.
TEST_F(GyroTest, ToggleStoresItsDefaultOnceAndShowsTheStoredChoice) {
    pf::LogCapture log;
    Spust("phone", VR::Vypnuto, Nastaveni(false));
    Do(2);
    EXPECT_EQ(log.Count("OvladaniGyroToggle: Prvni spusteni, nastavuji defaultni hodnotu"), 1);
    EXPECT_EQ(pf::Prefs().GetInt("ovladanigyro", -1), 1);
    EXPECT_EQ(pf::Prefs().GetInt("ovladaniGyro_defaultniNastaven", 0), 1);
    // The scene sets isOn to false, so "on" here can only come from the stored value.
    EXPECT_TRUE((&Dite("/Canvas", "Gyro Toggle"))->GetComponent<pf::Toggle>()->IsOn());

    // The player's choice survives the next start; the default is not stored again.
    pf::Prefs().SetInt("ovladanigyro", 0);
    // Cleared so that the count below covers the second start alone.
    log.Clear();
    Spust("phone", VR::Vypnuto, Nastaveni(false));
    Do(2);
    EXPECT_EQ(log.Count("Prvni spusteni"), 0);
    EXPECT_FALSE((&Dite("/Canvas", "Gyro Toggle"))->GetComponent<pf::Toggle>()->IsOn());
}

// Frame 5 leaves the scene time to start, so the toggle already shows the stored choice when it is
// clicked.
constexpr const char* kKlik = R"([{"frame": 5, "click": "/Canvas/Gyro Toggle"}])";

// A click reverses the stored choice. The log line tells whether a running gyro was switched along
// with it.
TEST_F(GyroTest, ToggleSwitchesTheScenesGyroAtOnceOrOnlyStoresTheChoice) {
    const struct {
        bool gyro;
        // The choice before the click, so the expected stored value is its opposite.
        bool ulozeno;
        const char* radek;
        // Checked only in the rows that have a gyro.
        bool aktivni;
    } pripady[] = {
        {true, false, "Gyro: Zapinam okamzite", true},
        {true, true, "Gyro: Vypinam okamzite", false},
        {false, false, "Gyro: Zapinam", false},
        {false, true, "Gyro: Vypinam", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.radek);
        // Marks the default as already stored. Without it the start would count as the first one
        // and overwrite the choice set on the next line.
        pf::Prefs().SetInt("ovladaniGyro_defaultniNastaven", 1);
        pf::Prefs().SetInt("ovladanigyro", p.ulozeno ? 1 : 0);
        pf::LogCapture log;
        Spust("phone", VR::Vypnuto, Nastaveni(p.gyro), kKlik);
        if (p.gyro) {
            Do(3);
            // This gyro does not load the stored choice, so it is brought into the matching state
            // by hand before the click at frame 5.
            OvladaniGyro::instance->SetAktivni(p.ulozeno);
        }
        Do(7);
        EXPECT_TRUE(log.Contains(p.radek));
        EXPECT_EQ(pf::Prefs().GetInt("ovladanigyro", -1), p.ulozeno ? 0 : 1);
        if (p.gyro) {
            EXPECT_EQ(OvladaniGyro::instance->Aktivni(), p.aktivni);
        }
    }
}

// Menu and level share nothing but the preferences, and each level asks for the opposite of what
// is stored to show which one wins.
TEST_F(GyroTest, AChoiceMadeInTheMenuIsTakenUpByTheNextLevel) {
    Spust("phone", VR::Vypnuto, Nastaveni(false), kKlik);
    Do(7);  // first start stored 1, the click turned it off
    EXPECT_EQ(pf::Prefs().GetInt("ovladanigyro", -1), 0);
    // The scene says on and the stored 0 must turn it off.
    Spust("phone", VR::Vypnuto, Gyro(R"("aktivni": true, "nactiAktivaci": true)"));
    Do(3);
    EXPECT_FALSE(G().Aktivni());

    // This is no longer a first start, so the toggle begins at the stored "off" and the same click
    // now stores 1.
    Spust("phone", VR::Vypnuto, Nastaveni(false), kKlik);
    Do(7);
    EXPECT_EQ(pf::Prefs().GetInt("ovladanigyro", -1), 1);
    Spust("phone", VR::Vypnuto, Gyro(R"("aktivni": false, "nactiAktivaci": true)"));
    Do(3);
    EXPECT_TRUE(G().Aktivni());
}

// The click at frame 5 must leave no trace except the explanation: no stored choice, the toggle
// back at off and the gyro not running.
TEST_F(GyroTest, WithoutAGyroscopeTheToggleExplainsAndStaysOff) {
    pf::LogCapture log;
    Spust(TelefonBezGyra(), VR::Vypnuto, Nastaveni(true), kKlik);
    Do(7);
    EXPECT_EQ(log.Count("Prvni spusteni"), 0);  // no default without support
    // The expected text comes from the same localisation call, so the check does not depend on the
    // language in use.
    EXPECT_TRUE(log.Contains("DialogManager: " + GUILokalizaceManager::LokalizacePotrebujesGyroscope()));
    EXPECT_FALSE((&Dite("/Canvas", "Gyro Toggle"))->GetComponent<pf::Toggle>()->IsOn());
    EXPECT_FALSE(pf::Prefs().HasKey("ovladanigyro"));
    EXPECT_FALSE(OvladaniGyro::instance->Aktivni());
}

// Only a phone held in the hand shows the toggle. The same phone in a viewer hides it, so the VR
// mode counts as well as the device.
TEST_F(GyroTest, ToggleIsHiddenOnDesktopTvAndInVr) {
    const struct {
        const char* zarizeni;
        VR vr;
        bool viditelny;
    } pripady[] = {
        {"desktop", VR::Vypnuto, false},
        {"tv", VR::Vypnuto, false},
        {"phone", VR::GoogleVRTlacitkove, false},
        {"headset", VR::OculusGo, false},
        {"phone", VR::Vypnuto, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.zarizeni) + " " + std::to_string(static_cast<int>(p.vr)));
        Spust(p.zarizeni, p.vr, Nastaveni(false));
        Do(2);
        // Read through Dite, because a hidden toggle could not be found by its path.
        EXPECT_EQ((&Dite("/Canvas", "Gyro Toggle"))->ActiveSelf(), p.viditelny);
    }
}

}  // namespace
}  // namespace pondhop::test

namespace pondhop::test {
namespace {

// On a phone: the settings toggle stores its first-start choice, then a level
// whose gyro reads it at start is finished by tilting alone.
TEST_F(GyroTest, ALevelIsFinishedByTiltingThePhoneAlone) {
    // Covers the whole chain: the toggle stores the choice, the gyro loads it at start, and the
    // joystick takes its x value from the gyro.
    pf::LogCapture log;
    Spust("phone", VR::Vypnuto, Nastaveni(false));
    Do(2);
    EXPECT_TRUE(log.Contains("OvladaniGyroToggle: Prvni spusteni, nastavuji defaultni hodnotu"));
    EXPECT_EQ(pf::Prefs().GetInt("ovladanigyro", -1), 1);
    // The menu scene ends here. What the level takes over from it is the stored choice.
    scenario.reset();

    UrovenNastaveni u;
    u.objekty =
        R"({"name": "SYSTEM", "components": [{"type": "OvladaniGyroSystem"}, {"type": "KonfigurujJoystickyNastaveni"}]},
                   {"id": "gyroObjekt", "name": "Gyro Objekt"},
                   {"id": "gyro", "name": "Gyro", "components": [{"type": "OvladaniGyro", "settings": {
                       "nactiAktivaci": true, "gyroObjekt": "@gyroObjekt"}}]},
                   {"name": "Joystick", "components": [{"type": "OvladaniJoystick", "settings": {
                       "ovladaniGyro": "@gyro#OvladaniGyro", "gyroscope": {"vstupX": {"vysledekX": true}}}}]},)";
    // Written once, and both runs below start the same level.
    ZapisUroven(content, u);
    // The run held still is the control: it shows that the frog does not reach the goal without a
    // tilt.
    for (const bool naklon : {false, true}) {
        SCOPED_TRACE(naklon ? "tilted right" : "held still");
        // The old scenario has to go first, because its input was given the timeline object that
        // the emplace below destroys.
        scenario.reset();
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(
                std::string(R"({"format": "pondhop-input/1", "events": [{"frame": 0, "gyro": [0, 20, 0]})") +
                (naklon ? R"(, {"time": 1.0, "gyro": [0, 45, 0]})" : "") + "]}"),
            "naklon.json");
        ASSERT_TRUE(load.timeline);
        // Kept outside the loop body, so the timeline is still there while the scenario reads from
        // it.
        timeline.emplace(std::move(*load.timeline));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        scenario->Runtime().GetInput().AddSource(*timeline);
        // Removes what was logged before the play starts, so a score line found later belongs to
        // this run.
        log.Clear();
        // The tilt comes after one second and is 25 degrees from the rest of 20, which is past the
        // point of full deflection. The frog then has about eleven seconds to reach the goal.
        scenario->StepSeconds(12.0);
        EXPECT_TRUE(OvladaniGyro::instance->Aktivni());
        EXPECT_EQ(log.Contains("[Skore] "), naklon) << "the goal is reached by the tilt";
    }
}

}  // namespace
}  // namespace pondhop::test
