// The control scheme: touch or buttons by platform and by the player's input,
// the on-screen control sets, the menu highlights and the gamepad in VR.

#include <string>

#include "input/input_test_base.h"
#include "input/konfiguruj_joysticky.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"
#include "vr/vr_kamera.h"

namespace pondhop::test {
namespace {

using Typ = KonfigurujJoystickyNastaveni::TypOvladani;
using VR = VR_System::VR;

// The run-wide scheme, one menu scene's control sets and a button to highlight.
constexpr const char* kMenu = R"([
  {"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},
  {"name": "Ovladani", "components": [{"type": "KonfigurujJoysticky", "settings": {
     "dotykoveGUI": ["@dotyk"], "tlacitkoveGUI": ["@napoveda"], "schovaneSelectable": ["@tlacitko#Button", null]}}]},
  {"id": "dotyk", "name": "Dotyk"},
  {"id": "napoveda", "name": "Napoveda"},
  {"id": "tlacitko", "name": "Tlacitko", "components": [{"type": "Button", "settings": {
     "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [1, 0, 0, 1]},
     "animationTriggers": {"highlightedTrigger": "Svit"}}}]}
])";

// Checks the run-wide scheme together with what it changes in the scene, so a switch counts as
// done only when the control sets and the button's highlight agree with it.
class ControlSchemeTest : public InputTest {
protected:
    // Dereferences the static instance, so a scene with the scheme must have been started first.
    KonfigurujJoystickyNastaveni& Schema() { return *KonfigurujJoystickyNastaveni::instance; }
    // The search by path skips inactive objects, so a result means the object is shown. A missing
    // object reads the same as a hidden one.
    bool Aktivni(const char* cesta) { return pf::Find(cesta) != nullptr; }
    // Needs the objects of kMenu. Exactly one of the two control sets may be visible, and which
    // one depends on the scheme.
    void OcekavejDotykove(bool dotykove) {
        EXPECT_EQ(Schema().Ovladani(), dotykove ? Typ::Dotykove : Typ::Tlacitkove);
        EXPECT_EQ(Aktivni("/Dotyk"), dotykove);
        EXPECT_EQ(Aktivni("/Napoveda"), !dotykove);
        const pf::Button& tlacitko = Na<pf::Button>("/Tlacitko");
        // The scene gives the button a white normal and a red highlighted colour, so they are
        // equal only after the scheme has overwritten the highlight. Going back to buttons must
        // restore both the red and the "Svit" trigger.
        EXPECT_EQ(tlacitko.colors.highlightedColor == tlacitko.colors.normalColor, dotykove);
        EXPECT_EQ(tlacitko.animationTriggers.highlightedTrigger, dotykove ? "Normal" : "Svit");
    }
};

TEST_F(ControlSchemeTest, OnAPhoneTouchAfterTheGamepadSwitchesToTouchButNotBackWhileEscapeIsHeld) {
    pf::LogCapture log;
    Spust("phone", VR::Vypnuto, kMenu, R"([
        {"frame": 3, "axis": "Horizontal", "value": 1}, {"frame": 5, "axis": "Horizontal", "value": 0},
        {"frame": 8, "touch": 0, "phase": "began", "position": [100, 100]},
        {"frame": 10, "touch": 0, "phase": "ended", "position": [100, 100]},
        {"frame": 12, "key": "escape", "down": true}, {"frame": 14, "axis": "Horizontal", "value": 1},
        {"frame": 20, "key": "escape", "down": false}])");
    // The first input comes at frame 3, so until then a phone has no scheme decided.
    Do(2);
    EXPECT_EQ(Schema().Ovladani(), Typ::Nezjisteno);
    Do(4);
    OcekavejDotykove(false);
    EXPECT_TRUE(log.Contains("KJoyNas: Klavesa detekovana, schovavam touch panel"));
    // The axis went back to 0 at frame 5, so at the touch of frame 8 nothing is pressed that would
    // ask for buttons.
    Do(9);
    OcekavejDotykove(true);
    EXPECT_TRUE(log.Contains("KJoyNas: Touch detekovan, zobrazuji"));
    EXPECT_EQ(log.Count("KJoys: Vypinam highlight"), 2);  // at the scene load (undetected) and now
    // The axis has been at 1 since frame 14, which would switch to buttons if Escape had not been
    // down since frame 12.
    Do(19);
    OcekavejDotykove(true);  // Escape (and with it "Cancel") held: no switch back
    // Escape is released at frame 20 and no new axis event follows. The axis value still held from
    // frame 14 is enough to switch.
    Do(21);
    OcekavejDotykove(false);
    // One for each change to buttons: at the first axis press and after Escape was released.
    EXPECT_EQ(log.Count("KJoys: Zapinam highlight"), 2);
}

