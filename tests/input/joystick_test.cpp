// The steering joystick: the sum of its sources, the tilt or VR source, the
// key, touch and mouse sources.

#include <string>

#include "input/input_test_base.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_ovladani_pozicovani.h"

namespace pondhop::test {
namespace {

using VR = VR_System::VR;

// Checks the steering vector that OvladaniJoystick puts together from touch, keys, mouse, gyro and
// VR. The tests build a scene as JSON text with Joystick or Touch, boot it through Spust under a
// device profile and a VR mode, step to a chosen frame and compare vysledekJoysticku on the
// aggregator or on a single source. Input events are tied to frame numbers, so set-up done after
// Spust, such as Gamepad or a changed time scale, has to come before the Do call that reaches
// those frames.
std::string Joystick(const std::string& joystick, const std::string& zdroje, const std::string& dalsi = "") {
    // `dalsi` and `zdroje` are pasted in front of another array element, so a non-empty value must
    // end with a comma. `joystick` is the inside of a settings object, without braces.
    return R"([{"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},)" + dalsi +
           R"({"name": "Joystick", "components": [)" + zdroje +
           R"({"type": "OvladaniJoystick", "settings": {)" + joystick + "}}]}]";
}
// With rawAxis the touch and key sources jump to their value instead of easing towards it, so
// tests can compare exact numbers a frame or two after an event. The trailing comma is needed by
// Joystick.
constexpr const char* kRawZdroje =
    R"({"type": "OvladaniJoystickTouch", "settings": {"rawAxis": true}},
       {"type": "OvladaniJoystickKlavesy", "settings": {"rawAxis": true}}, {"type": "OvladaniJoystickMys"},)";

// The accessors reach into the running scene, so they are usable after Spust and until the
// scenario is reset.
class JoystickTest : public InputTest {
protected:
    OvladaniJoystick& J() { return *OvladaniJoystick::instance; }
    template <class T>
    T& Zdroj() {
        // T must be one of the components passed to Joystick as `zdroje`, because the result of
        // the lookup is dereferenced.
        return *pf::Find("/Joystick")->GetComponent<T>();
    }
    // The key source ignores the axes until this flag is set. Its component sits on the SYSTEM
    // object that Joystick adds, so the call has to follow Spust.
    void Gamepad() { KonfigurujJoystickyNastaveni::instance->pouzivamGamepadVR = true; }
    void OcekavejVysledek(pf::Vector2 ocekavany, pf::Vector2 skutecny) {
        EXPECT_NEAR(skutecny.x, ocekavany.x, 1e-4f);
        EXPECT_NEAR(skutecny.y, ocekavany.y, 1e-4f);
    }
};

TEST_F(JoystickTest, NoInputGivesZeroAndTheSourcesAreFoundOnTheObject) {
    Spust("desktop", VR::Vypnuto,
          Joystick("", kRawZdroje, R"({"name": "Gyro", "components": [{"type": "OvladaniGyro"}]},)"));
    scenario->Step(5);
    // The scene text names none of the three sources in the joystick's settings, so filled fields
    // mean they were found on the joystick's own object.
    EXPECT_TRUE(J().ovladaniJoystick.touch && J().ovladaniJoystick.klavesy && J().ovladaniJoystick.mys);
    OcekavejVysledek({0.f, 0.f}, J().vysledekJoysticku);
}

TEST_F(JoystickTest, KeysAndTouchAddUpAndEachAxisIsClampedOnItsOwn) {
    // The touch moves by (80, 60) pixels, which at the default travel of 100 pixels gives (0.8,
    // 0.6).
    Spust("phone", VR::Vypnuto, Joystick("", kRawZdroje),
          R"([{"frame": 2, "axis": "Horizontal", "value": 1},
              {"frame": 2, "touch": 0, "phase": "began", "position": [100, 100]},
              {"frame": 3, "touch": 0, "phase": "moved", "position": [180, 160]}])");
    Gamepad();
    Do(4);
    OcekavejVysledek({1.f, 0.f}, Zdroj<OvladaniJoystickKlavesy>().vysledekJoysticku);
    OcekavejVysledek({0.8f, 0.6f}, Zdroj<OvladaniJoystickTouch>().vysledekJoysticku);
    // The sum is (1.8, 0.6). Clamping each axis gives (1, 0.6), while limiting the length of the
    // vector would have given about (0.95, 0.32).
    OcekavejVysledek({1.f, 0.6f}, J().vysledekJoysticku);
}

