// The per-scene quality manager, quality objects and materials, and the
// quality settings panel.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_widgets.h"
#include "settings/kvalita_objekt.h"
#include "settings/kvalita_ovladani.h"
#include "settings_test_base.h"

namespace pondhop::test {
namespace {

// Levels are numbered from 0, and the tests read results from shared state: stored preferences,
// screen settings, the log and the static extreme flag. A test that depends on the graphics API
// picks the device before it loads its scene.
class KvalitaManagerTest : public SettingsTest {
protected:
    // Takes a named device preset and replaces just its API string, so one phone can stand for ES
    // 3.2 in one test and ES 2.0 in another. The preset name has to exist, as the lookup result is
    // dereferenced directly.
    void Api(const std::string& preset, const std::string& api) {
        pf::DeviceProfile d = *pf::DeviceProfile::ByName(preset);
        d.graphicsApi = api;
        pf::SetDevice(d);
    }
    // A quality system of three levels, effect objects E0…E3 (ImageEffect,
    // disabled), a manager whose levels are `stupne` (a JSON array), then `dalsi`.
    Scenario& Scena(const std::string& stupne, const std::string& dalsi = "") {
        // The JSON is glued from pieces: stupne must be a complete array, and dalsi lands after
        // the last object inside the outer array, so it has to begin with a comma. The effects
        // start disabled, so an enabled one was switched on by the manager. The scene's fog starts
        // on, which makes a level that turns it off visible.
        return Spust(R"([{"name": "DialogManager", "components": [{"type": "DialogManager"}]},
          {"name": "SYSTEM", "components": [{"type": "KvalitaSystem", "settings": {"defaultniGrafika": [{}, {}, {}]}}]},
          {"name": "E0", "components": [{"type": "ImageEffect", "enabled": false, "settings": {"effect": "Bloom"}}]},
          {"name": "E1", "components": [{"type": "ImageEffect", "enabled": false, "settings": {"effect": "Bloom"}}]},
          {"name": "E2", "components": [{"type": "ImageEffect", "enabled": false, "settings": {"effect": "Bloom"}}]},
          {"name": "E3", "components": [{"type": "ImageEffect", "enabled": false, "settings": {"effect": "Bloom"}}]},
          {"name": "Render", "components": [{"type": "SceneRenderSettings", "settings": {"fog": true}}]},
          {"id": "km", "name": "Kvalita", "components": [{"type": "KvalitaManager", "settings": {"stupne": )" +
                     stupne + "}}]}" + dalsi + "]");
    }
    // A child by path below a root object, active or not.
    static pf::GameObject& Dite(const std::string& koren, const std::string& cesta) {
        // The root is given with its leading slash and the path below it without one, as in
        // Dite("/Strom", "Detail").
        pf::Transform* t = pf::Find(koren)->GetTransform().Find(cesta);
        EXPECT_NE(t, nullptr) << koren << "/" << cesta;
        return t->GetGameObject();
    }
    // Takes the bare name and adds the slash, so "E0" reads the component at "/E0". It checks the
    // enabled flag of the effect component, not whether its object is active.
    static bool Zapnuty(const std::string& jmeno) { return Na<pf::ImageEffect>("/" + jmeno).Enabled(); }
    // Needs a loaded scene that contains a KvalitaManager, because the instance is dereferenced at
    // once.
    static KvalitaManager& Manager() { return *KvalitaManager::instance.Get(); }
};

// Level 0: basic E0; level 1: ES 2 E1, basic E0; level 2: Desktop E2 + null, ES 3 E3, basic E0.
const char* const kStupne = R"([
  {"popis": "Nizka", "presetStupen": 0, "antialiasingOverride": "x0", "fogDeaktivni": true,
   "efekty": [{"typGrafiky": "Zakladni", "aktivniEfekty": ["/E0#ImageEffect"]}]},
  {"popis": "Stredni", "presetStupen": 3, "antialiasingOverride": "x2",
   "efekty": [{"typGrafiky": "OpenGLES2", "aktivniEfekty": ["/E1#ImageEffect"]},
              {"typGrafiky": "Zakladni", "aktivniEfekty": ["/E0#ImageEffect"]}]},
  {"popis": "Vysoka", "presetStupen": 5, "antialiasingOverride": "x8",
   "efekty": [{"typGrafiky": "Desktop", "aktivniEfekty": ["/E2#ImageEffect", null]},
              {"typGrafiky": "OpenGLES3", "aktivniEfekty": ["/E3#ImageEffect"]},
              {"typGrafiky": "Zakladni", "aktivniEfekty": ["/E0#ImageEffect"]}]}])";

// Follows one scene from level 0 to level 1. The two levels differ in fog, anti-aliasing and
// effect groups, so each setting has to be applied anew, and the fog has to be put back rather
// than left off.
TEST_F(KvalitaManagerTest, ALevelSetsPresetAntiAliasingFogAndItsBasicGroup) {
    Api("phone", "OpenGL ES 3.2");
    Scenario& s = Scena(kStupne);
    pf::LogCapture log;
    // The log capture is already open and the scene already loaded, so the count below covers Init
    // and the first frame together. Applying the level in both places would give 2.
    KvalitaSystem::instance.Get()->Init();
    s.Step();
    EXPECT_EQ(log.Count("KvalitaManager: Stupen [Nizka]"), 1) << "applied once in the scene";
    EXPECT_FALSE(pf::RenderSettings::Current().fog);
    EXPECT_EQ(pf::Screen::AntiAliasing(), 0);
    EXPECT_TRUE(log.Contains("KVALITA: AA 0"));

    // Clearing here makes the later log checks speak for the change to level 1 alone.
    log.Clear();
    Manager().NastavGrafiku(1);
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 1);
    // The screen gets the entry's presetStupen, not the level's own number: level 1 carries preset
    // 3.
    EXPECT_EQ(pf::Screen::QualityLevel(), 3);
    EXPECT_EQ(pf::Screen::AntiAliasing(), 2);
    EXPECT_TRUE(pf::RenderSettings::Current().fog) << "the scene's own fog comes back";
    // Level 1 lists an OpenGLES2 group first, but the device reports ES 3.2, so that group is
    // refused. No special group is left, and the Zakladni group with E0 is the fall-back.
    EXPECT_TRUE(log.Contains("KvalitaManager: Pouzivam zakladni efekty"))
        << "ES 3 does not take an ES 2 group";
    EXPECT_TRUE(Zapnuty("E0"));
    EXPECT_FALSE(Zapnuty("E1"));
}

// Level 2 has a Desktop, an OpenGLES3 and a basic group. With the extreme option on, both of the
// first two pass on this phone, which shows that the choice does not end at the first match.
TEST_F(KvalitaManagerTest, EveryPassingGroupIsEnabledAndAnEmptyEntryIsLogged) {
    Api("phone", "OpenGL ES 3.2");
    Scena(kStupne);
    // The flag is set before the level is applied, because it decides whether the Desktop group
    // passes.
    KvalitaManager::extreme = true;
    pf::LogCapture log;
    Manager().NastavGrafiku(2);
    EXPECT_TRUE(log.Contains("KvalitaManager: Pouzivam efekty Desktop")) << "the extreme option on a phone";
    EXPECT_TRUE(log.Contains("KvalitaManager: Pouzivam efekty OpenGLES3 [OpenGL ES 3.2]"));
    // The Desktop list ends with a null after E2. The entry is reported and the work goes on: E3
    // in the next group is still enabled below.
    EXPECT_TRUE(log.Contains("<color=red>KM: Efekt je null!</color>"));
    EXPECT_TRUE(log.Contains("KvalitaManager: Zapinam ImageEffect"));
    EXPECT_TRUE(Zapnuty("E2"));
    EXPECT_TRUE(Zapnuty("E3"));
    EXPECT_FALSE(Zapnuty("E0")) << "the basic group only when no other was used";

    // Going down to level 0 must also switch off what level 2 enabled. Level 0 names E0 alone, so
    // the manager has to turn off effects that the new level does not mention.
    KvalitaManager::extreme = false;
    Manager().NastavGrafiku(0);
    EXPECT_FALSE(Zapnuty("E2"));
    EXPECT_FALSE(Zapnuty("E3"));
    EXPECT_TRUE(Zapnuty("E0"));
}

// There are five quality levels but two manager entries, so level 4 is outside the entry list and
// has to be brought back to index 1, entry B. Manual anti-aliasing is on in the system, which
// takes precedence over the entries' x8.
TEST_F(KvalitaManagerTest, ManualAntiAliasingIsLeftAloneAndTheEntryStaysInRange) {
    Api("phone", "OpenGL ES 2.0");
    Spust(R"([{"name": "SYSTEM", "components": [{"type": "KvalitaSystem", "settings": {
        "defaultniGrafika": [{}, {}, {}, {}, {}], "antialiasing": {"aktivni": true}}}]},
      {"name": "Kvalita", "components": [{"type": "KvalitaManager", "settings": {"stupne": [
        {"popis": "A", "antialiasingOverride": "x8"}, {"popis": "B", "antialiasingOverride": "x8"}]}}]}])");
    // Set after loading and right before the level change, to a value other than the x8 of both
    // entries. If the manager applied its override, the samples would go from 2 to 8.
    pf::Screen::SetAntiAliasing(2);
    pf::LogCapture log;
    Manager().NastavGrafiku(4);
    EXPECT_TRUE(log.Contains("KvalitaManager: Stupen [B]")) << "level 4 uses the last entry";
    EXPECT_EQ(pf::Screen::AntiAliasing(), 2);
    EXPECT_FALSE(log.Contains("KVALITA: AA"));
}