// Tests both sides of the limit for both axes. Exactly 0.1 is not yet a press, 0.11 is, and the
// sign does not matter.
TEST_F(ControlSchemeTest, AnAxisCountsAsAPressOnlyBeyondOneTenth) {
    const struct {
        const char* udalost;
        // Expected result when axes are included in the test for a press.
        bool sOsou;
        // Expected result when only buttons are asked about, so it is false for the axis rows.
        bool bezOsy;
    } pripady[] = {
        {R"({"frame": 2, "axis": "Horizontal", "value": 0.1})", false, false},
        {R"({"frame": 2, "axis": "Horizontal", "value": 0.11})", true, false},
        {R"({"frame": 2, "axis": "Vertical", "value": -0.1})", false, false},
        {R"({"frame": 2, "axis": "Vertical", "value": -0.11})", true, false},
        {R"({"frame": 2, "button": "Submit", "down": true})", true, true},
        {R"({"frame": 2, "button": "Cancel", "down": true})", true, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.udalost);
        // The scene has the scheme alone, since the press test needs no control sets.
        Spust("phone", VR::Vypnuto,
              R"([{"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]}])",
              std::string("[") + p.udalost + "]");
        Do(3);
        // An axis at 0.11 passes here and fails in the next check, while Submit and Cancel pass
        // both.
        EXPECT_EQ(Schema().TestStiskuTlacitka(true), p.sOsou);
        EXPECT_EQ(Schema().TestStiskuTlacitka(false), p.bezOsy);
        scenario.reset();
    }
}

// A fixed scheme is decided without any input event, so the rows differ only in the device, the VR
// mode, the mouse and the editor flag.
TEST_F(ControlSchemeTest, DesktopsTvsVrAndMiceFixButtonControlAtEverySceneLoad) {
    const struct {
        const char* popis;
        const char* zarizeni;
        VR vr;
        // Adds a mouse to the preset. False leaves the preset's own value.
        bool mys;
        // In the editor a mouse says nothing about the device: the phone row with both stays
        // undetected, while the same phone outside the editor gets buttons.
        bool editor;
        Typ typ;
    } pripady[] = {
        {"phone", "phone", VR::Vypnuto, false, false, Typ::Nezjisteno},
        {"phone with a mouse", "phone", VR::Vypnuto, true, false, Typ::Tlacitkove},
        {"phone with a mouse in the editor", "phone", VR::Vypnuto, true, true, Typ::Nezjisteno},
        {"phone in a viewer", "phone", VR::GoogleVRTlacitkove, false, false, Typ::Tlacitkove},
        {"desktop", "desktop", VR::Vypnuto, false, false, Typ::Tlacitkove},
        {"tv", "tv", VR::Vypnuto, false, false, Typ::Tlacitkove},
        {"headset", "headset", VR::OculusGo, false, false, Typ::Tlacitkove},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // A copy of the preset, so the changes below stay within this row.
        pf::DeviceProfile zarizeni = *pf::DeviceProfile::ByName(p.zarizeni);
        // Joined with "or", so a preset that already has a mouse keeps it in rows that add none.
        zarizeni.mousePresent = zarizeni.mousePresent || p.mys;
        zarizeni.isEditor = p.editor;
        Spust(zarizeni, p.vr, kMenu);
        Do(2);
        EXPECT_EQ(Schema().Ovladani(), p.typ);
        // Undetected leaves the scene's control sets as they are.
        EXPECT_TRUE(Aktivni("/Napoveda"));
        // The undetected phone therefore shows both sets at once, and the touch set disappears
        // only where buttons were fixed.
        EXPECT_EQ(Aktivni("/Dotyk"), p.typ == Typ::Nezjisteno);
        scenario.reset();
    }
}