TEST_F(JoystickTest, ExactlyOneTiltOrVrSourceIsAddedThroughItsFlags) {
    // The flags in the scene below choose which components feed each output axis. Positioning
    // takes x from X, 0.1. Steering takes x from Z, 0.5, and y from X, 0.3. The gyro adds Y and Z
    // into y, -0.4 - 0.3 = -0.7, and its X of 0.9 is picked by no flag. The gyro is active in both
    // VR cases, so it is the mode that excludes it there.
    const struct {
        const char* popis;
        VR vr;
        bool gyroAktivni;
        pf::Vector2 vysledek;
    } pripady[] = {
        {"merge cube: positioning", VR::MergeCube, true, {0.1f, 0.f}},
        {"vr: steering, the gyro ignored", VR::OculusGo, true, {0.5f, 0.3f}},
        {"no vr: active gyro", VR::Vypnuto, true, {0.f, -0.7f}},
        {"no vr: inactive gyro", VR::Vypnuto, false, {0.f, 0.f}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Spust("phone", p.vr,
              Joystick(R"("ovladaniGyro": "@gyro#OvladaniGyro",
                          "VRPozicovani": {"vstupX": {"vysledekX": true}},
                          "VROvladani": {"vstupX": {"vysledekZ": true}, "vstupY": {"vysledekX": true}},
                          "gyroscope": {"vstupY": {"vysledekY": true, "vysledekZ": true}})",
                       "", R"({"id": "gyro", "name": "Gyro", "components": [{"type": "OvladaniGyro"}]},
                              {"name": "VR", "components": [{"type": "VR_Ovladani"}, {"type": "VR_OvladaniPozicovani"}]},)"));
        // All three sources get a non-zero vector in every case, so a second source leaking into
        // the sum would change the result.
        VR_OvladaniPozicovani::instance->vysledekJoysticku = {0.1f, 0.2f, 0.f};
        VR_Ovladani::instance->SetEnabled(false);  // holds the vector set here instead of steering itself
        VR_Ovladani::instance->vysledekJoysticku = {0.3f, 0.f, 0.5f};
        OvladaniGyro& gyro = Na<OvladaniGyro>("/Gyro");
        gyro.SetEnabled(false);  // holds the state set here instead of reading the attitude
        gyro.aktivni = p.gyroAktivni;
        gyro.vysledekJoysticku = {0.9f, -0.4f, -0.3f};
        scenario->Step(2);
        OcekavejVysledek(p.vysledek, J().vysledekJoysticku);
        scenario.reset();
    }
}

TEST_F(JoystickTest, TheKeySourceReadsTheAxesOnlyWhileAGamepadIsInUseInVr) {
    // Gamepad is deliberately not called here, since the flag has to come from the button event.
    // `gamepadEvent` is pasted in front of the axis event and therefore carries its own comma. The
    // button comes in frame 2, one frame before the axis.
    const struct {
        const char* popis;
        const char* zarizeni;
        VR vr;
        const char* gamepadEvent;
        pf::Vector2 vysledek;
    } pripady[] = {
        {"headset after a gamepad button",
         "headset",
         VR::OculusGo,
         R"({"frame": 2, "gamepadButton": "a", "press": true},)",
         {1.f, 0.f}},
        {"headset, controller only", "headset", VR::OculusGo, "", {0.f, 0.f}},
        {"desktop keys", "desktop", VR::Vypnuto, "", {0.f, 0.f}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Spust(p.zarizeni, p.vr, Joystick("", kRawZdroje),
              std::string("[") + p.gamepadEvent + R"({"frame": 3, "axis": "Horizontal", "value": 1}])");
        Do(5);
        OcekavejVysledek(p.vysledek, J().vysledekJoysticku);
        scenario.reset();
    }
}

TEST_F(JoystickTest, CircularLimitingOfTheKeysCanBeSwitchedOffForCarAndRaft) {
    // The VR object is there because the switch below must reach VR_Ovladani as well as the
    // joystick.
    Spust(
        "phone", VR::Vypnuto,
        Joystick("", kRawZdroje, R"({"name": "VR", "components": [{"type": "VR_Ovladani"}]},)"),
        R"([{"frame": 2, "axis": "Horizontal", "value": 1}, {"frame": 2, "axis": "Vertical", "value": 1}])");
    Gamepad();
    Do(3);
    // Both keys together give (1, 1) with length 1.414, which the circular limit scales down to
    // 0.7071 on each axis.
    OcekavejVysledek({0.70710677f, 0.70710677f}, J().vysledekJoysticku);
    J().SetKruhovyVysledekJoysticku(false);
    EXPECT_FALSE(VR_Ovladani::instance->kruhovyVysledekJoysticku);
    scenario->Step();
    OcekavejVysledek({1.f, 1.f}, J().vysledekJoysticku);
}

TEST_F(JoystickTest, TheKeySourceEasesOnRealTimeSoItFollowsTheKeysWhilePaused) {
    Spust(
        "phone", VR::Vypnuto, Joystick("", R"({"type": "OvladaniJoystickKlavesy"},)"),
        R"([{"frame": 2, "axis": "Horizontal", "value": 1}, {"frame": 22, "axis": "Horizontal", "value": 0}])");
    Gamepad();
    // Pausing before the axis event means that the whole rise runs with game time stopped. If the
    // rise used game time, the value would still be zero at frame 20.
    pf::Time::SetTimeScale(0.f);
    Do(20);
    const float pauza = Zdroj<OvladaniJoystickKlavesy>().vysledekJoysticku.x;
    EXPECT_GT(pauza, 0.5f);
    Do(60);  // back to zero runs on game time: frozen while paused
    EXPECT_GT(Zdroj<OvladaniJoystickKlavesy>().vysledekJoysticku.x, 0.f);
    pf::Time::SetTimeScale(1.f);
    Do(200);
    OcekavejVysledek({0.f, 0.f}, Zdroj<OvladaniJoystickKlavesy>().vysledekJoysticku);
}

// A dynamic touch joystick with its start ring and knob under a screen canvas.
std::string Touch(const std::string& nastaveni, const std::string& joystick = "") {
    // `nastaveni` is appended to settings that already exist, so it starts with a comma.
    // `joystick` goes to the aggregator's own settings and does not.
    return Joystick(
        joystick,
        R"({"type": "OvladaniJoystickTouch", "settings": {"joystickDynamickyZacatek": "@kruh#RectTransform",
                         "joystickPacka": "@packa#RectTransform")" +
            nastaveni + "}},",
        R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                         {"id": "kruh", "name": "Kruh", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                         {"id": "packa", "name": "Packa", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},)");
}

TEST_F(JoystickTest, ADynamicTouchSteersFromWhereItLandsInTheZone) {
    // With the default travel of 100 pixels the first drag of (60, 80) gives (0.6, 0.8), and the
    // second, 400 pixels long, stops at 1. The zone matters where the touch begins, not where it
    // is dragged later. The disabled forward axis is a setting of the aggregator, not of the touch
    // source.
    const struct {
        const char* popis;
        std::string nastaveni;
        std::string joystick;
        pf::Vector2 zacatek;
        pf::Vector2 posun;
        pf::Vector2 vysledek;
    } pripady[] = {
        {"inside the zone", "", "", {200, 200}, {260, 280}, {0.6f, 0.8f}},
        {"full travel", "", "", {200, 200}, {600, 200}, {1.f, 0.f}},
        {"dragged out of the zone keeps steering", "", "", {1600, 700}, {2300, 700}, {1.f, 0.f}},
        {"begins outside the zone", "", "", {1700, 200}, {1800, 200}, {0.f, 0.f}},
        {"forward axis disabled, dragged up",
         "",
         R"("deaktivujY": true)",
         {200, 200},
         {200, 300},
         {0.f, 0.f}},
        {"travel in per cent of the width",
         R"(, "rozsahTyp": "Procenta", "rozsahJoysticku": 10)",
         "",
         {200, 200},
         {317, 200},
         {1.f, 0.f}},
        {"zero travel", R"(, "rozsahJoysticku": 0)", "", {200, 200}, {300, 200}, {0.f, 0.f}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        const auto bod = [](pf::Vector2 v) {
            return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]";
        };
        // The touch begins one frame before it moves, so the starting point is already recorded
        // when the offset is measured.
        Spust("phone", VR::Vypnuto, Touch(R"(, "rawAxis": true)" + p.nastaveni, p.joystick),
              R"([{"frame": 2, "touch": 0, "phase": "began", "position": )" + bod(p.zacatek) +
                  R"(}, {"frame": 3, "touch": 0, "phase": "moved", "position": )" + bod(p.posun) + "}]");
        Do(4);
        OcekavejVysledek(p.vysledek, J().vysledekJoysticku);
        // With zero travel there is nothing to divide the 100 pixel drag by, so this guards
        // against a NaN or infinite result.
        EXPECT_TRUE(std::isfinite(J().vysledekJoysticku.x) && std::isfinite(J().vysledekJoysticku.y));
        scenario.reset();
    }
}

TEST_F(JoystickTest, ReleasingEasesBackAtTheReturnRateOrDropsAtOnceWithRawAxis) {
    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "eased");
        Spust("phone", VR::Vypnuto, Touch(raw ? R"(, "rawAxis": true)" : ""),
              R"([{"frame": 2, "touch": 0, "phase": "began", "position": [200, 200]},
                  {"frame": 3, "touch": 0, "phase": "moved", "position": [300, 200]},
                  {"frame": 60, "touch": 0, "phase": "ended", "position": [300, 200]}])");
        Do(59);
        EXPECT_NEAR(J().vysledekJoysticku.x, 1.f, 1e-3f);
        // The knob is shown and hidden through its scale, 1 for visible and 0 for hidden.
        EXPECT_EQ(pf::Find("/Canvas/Packa")->GetTransform().LocalScale().x, 1.f);
        Do(62);
        const float poUvolneni = Zdroj<OvladaniJoystickTouch>().vysledekJoysticku.x;
        if (raw) {
            EXPECT_EQ(poUvolneni, 0.f);
            EXPECT_EQ(pf::Find("/Canvas/Packa")->GetTransform().LocalScale().x, 0.f);  // hidden again
        } else {
            // Three frames of 1/60 s at rate 5: (1 - 5/60)^3.
            EXPECT_NEAR(poUvolneni, 0.7704f, 1e-3f);
        }
        scenario.reset();
    }
}