// Walks the levels 0, 1, 2, 2, 1, 0, 1 with the up and down buttons and checks objects and
// materials on the way. The order matters, since each check builds on the level reached before it.
TEST_F(KvalitaManagerTest, ObjectsShowFromTheirLevelAndMaterialsSwap) {
    Api("phone", "OpenGL ES 3.2");
    // The two material files are written before the scene is loaded, because the scene refers to
    // them by asset path.
    content.Write("assets/materials/levna.json", R"({"color": "#FF0000"})");
    content.Write("assets/materials/drahy.json", R"({"color": "#00FF00"})");
    // Strom swaps Detail for Jednoduchy below level 1. Skryvac may hide its target below level 2
    // but may not show it. PouzeDesktop is limited by platform. Voda takes the new material while
    // the level is lower than 1, that is at level 0.
    Scena(kStupne, R"(,
      {"name": "Strom", "components": [{"type": "KvalitaObjekt", "settings": {"minimalniStupenGrafiky": 1,
        "objekt": "/Strom/Detail", "objektInvertni": "/Strom/Jednoduchy"}}],
       "children": [{"name": "Detail"}, {"name": "Jednoduchy"}]},
      {"name": "Skryvac", "components": [{"type": "KvalitaObjekt", "settings": {"minimalniStupenGrafiky": 2,
        "umozniZobrazeni": false, "objekt": "/Skryvac/Cil"}}], "children": [{"name": "Cil", "active": false}]},
      {"name": "PouzeDesktop", "components": [{"type": "KvalitaObjekt", "settings": {"omezeni": "Desktop",
        "objekt": "/PouzeDesktop/Cil"}}], "children": [{"name": "Cil"}]},
      {"name": "Voda", "mesh": {"primitive": "box"}, "components": [
        {"type": "MaterialSlots", "settings": {"materials": ["asset:assets/materials/drahy.json"]}},
        {"type": "KvalitaMaterial", "settings": {"typPorovnani": "nizsi", "stupenGrafiky": 1,
          "novyMaterial": "asset:assets/materials/levna.json"}}]},
      {"name": "Ovladani", "components": [{"type": "KvalitaOvladani", "settings": {"tlacitkoveNastaveni": true}}]})");
    auto& ovladani = Na<KvalitaOvladani>("/Ovladani");
    auto& voda = Na<pf::MaterialSlots>("/Voda");
    // Level 0 calls for the swapped material, so the original is remembered before the first
    // frame. Every later comparison of the slot relies on this pointer being the original one.
    const pf::MaterialPtr puvodni = voda.Get(0);
    scenario->Step();
    // The scene starts at level 0, below the minimum of 1, so the inverse object stands in for the
    // detailed one.
    EXPECT_FALSE(Dite("/Strom", "Detail").ActiveSelf());
    EXPECT_TRUE(Dite("/Strom", "Jednoduchy").ActiveSelf());
    EXPECT_FALSE(Dite("/PouzeDesktop", "Cil").ActiveSelf()) << "a phone without the extreme option";

    // The button moves one level up, from 0 to 1, and the objects follow within the call; no frame
    // is stepped before the checks.
    ovladani.ProvedTlacitkoNahoru();
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 1);
    EXPECT_TRUE(Dite("/Strom", "Detail").ActiveSelf());
    EXPECT_FALSE(Dite("/Strom", "Jednoduchy").ActiveSelf());
    EXPECT_EQ(voda.Get(0), puvodni);

    ovladani.ProvedTlacitkoNahoru();
    EXPECT_FALSE(Dite("/Skryvac", "Cil").ActiveSelf()) << "umozniZobrazeni off never shows";
    // The target is switched on by hand, so that the next pass at level 2 can tell "left alone"
    // from "hidden". An inactive object would look the same in both cases.
    Dite("/Skryvac", "Cil").SetActive(true);
    pf::LogCapture log;
    // Three levels make 2 the top, so this press cannot raise the level, yet it still runs the
    // whole application of level 2.
    ovladani.ProvedTlacitkoNahoru();
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 2) << "up at the top keeps the level";
    EXPECT_TRUE(log.Contains("KvalitaManager: Stupen [Vysoka]")) << "and applies it again";
    EXPECT_TRUE(Dite("/Skryvac", "Cil").ActiveSelf()) << "left as it is at its level";

    // Two presses go from 2 over 1 to 0. Level 0 is below the minimum 2 of Skryvac and below the
    // limit 1 of Voda, so both react.
    ovladani.ProvedTlacitkoDolu();
    ovladani.ProvedTlacitkoDolu();
    EXPECT_FALSE(Dite("/Skryvac", "Cil").ActiveSelf()) << "hidden below its level";
    EXPECT_NE(voda.Get(0), puvodni) << "level 0 is below 1: the new material";
    // Level 1 is not lower than the limit 1, so the slot gets back the very pointer saved at the
    // start, not an equal copy.
    ovladani.ProvedTlacitkoNahoru();
    EXPECT_EQ(voda.Get(0), puvodni) << "restored";
}