// The list of joysticks may hold empty names, so its length alone does not tell whether a
// controller is connected.
TEST_F(ControlSchemeTest, OnlyNamedControllersCountAndEachIsLogged) {
    pf::LogCapture log;
    Spust("phone", VR::Vypnuto,
          R"([{"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]}])",
          R"([{"frame": 2, "joysticks": [""]}, {"frame": 4, "joysticks": ["", "Pad 2"]}])");
    Do(2);
    EXPECT_FALSE(Schema().MamOvladac());  // an unplugged slot
    EXPECT_FALSE(log.Contains("KJoysN: Detekovan ovladac: "));
    // The list now has an empty slot and a named one. The named one must be found although it is
    // not first, and just one line is logged for the two slots.
    Do(4);
    EXPECT_TRUE(Schema().MamOvladac());
    EXPECT_EQ(log.Count("KJoysN: Detekovan ovladac: "), 1);
    EXPECT_TRUE(log.Contains("KJoysN: Detekovan ovladac: Pad 2"));
}

// Two schemes would both react to the same input, so the one that comes second has to give way.
TEST_F(ControlSchemeTest, ASecondSchemeRemovesItselfAndTheFirstStays) {
    pf::LogCapture log;
    Spust("phone", VR::Vypnuto, R"([
        {"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},
        {"name": "Druhy", "components": [{"type": "KonfigurujJoystickyNastaveni"}]}])");
    scenario->Step();
    // The static instance must still point to the component on SYSTEM and not to the later one.
    EXPECT_EQ(&Schema(), pf::Find("/SYSTEM")->GetComponent<KonfigurujJoystickyNastaveni>());
    // Only the component is removed. The object "Druhy" is still found by its path.
    EXPECT_EQ(pf::Find("/Druhy")->GetComponent<KonfigurujJoystickyNastaveni>(), nullptr);
    EXPECT_TRUE(log.Contains("KJoyNas: dalsi instance na \"Druhy\" odstranena, plati prvni"));
}

// The scene has no KonfigurujJoysticky, so there are no control sets to show. A touch that would
// otherwise choose touch control leaves the scheme undetected.
TEST_F(ControlSchemeTest, TouchDetectionNeedsTheScenesControlSets) {
    Spust("phone", VR::Vypnuto,
          R"([{"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]}])",
          R"([{"frame": 2, "touch": 0, "phase": "began", "position": [10, 10]}])");
    Do(4);
    EXPECT_EQ(Schema().Ovladani(), Typ::Nezjisteno);
}

// A headset with the hand-controller adapter, the gaze cursor and a panel
// whose default button the gamepad selects.
constexpr const char* kHeadset = R"([
  {"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "VR Kamera", "components": [{"type": "VR_Kamera", "settings": {"reticle": {"canvas": "@kurzor#Canvas"}}},
                                       {"type": "VR_Kontroler"}],
   "children": [{"id": "kurzor", "name": "Kurzor", "components": [{"type": "Canvas"}]}]},
  {"name": "Ui", "components": [{"type": "PanelManager", "settings": {"prvniPanel": "@panel",
     "panely": [{"panel": "@panel", "GUIVyber": {"vyber": "@hrat#Button"}}]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "panel", "name": "Menu Panel", "children": [{"id": "hrat", "name": "Hrat", "components": [{"type": "Button"}]}]}]}
])";

