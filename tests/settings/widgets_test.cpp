// Preference widgets: first-run defaults (TV override), refreshing without
// writing back, storing with the log line, synchronised toggles, scripted
// store writes, the master volume and the placeholder key check.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_widgets.h"
#include "settings/audio_listener_nastaveni.h"
#include "settings/gui_slider_nastaveni.h"
#include "settings/gui_toggle_nastaveni.h"
#include "settings/nastav_uloziste.h"
#include "settings_test_base.h"

namespace pondhop::test {
namespace {

// Holds the slider scene that two tests share; the others write their own objects.
class WidgetyTest : public SettingsTest {
protected:
    // Boots a slider for globalniZvukHlasitost with its percent text and the audio listener. The
    // slider's event calls Proved on AudioListenerNastaveni, which in turn refers to the
    // GUISliderNastaveni. The TV override of 0.5 is active in the scene and takes effect only on
    // that device. Callers step a frame before they check the values.
    Scenario& Slider() {
        return Spust(
            R"([{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider", "settings": {
            "onValueChanged": [{"target": "/Posluchac#AudioListenerNastaveni", "method": "Proved"}]}},
            {"type": "GUISliderNastaveni", "settings": {"klic": "globalniZvukHlasitost", "slider": "/Canvas/Slider#Slider",
              "text": "/Canvas/Text#Text", "defaultniHodnotaOverride": {"TV": {"aktivni": true, "hodnota": 0.5}}}}]},
          {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
          {"name": "Posluchac", "components": [{"type": "AudioListener"}, {"type": "AudioListenerNastaveni",
            "settings": {"GUISliderNastaveni": "/Canvas/Slider#GUISliderNastaveni"}}]}])");
    }
};

TEST_F(WidgetyTest, AFirstLaunchOnATvTakesTheTvDefaultAndLaterLaunchesKeepTheValue) {
    // Must come before Slider(), because the device decides which default the first launch stores.
    pf::SetDevice(*pf::DeviceProfile::ByName("tv"));
    pf::LogCapture log;
    Slider().Step();
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("globalniZvukHlasitost"), 0.5f);
    // This extra key records that the default was given, so that a later launch leaves the user's
    // value alone.
    EXPECT_EQ(pf::Prefs().GetInt("globalniZvukHlasitost_defaultniNastaven"), 1);
    EXPECT_EQ(Na<pf::Text>("/Canvas/Text").text, "50%");
    EXPECT_FLOAT_EQ(pf::AudioListener::Volume(), 0.5f);
    EXPECT_TRUE(log.Contains("GUISlider: Prvni spusteni, nastavuji defaultni hodnotu"));
    EXPECT_FALSE(log.Contains("GUISlider ukladam")) << "setting the slider from the store writes nothing";

    // NovyBeh keeps the preferences, so the second Slider() acts as a later launch with this value
    // stored. As a percentage it is 69.99999, which shows as 69 when cut off and would show as 70
    // when rounded.
    pf::Prefs().SetFloat("globalniZvukHlasitost", 0.6999999f);
    NovyBeh();
    // Drops the first-run line of the first launch, which would otherwise make the next check
    // fail.
    log.Clear();
    Slider().Step();
    EXPECT_FALSE(log.Contains("GUISlider: Prvni spusteni"));
    EXPECT_EQ(Na<pf::Text>("/Canvas/Text").text, "69%") << "truncated, not rounded";
}

TEST_F(WidgetyTest, MovingTheSliderStoresTheMasterVolumeWithItsLine) {
    // SetUp chose the headset, so the TV override does not apply and the default is 1.
    Slider().Step();
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("globalniZvukHlasitost"), 1.f) << "the plain default off a TV";
    // Starts after the first frame, so the log holds only what the move causes.
    pf::LogCapture log;
    // No frame is stepped after this call: the event itself has to store the value, set the volume
    // and refresh the text before it returns.
    Na<pf::Slider>("/Canvas/Slider").SetValue(0.25f);
    EXPECT_TRUE(log.Contains("GUISlider ukladam: globalniZvukHlasitost | 0.25"));
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("globalniZvukHlasitost"), 0.25f);
    EXPECT_FLOAT_EQ(pf::AudioListener::Volume(), 0.25f);
    EXPECT_EQ(Na<pf::Text>("/Canvas/Text").text, "25%");
}