// The toggle and the slider are wired to the panel's methods through onValueChanged, so setting a
// value in code takes the same path as a user's change. The panel object holds both controls and
// is itself the thing that hides, for one second.
TEST_F(KvalitaManagerTest, TheExtremeToggleNeedsADesktopGroupAndHidingRestoresThePanel) {
    Api("phone", "OpenGL ES 3.2");
    Scena(kStupne, R"(,
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Extreme", "components": [{"type": "RectTransform"}, {"type": "Toggle", "settings": {"isOn": false,
            "onValueChanged": [{"target": "/Ovladani#KvalitaOvladani", "method": "ProvedExtreme"}]}}]},
          {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider", "settings": {
            "onValueChanged": [{"target": "/Ovladani#KvalitaOvladani", "method": "ProvedSlider"}]}}]},
          {"name": "AA", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
          {"name": "AA Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]},
      {"name": "Ovladani", "components": [{"type": "KvalitaOvladani", "settings": {
        "sliderNastaveni": true, "kvalitaSlider": "/Canvas/Panel/Slider#Slider", "extreme": "/Canvas/Panel/Extreme#Toggle",
        "manualniAntialiasing": {"slider": "/Canvas/Panel/AA#Slider", "hodnota": "/Canvas/Panel/AA Text#Text"},
        "schovej": {"aktivni": true, "cas": 1, "UI": ["/Canvas/Panel"]}}}]})");
    scenario->Step();
    auto& extreme = Na<pf::Toggle>("/Canvas/Panel/Extreme");
    auto& slider = Na<pf::Slider>("/Canvas/Panel/Slider");
    // The slider runs to the highest level index, which is 2 for three levels, not to their count.
    EXPECT_FLOAT_EQ(slider.MaxValue(), 2.f);
    EXPECT_FALSE(extreme.interactable) << "level 0 has no Desktop group";

    // The slider calls ProvedSlider, which stores level 2. That level has a Desktop group, so the
    // extreme toggle becomes usable, and the change starts the hiding time.
    slider.SetValue(2.f);
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 2);
    EXPECT_TRUE(extreme.interactable);
    EXPECT_FALSE(Dite("/Canvas", "Panel").ActiveSelf()) << "the panel hides after a change";
    scenario->StepSeconds(0.5);
    // The hidden toggle is still driven by code.
    pf::LogCapture log;
    // Half of the one-second hiding time has passed when this second change comes, so the time has
    // to start over from here.
    extreme.SetIsOn(true);
    EXPECT_EQ(pf::Prefs().GetInt("grafikaExtreme"), 1);
    EXPECT_TRUE(KvalitaManager::extreme);
    EXPECT_TRUE(log.Contains("DialogManager: " + GUILokalizaceManager::LokalizaceExtreme()));
    EXPECT_TRUE(log.Contains("KvalitaManager: Pouzivam efekty Desktop"));
    // Now 1.3 s after the first change but 0.8 s after the second, so a timer that was not
    // restarted would already show the panel. Another 0.4 s makes 1.2 s, past the limit.
    scenario->StepSeconds(0.8);
    EXPECT_FALSE(Dite("/Canvas", "Panel").ActiveSelf()) << "a new change restarts the hiding";
    scenario->StepSeconds(0.4);
    EXPECT_TRUE(Dite("/Canvas", "Panel").ActiveSelf());

    // The level is changed through the manager, not the slider, so the panel has to learn of it
    // and move its own slider to 1.
    Manager().NastavGrafiku(1);
    EXPECT_FLOAT_EQ(slider.Value(), 1.f) << "a forced level refreshes the panel";
    // Level 0 holds just a basic group. The option must therefore go off in the toggle and in the
    // stored preference, and the toggle must be locked again.
    slider.SetValue(0.f);
    EXPECT_FALSE(extreme.IsOn()) << "a level without a Desktop group switches the option off";
    EXPECT_FALSE(extreme.interactable);
    EXPECT_EQ(pf::Prefs().GetInt("grafikaExtreme"), 0);
}