TEST_F(JoystickTest, PausingHidesTheTouchJoystickAndFreezesItsValue) {
    Spust("phone", VR::Vypnuto, Touch(R"(, "rawAxis": true)"),
          R"([{"frame": 2, "touch": 0, "phase": "began", "position": [200, 200]},
              {"frame": 3, "touch": 0, "phase": "moved", "position": [250, 200]},
              {"frame": 6, "touch": 0, "phase": "moved", "position": [300, 200]}])");
    // The 50 pixel drag gives 0.5 before the pause. The move in frame 6 would raise it to 1 if
    // touches were still read.
    Do(4);
    pf::Time::SetTimeScale(0.f);
    Do(8);
    EXPECT_NEAR(J().vysledekJoysticku.x, 0.5f, 1e-4f);
    EXPECT_EQ(pf::Find("/Canvas/Packa")->GetTransform().LocalScale().x, 0.f);
    EXPECT_EQ(pf::Find("/Canvas/Kruh")->GetTransform().LocalScale().x, 0.f);
}

TEST_F(JoystickTest, InVrTheTouchJoystickDoesNothing) {
    // The same 100 pixel drag gives a full 1 when VR is off.
    Spust("phone", VR::GoogleVRTlacitkove, Touch(R"(, "rawAxis": true)"),
          R"([{"frame": 2, "touch": 0, "phase": "began", "position": [200, 200]},
              {"frame": 3, "touch": 0, "phase": "moved", "position": [300, 200]}])");
    Do(4);
    OcekavejVysledek({0.f, 0.f}, J().vysledekJoysticku);
}