// Three moments matter: the gamepad press at frame 3, a finger on the touchpad at frame 6 and its
// release at frame 7.
TEST_F(ControlSchemeTest, AGamepadButtonInAHeadsetSelectsTheDefaultButtonAndTheTouchpadBringsTheCursorBack) {
    for (const char* tlacitko : {"a", "b", "x", "y", "leftshoulder", "rightshoulder"}) {
        SCOPED_TRACE(tlacitko);
        // Made anew for each button, so a line logged for an earlier button cannot satisfy the
        // checks of this one.
        pf::LogCapture log;
        Spust(
            "headset", VR::OculusGo, kHeadset,
            std::string(R"([{"frame": 3, "gamepadButton": ")") + tlacitko +
                R"(", "press": true}, {"frame": 6, "controllerTouch": [0, 0]}, {"frame": 7, "controllerTouch": null}])");
        Do(2);
        EXPECT_FALSE(Schema().PouzivamGamepadVR());
        // Frame 3 is the frame of the press itself, so the flag, the hidden cursor and the
        // selected button must all be in place without a frame's delay.
        Do(3);
        EXPECT_TRUE(Schema().PouzivamGamepadVR());
        EXPECT_TRUE(log.Contains("KJoyNas: Pouzivam gamepad"));
        EXPECT_FALSE(VR_Kamera::instance->KurzorZobrazen());
        EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(),
                  pf::Find("/Canvas/Menu Panel/Hrat"));
        // Resting a finger on the touchpad is enough, no click is needed. The selection is cleared
        // as the gaze cursor returns, so the two ways of choosing are not active together.
        Do(6);
        EXPECT_FALSE(Schema().PouzivamGamepadVR());
        EXPECT_TRUE(log.Contains("KJoyNas: Nepouzivam gamepad"));
        EXPECT_TRUE(VR_Kamera::instance->KurzorZobrazen());
        EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
        scenario.reset();
    }
}

// Covers the buttons of the hand controller, where the test above covers its touchpad. The scene
// needs VR_Kontroler, which reports them.
TEST_F(ControlSchemeTest, AnyHandControllerButtonEndsGamepadUse) {
    for (const char* tlacitko : {"Trigger", "Back", "A", "Thumbstick"}) {
        SCOPED_TRACE(tlacitko);
        Spust("headset", VR::OculusGo, kHeadset,
              std::string(
                  R"([{"frame": 3, "gamepadButton": "a", "press": true}, {"frame": 6, "controller": ")") +
                  tlacitko + R"(", "press": true}])");
        // Frame 5 lies between the gamepad press at 3 and the controller press at 6, so it proves
        // that gamepad use had begun before it is ended.
        Do(5);
        EXPECT_TRUE(Schema().PouzivamGamepadVR());
        Do(8);
        EXPECT_FALSE(Schema().PouzivamGamepadVR());
        scenario.reset();
    }
}

// All rows run on the headset profile, so the VR mode and the button alone decide. Button "a"
// counts in the Pico row but not in the phone viewer row, and "start" does not count even on
// Oculus Go.
TEST_F(ControlSchemeTest, TheGamepadWatcherRunsOnlyInHeadsetModesAndOtherButtonsDoNotCount) {
    const struct {
        const char* popis;
        VR vr;
        const char* tlacitko;
        bool gamepad;
    } pripady[] = {
        {"Oculus Go, start", VR::OculusGo, "start", false},
        {"Pico, a", VR::PicoVR, "a", true},
        {"Quest, b", VR::OculusQuest, "b", true},
        {"phone viewer, a", VR::GoogleVRTlacitkove, "a", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Spust("headset", p.vr,
              R"([{"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]}])",
              std::string(R"([{"frame": 3, "gamepadButton": ")") + p.tlacitko + R"(", "press": true}])");
        Do(4);
        EXPECT_EQ(Schema().PouzivamGamepadVR(), p.gamepad);
        scenario.reset();
    }
}

// The scene has no VR_Kontroler, so a screen touch is what remains to end gamepad use.
TEST_F(ControlSchemeTest, WithoutTheControllerAdapterAScreenTouchEndsGamepadUse) {
    Spust("headset", VR::OculusGo,
          R"([{"name": "SYSTEM", "components": [{"type": "KonfigurujJoystickyNastaveni"}]}])",
          R"([{"frame": 3, "gamepadButton": "a", "press": true}, {"frame": 6, "controllerTouch": [0, 0]},
              {"frame": 8, "touch": 0, "phase": "began", "position": [5, 5]}])");
    // One frame after the touchpad contact of frame 6, which had no effect here. The screen touch
    // of frame 8 does end it.
    Do(7);
    EXPECT_TRUE(Schema().PouzivamGamepadVR());  // the touchpad is the adapter's to report
    Do(9);
    EXPECT_FALSE(Schema().PouzivamGamepadVR());
}

}  // namespace
}  // namespace pondhop::test