// The toggle has two states for three levels, so it cannot show them all: turning it on asks for
// level 2, while the displayed state is worked out from whether the level is 1.
TEST_F(KvalitaManagerTest, TheTwoStateToggleGoesToTheTopOrToZeroAndShowsOnAtLevelOne) {
    Api("phone", "OpenGL ES 3.2");
    Scena(kStupne, R"(,
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Kvalita", "components": [{"type": "RectTransform"}, {"type": "Toggle", "settings": {"isOn": false,
          "onValueChanged": [{"target": "/Ovladani#KvalitaOvladani", "method": "ProvedToggle"}]}}]}]},
      {"name": "Ovladani", "components": [{"type": "KvalitaOvladani", "settings": {
        "toggleNastaveni": true, "kvalitaToggle": "/Canvas/Kvalita#Toggle"}}]})");
    scenario->Step();
    auto& toggle = Na<pf::Toggle>("/Canvas/Kvalita");
    toggle.SetIsOn(true);
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 2) << "on: the highest level";
    // The refresh moves the toggle from on to off without running ProvedToggle. If it did run, off
    // would mean level 0 and the stored 2 checked above would be lost.
    EXPECT_FALSE(toggle.IsOn()) << "the refresh shows on only at level 1";
    Manager().NastavGrafiku(1);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 1) << "refreshing the toggle applies nothing";
    // The toggle is on at this point, so this is a real change that reaches ProvedToggle and
    // stores level 0.
    toggle.SetIsOn(false);
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 0);
}