TEST_F(JoystickTest, AStaticJoystickWithoutItsPadIsReportedAndGivesNothing) {
    // The capture is opened before Spust so that a message logged while the scene starts is caught
    // too. Touch sets up the ring and the knob but no pad.
    pf::LogCapture log;
    Spust("phone", VR::Vypnuto, Touch(R"(, "typJoysticku": "Staticky", "rawAxis": true)"),
          R"([{"frame": 2, "touch": 0, "phase": "began", "position": [200, 200]},
              {"frame": 3, "touch": 0, "phase": "moved", "position": [300, 200]}])");
    Do(4);
    EXPECT_TRUE(log.Contains("<color=red>Pro staticky joystick je potreba podklad</color>"));
    OcekavejVysledek({0.f, 0.f}, J().vysledekJoysticku);
}

TEST_F(JoystickTest, TheTappingKindFollowsSwipeSpeedAndOnlyTheAggregatorClampsIt) {
    Spust("phone", VR::Vypnuto, Touch(R"(, "typJoysticku": "Tapaci", "tapaciCitlivost": 10)"),
          R"([{"frame": 2, "touch": 0, "phase": "began", "position": [100, 100]},
              {"frame": 3, "touch": 0, "phase": "moved", "position": [1500, 100]}])");
    Do(3);
    // The swipe covers 1400 pixels in one frame, which pushes the source itself past 1. The
    // aggregator then reports exactly 1.
    EXPECT_GT(Zdroj<OvladaniJoystickTouch>().vysledekJoysticku.x, 1.f);
    Do(4);
    EXPECT_EQ(J().vysledekJoysticku.x, 1.f);
    Do(200);  // the finger rests: the trailing point catches up
    EXPECT_NEAR(Zdroj<OvladaniJoystickTouch>().vysledekJoysticku.x, 0.f, 1e-3f);
}