TEST_F(WidgetyTest, SynchronisedTogglesSettleAndOnlyRealChangesStore) {
    // Two toggles share one key and each names the other in synchronizace. Each one's event calls
    // its own Proved. Only A has a deaktivniCheckmark image, which is shown while the toggle is
    // off.
    Scenario& s = Spust(
        R"([{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Toggle", "settings": {
        "onValueChanged": [{"target": "/Canvas/A#GUIToggleNastaveni", "method": "Proved"}]}},
        {"type": "GUIToggleNastaveni", "settings": {"klic": "VRPlynulyPohyb", "toggle": "/Canvas/A#Toggle",
          "deaktivniCheckmark": "/Canvas/A/Vypnuto#Image", "synchronizace": ["/Canvas/B#GUIToggleNastaveni"]}}],
       "children": [{"name": "Vypnuto", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Toggle", "settings": {
        "onValueChanged": [{"target": "/Canvas/B#GUIToggleNastaveni", "method": "Proved"}]}},
        {"type": "GUIToggleNastaveni", "settings": {"klic": "VRPlynulyPohyb", "toggle": "/Canvas/B#Toggle",
          "synchronizace": ["/Canvas/A#GUIToggleNastaveni"]}}]}]}])");
    s.Step();
    // The fallback -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(pf::Prefs().GetInt("VRPlynulyPohyb", -1), 0) << "the first-run default";
    EXPECT_FALSE(Na<pf::Toggle>("/Canvas/A").IsOn());
    EXPECT_TRUE(Na<pf::Image>("/Canvas/A/Vypnuto").Enabled());

    pf::LogCapture log;
    Na<pf::Toggle>("/Canvas/A").SetIsOn(true);
    // B changes along with A and refers back to it, yet the change may be logged only once: the
    // follower must not store again or start a loop between the two.
    EXPECT_EQ(log.Count("GUI: Zapinam toggle: VRPlynulyPohyb"), 1);
    EXPECT_EQ(pf::Prefs().GetInt("VRPlynulyPohyb"), 1);
    EXPECT_TRUE(Na<pf::Toggle>("/Canvas/B").IsOn()) << "the other toggle follows";
    EXPECT_FALSE(Na<pf::Image>("/Canvas/A/Vypnuto").Enabled());

    // NastavStav is the way to change a toggle without a user's click. Called on B, it has to
    // reach A as well and leave the store alone.
    Na<GUIToggleNastaveni>("/Canvas/B").NastavStav(false);
    EXPECT_FALSE(Na<GUIToggleNastaveni>("/Canvas/A").VratToggleNastaveni());
    EXPECT_FALSE(Na<pf::Toggle>("/Canvas/B").IsOn());
    EXPECT_FALSE(log.Contains("GUI: Vypinam toggle")) << "refreshing stores nothing";
}

TEST_F(WidgetyTest, ScriptedWritesRunInOrderInBothStores) {
    // Both keys exist before the boot, so the two delete entries have something to remove.
    pf::Prefs().SetInt("stary", 5);
    pf::SecurePrefs().SetInt("tajny", 5);
    pf::LogCapture log;
    // With PriVytvoreni the writes run at creation, so they are complete when Spust returns and no
    // frame is needed. The key `stary` goes from 5 to 7 and is then deleted, which shows that the
    // entries run in the order of the list.
    Spust(R"([{"name": "Uloziste", "components": [{"type": "NastavUloziste", "settings": {
      "autoProvadeni": "PriVytvoreni", "ukladaneHodnoty": [
        {"klic": "jmeno", "typ": "String", "stringHodnota": "Zabka"},
        {"klic": "rychlost", "typ": "Float", "floatHodnota": 1.5},
        {"klic": "stary", "typ": "Int", "intHodnota": 7},
        {"klic": "stary", "typ": "Delete"},
        {"klic": "body", "typ": "EncryptedInt", "intHodnota": 42},
        {"klic": "podil", "typ": "EncryptedFloat", "floatHodnota": 0.5},
        {"klic": "kod", "typ": "EncryptedString", "stringHodnota": "x"},
        {"klic": "tajny", "typ": "EncryptedDelete"}]}}]}])");
    EXPECT_EQ(pf::Prefs().GetString("jmeno"), "Zabka");
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("rychlost"), 1.5f);
    EXPECT_FALSE(pf::Prefs().HasKey("stary")) << "the delete after the write wins";
    EXPECT_EQ(pf::SecurePrefs().GetInt("body"), 42);
    // An encrypted entry goes to the secure store alone, and the same key must not appear in the
    // plain one.
    EXPECT_FALSE(pf::Prefs().HasKey("body"));
    EXPECT_FLOAT_EQ(pf::SecurePrefs().GetFloat("podil"), 0.5f);
    EXPECT_EQ(pf::SecurePrefs().GetString("kod"), "x");
    EXPECT_FALSE(pf::SecurePrefs().HasKey("tajny"));
    // One line for each of the eight entries.
    ASSERT_EQ(log.Count("NastavUloziste"), 8);
    EXPECT_TRUE(log.Contains("NastavUloziste: ukladam stary = 7"));
    EXPECT_TRUE(log.Contains("NastavUloziste: mazu stary"));
}

TEST_F(WidgetyTest, AWidgetLeftOnThePlaceholderKeyFailsTheLoad) {
    // Each fragment brings its own trailing comma, because it is inserted directly before
    // nastavDefault.
    for (const std::string klic : {R"("klic": "klic",)", R"("klic": "",)", ""}) {
        // Written out here because Spust expects the boot to succeed and would report the wanted
        // error as a failure.
        content.WriteProject({"Init", "Test"});
        content.WriteScene("Init", "[]");
        content.WriteScene(
            "Test", R"([{"name": "T", "components": [{"type": "GUIToggleNastaveni", "settings": {)" + klic +
                        R"( "nastavDefault": false}}]}])");
        // Local to the round, so it is gone before the next round rewrites the scene files.
        Scenario s(content.Dir());
        pf::LogCapture log;
        EXPECT_FALSE(s.Boot("Test")) << klic;
        // The message has to lead to the spot in the scene: the object, then the component, then
        // the field.
        EXPECT_TRUE(log.Contains("object \"T\" › GUIToggleNastaveni › klic: ")) << klic;
    }
}

}  // namespace
}  // namespace pondhop::test