// The scene has no KvalitaManager: the slider's handler in KvalitaOvladani is enough to store the
// step and apply it. The slider holds steps 0 to 3, not sample counts.
TEST_F(KvalitaManagerTest, TheManualAntiAliasingSliderStoresAppliesAndShowsSamples) {
    Spust(R"([{"name": "SYSTEM", "components": [{"type": "KvalitaSystem", "settings": {
        "defaultniGrafika": [{}], "antialiasing": {"aktivni": true}}}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "AA", "components": [{"type": "RectTransform"}, {"type": "Slider", "settings": {"maxValue": 3,
          "wholeNumbers": true, "onValueChanged": [{"target": "/Ovladani#KvalitaOvladani",
          "method": "ProvedSliderManualniAntialiasing"}]}}]},
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Ovladani", "components": [{"type": "KvalitaOvladani", "settings": {
        "manualniAntialiasing": {"slider": "/Canvas/AA#Slider", "hodnota": "/Canvas/Text#Text"}}}]}])");
    scenario->Step();
    auto& slider = Na<pf::Slider>("/Canvas/AA");
    auto& text = Na<pf::Text>("/Canvas/Text");
    EXPECT_FLOAT_EQ(slider.Value(), 0.f) << "the stored default of a fresh install";
    // Step 0 means no anti-aliasing and is shown as an empty label, not as "0x".
    EXPECT_EQ(text.text, "");
    // Step 2 is stored as it is, while the screen and the label get the samples it stands for: 0,
    // 1, 2, 3 map to 0, 2, 4, 8.
    slider.SetValue(2.f);
    EXPECT_EQ(pf::Prefs().GetInt("grafika_manualniAA"), 2);
    EXPECT_EQ(pf::Screen::AntiAliasing(), 4);
    EXPECT_EQ(text.text, "4x");
    slider.SetValue(3.f);
    EXPECT_EQ(text.text, "8x");
}

}  // namespace
}  // namespace pondhop::test