TEST_F(JoystickTest, OnADesktopTheMouseTakesOverAndLetsGoAfterItsTime) {
    // The mouse is the only source in this scene, so the aggregator's result is the mouse's alone.
    const std::string scena =
        Joystick("", R"({"type": "OvladaniJoystickMys", "settings": {"casDeaktivace": 1}},)");
    // Two positions are needed because it is the motion between them that hands control to the
    // mouse.
    const char* udalosti = R"([{"frame": 2, "mouse": [1920, 540]}, {"frame": 3, "mouse": [1900, 540]}])";
    Spust("desktop", VR::Vypnuto, scena, udalosti);
    Do(40);
    // The horizontal position maps the screen width to -1..1, so 1900 of 1920 gives about 0.979.
    // The height of 540 is the middle and gives 0.
    EXPECT_NEAR(J().vysledekJoysticku.x, 1900.f / 1920.f * 2.f - 1.f, 1e-2f);
    EXPECT_NEAR(J().vysledekJoysticku.y, 0.f, 1e-3f);
    Do(200);  // one second without motion, then eased back
    OcekavejVysledek({0.f, 0.f}, J().vysledekJoysticku);
    scenario.reset();

    // The same scene and events on a phone must give nothing, which shows that the device decides.
    Spust("phone", VR::Vypnuto, scena, udalosti);
    Do(40);
    OcekavejVysledek({0.f, 0.f}, J().vysledekJoysticku);
}

}  // namespace
}  // namespace pondhop::test
