// The music player, the scene trigger and the volume control: collections,
// repeats, looping, the track-end watch, carrying the music into the next
// scene and the volume steps.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/time.h"
#include "platform/ui/ui_widgets.h"
#include "services/reklama_reward_manager.h"
#include "settings/hudba_ovladani.h"
#include "settings_test_base.h"

namespace pondhop::test {
namespace {

// A music manager with collections "Jedna" (one track), "Dve" (two tracks)
// and "Prazdna" (none), then `dalsi` objects (each preceded by ",").
std::string Hudba(const std::string& dalsi = "") {
    // The array stays open until the end so that `dalsi` can add objects to the same scene.
    // playOnAwake is off, so sound in a test comes from a call to the manager and not from the
    // source itself.
    return R"([
      {"name": "Hudba Manager", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
        {"type": "HudbaManager", "settings": {"kolekceSkladeb": [
          {"nazev": "Jedna", "seznamSkladeb": ["asset:assets/audio/a.wav"]},
          {"nazev": "Dve", "seznamSkladeb": ["asset:assets/audio/a.wav", "asset:assets/audio/c.wav"]},
          {"nazev": "Prazdna", "seznamSkladeb": []}]}}]})" +
           dalsi + "]";
}

// Gives the tests short access to the manager, its audio source and the current track. The manager
// is reached through its static instance, so these helpers work only once a scene with a
// HudbaManager has started.
class HudbaTest : public SettingsTest {
protected:
    static HudbaManager& Manager() { return *HudbaManager::instance.Get(); }
    static pf::AudioSource& Zdroj() { return *Manager().Zdroj(); }
    // The music trigger on the object named `jmeno`, active or not.
    static HudbaSpoustec* Spoustec(const std::string& jmeno) {
        // Passing true includes inactive objects, which is how a trigger that is still switched
        // off can be found. Gives nullptr if no trigger has the name.
        for (HudbaSpoustec* s : pf::FindObjectsOfType<HudbaSpoustec>(true)) {
            if (s->Name() == jmeno) {
                return s;
            }
        }
        return nullptr;
    }
    // An empty name stands for a source that has no clip yet.
    static std::string Skladba() { return Zdroj().Clip() ? Zdroj().Clip()->name : ""; }
};

// The first start writes volume 1 and sets hudbaNastavena. The second start finds that mark and
// leaves 0.3 alone, so the default cannot overwrite a choice the player has made.
TEST_F(HudbaTest, FirstRunGivesTheMusicVolumeItsDefaultOnce) {
    Spust(Hudba());
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 1.f);
    EXPECT_EQ(pf::Prefs().GetInt("hudbaNastavena"), 1);
    pf::Prefs().SetFloat("hudbaHlasitost", 0.3f);
    NovyBeh();
    Spust(Hudba());
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 0.3f)
        << "a later start keeps the player's volume";
}

TEST_F(HudbaTest, AtVolumeZeroNothingPlaysAndTheLastCollectionIsKept) {
    Spust(Hudba());
    // Set to a collection other than the one requested below, so that a request which wrongly
    // recorded "Jedna" would be noticed.
    HudbaManager::posledniKolekce = "Dve";
    pf::Prefs().SetFloat("hudbaHlasitost", 0.f);
    pf::LogCapture log;
    Manager().SpustHudbuNovou("Jedna");
    EXPECT_FALSE(Zdroj().IsPlaying());
    EXPECT_EQ(HudbaManager::posledniKolekce, "Dve");
    EXPECT_FALSE(log.Contains("HM: Spoustim novou hudbu"));
}

// A collection with one track uses the source's own looping. With two tracks looping is off, and
// the manager watches for the end of a track and then picks a different one.
TEST_F(HudbaTest, OneTrackLoopsWithoutAWatchAndTwoTracksChainWithoutRepeating) {
    Scenario& s = Spust(Hudba());
    Manager().SpustHudbuNovou("Jedna");
    EXPECT_TRUE(Zdroj().Loop());
    EXPECT_TRUE(Zdroj().IsPlaying());
    s.StepSeconds(3);
    EXPECT_TRUE(Zdroj().IsPlaying()) << "the single track loops";

    Manager().ZastavHudbu();
    // Captured only now, so the count below covers the starts of "Dve" and not the earlier start
    // of "Jedna".
    pf::LogCapture log;
    Manager().SpustHudbuNovou("Dve");
    EXPECT_FALSE(Zdroj().Loop());
    std::string predchozi = Skladba();
    int zmen = 0;
    for (int i = 0; i < 300; ++i) {
        s.Step();
        // A change counts only while the source plays, so the short silence between two tracks is
        // not taken for a new one.
        if (Zdroj().IsPlaying() && Skladba() != predchozi) {
            ++zmen;
            predchozi = Skladba();
        }
        // Between tracks the source is silent for at most a frame or two.
    }
    EXPECT_GE(zmen, 3) << "every track that ends starts a different one of the collection";
    // One message for the first start and one for each change. A track that was started twice in a
    // row would add a message without a change and break the equality.
    EXPECT_EQ(log.Count("HM: Spoustim novou hudbu"), zmen + 1);
}

TEST_F(HudbaTest, TheTrackEndWatchCountsThroughAPause) {
    Scenario& s = Spust(Hudba());
    Manager().SpustHudbuNovou("Dve");
    // With the time scale at 0 scaled time stands still, so a watch that counted scaled time would
    // never see the track end. The log is captured after the first start, so whatever it holds was
    // started by the watch.
    pf::Time::SetTimeScale(0.f);
    pf::LogCapture log;
    s.StepSeconds(2.5);
    // The time scale is global and has to be restored before other tests run.
    pf::Time::SetTimeScale(1.f);
    EXPECT_GE(log.Count("HM: Spoustim novou hudbu"), 1) << "the next track started while paused";
}

TEST_F(HudbaTest, UnknownOrEmptyCollectionsStaySilent) {
    Spust(Hudba());
    pf::LogCapture log;
    Manager().SpustHudbuNovou("Neni");
    // A name that is not found and a collection without tracks have separate messages, and in both
    // cases the start message must be absent too.
    EXPECT_TRUE(log.Contains("<color=red>HM: Kolekce Neni nebyla nalezena !!!</color>"));
    Manager().SpustHudbuNovou("Prazdna");
    EXPECT_TRUE(log.Contains("<color=red>HM: Kolekce Prazdna nema zadnou skladbu</color>"));
    EXPECT_FALSE(Zdroj().IsPlaying());
    EXPECT_FALSE(log.Contains("HM: Spoustim novou hudbu"));
}

// Without a name the manager falls back to a random collection. Here the settings define none, so
// the choice has to stop at an empty list and must not pick from it.
TEST_F(HudbaTest, WithoutCollectionsARandomStartLogsAndPlaysNothing) {
    Spust(R"([{"name": "H", "components": [{"type": "AudioSource", "settings": {"playOnAwake": false}},
              {"type": "HudbaManager"}]}])");
    pf::LogCapture log;
    Manager().SpustHudbuNovou();
    EXPECT_TRUE(log.Contains("HM: Kolekce nebyla definovana, spoustim nahodnou"));
    EXPECT_TRUE(log.Contains("<color=red>HM: Zadna kolekce neni definovana</color>"));
    EXPECT_FALSE(Zdroj().IsPlaying());
}

// PredRewardem stops the music and PoRewardu starts posledniKolekce again, but only if something
// was playing before the advert. The second half stops the music first and expects it to stay off.
TEST_F(HudbaTest, ARewardStopsTheMusicAndStartsTheSameCollectionAfterwards) {
    Spust(Hudba(R"(, {"name": "Rewardy", "components": [{"type": "ReklamaRewardManager"}]})"));
    ReklamaRewardManager& rrm = *ReklamaRewardManager::instance.Get();
    Manager().SpustHudbuNovou("Dve");
    rrm.PredRewardem();
    EXPECT_FALSE(Zdroj().IsPlaying());
    rrm.PoRewardu();
    EXPECT_TRUE(Zdroj().IsPlaying());
    EXPECT_EQ(HudbaManager::posledniKolekce, "Dve");

    Manager().ZastavHudbu();
    rrm.PredRewardem();
    rrm.PoRewardu();
    EXPECT_FALSE(Zdroj().IsPlaying()) << "silence before the advert stays silence after it";
}

// Scene B has a trigger but no music manager, so the music heard there comes from the manager of
// scene A, which lives on across the load. A request for the collection already playing is left
// alone, while another one stops the old music and starts the new.
TEST_F(HudbaTest, TheSameCollectionPlaysOnIntoTheNextSceneAndAnotherSwitches) {
    content.WriteProject({"Init", "A", "B", "C"});
    content.WriteScene("Init", "[]");
    // Begins with a comma because the result is handed to Hudba as an additional object.
    const auto spoustec = [](const std::string& kolekce) {
        return R"(, {"name": "Spoustec", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": ")" +
               kolekce + R"("}}]})";
    };
    content.WriteScene("A", Hudba(spoustec("Jedna")));
    content.WriteScene(
        "B",
        R"([{"name": "Spoustec", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": "Jedna"}}]}])");
    content.WriteScene(
        "C",
        R"([{"name": "Spoustec", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": "Dve", "hlasitostNasobic": 0.5}}]}])");
    scenario = std::make_unique<Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("A"));
    scenario->Step(2);
    ASSERT_TRUE(Zdroj().IsPlaying());
    EXPECT_EQ(HudbaManager::posledniKolekce, "Jedna");
    // Compared after the load: a later position means the track went on and was not started again
    // from the beginning.
    const double pozice = Zdroj().Time();

    pf::LogCapture log;
    pf::SceneManager::LoadScene("B");
    scenario->Step(3);
    EXPECT_FALSE(log.Contains("HM: Zastavuji hudbu")) << "the same collection goes on";
    EXPECT_GT(Zdroj().Time(), pozice);

    pf::SceneManager::LoadScene("C");
    scenario->Step(3);
    EXPECT_TRUE(log.Contains("HM: Zastavuji hudbu"));
    EXPECT_EQ(HudbaManager::posledniKolekce, "Dve");
    // The stored volume is the default 1 and the trigger's multiplier is 0.5, so the source plays
    // at 1 * 0.5.
    EXPECT_FLOAT_EQ(Zdroj().Volume(), 0.5f);
}

TEST_F(HudbaTest, ThreeMinusPressesFromFullStoreSevenTenthsIn32BitStepsAndShow69Percent) {
    Spust(Hudba(R"(, {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Ovladani", "components": [{"type": "HudbaOvladani", "settings": {"tlacitkoveNastaveni": true,
        "textHlasitost": "/Text#Text"}}]})"));
    auto& ovladani = Na<HudbaOvladani>("/Ovladani");
    for (int i = 0; i < 3; ++i) {
        ovladani.ProvedTlacitkoDolu();
    }
    // Compared exactly on purpose. In 32-bit floats the three subtractions end near 0.69999993,
    // one step below 0.7f, and EXPECT_FLOAT_EQ would accept either value. Times 100 that is just
    // under 70, and the text drops the fraction, hence 69%.
    EXPECT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 1.f - 0.1f - 0.1f - 0.1f);
    EXPECT_EQ(Na<pf::Text>("/Text").text, "69%");
    EXPECT_TRUE(Zdroj().IsPlaying()) << "a volume above 0 starts the music";
    // Ten presses are more than the roughly seven steps left, so the volume has to stop at exactly
    // 0 and not go below it.
    for (int i = 0; i < 10; ++i) {
        ovladani.ProvedTlacitkoDolu();
    }
    EXPECT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 0.f);
    EXPECT_FALSE(Zdroj().IsPlaying());
    EXPECT_EQ(Na<pf::Text>("/Text").text, "0%");
}

// The multiplier can come from three places: the call's argument, the value remembered in
// predchoziHlasitostOverride, or the trigger's own setting. With a stored volume of 0.5, an
// argument of 0.4 gives 0.2 and is remembered, "Dedic" takes over that 0.4, and "Vlastni" uses its
// own 0.8 and gives 0.4.
TEST_F(HudbaTest, TriggersCarryAnExplicitMultiplierAndCanStopTheMusic) {
    Spust(Hudba(R"(,
      {"name": "Hlasita", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": "Jedna", "autoStart": false}}]},
      {"name": "Dedic", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": "Dve", "autoStart": false,
        "predchoziHlasitostNasobicOverride": true}}]},
      {"name": "Vlastni", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": "Jedna", "autoStart": false,
        "hlasitostNasobic": 0.8}}]},
      {"name": "Konec", "active": false, "components": [{"type": "HudbaSpoustec", "settings": {"zastavHudbu": true}}]})"));
    pf::Prefs().SetFloat("hudbaHlasitost", 0.5f);
    Na<HudbaSpoustec>("/Hlasita").Proved("", 0.4f);
    EXPECT_FLOAT_EQ(Zdroj().Volume(), 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(HudbaSpoustec::predchoziHlasitostOverride, 0.4f);
    Na<HudbaSpoustec>("/Dedic").Proved();
    EXPECT_FLOAT_EQ(Manager().HlasitostNasobic(), 0.4f) << "the remembered multiplier";
    EXPECT_EQ(HudbaManager::posledniKolekce, "Dve");
    Na<HudbaSpoustec>("/Vlastni").Proved();
    EXPECT_FLOAT_EQ(Zdroj().Volume(), 0.5f * 0.8f);

    scenario->Step();
    // Changing collections logs a stop as well, so the capture starts after those changes and sees
    // only the stop made by "Konec".
    pf::LogCapture log;
    HudbaSpoustec* konec = Spoustec("Konec");
    ASSERT_NE(konec, nullptr);
    // "Konec" does not turn autoStart off, so activating the object is enough to run it; no call
    // to Proved is needed.
    konec->GetGameObject().SetActive(true);
    scenario->Step(2);
    EXPECT_TRUE(log.Contains("HM: Zastavuji hudbu"));
    EXPECT_FALSE(Zdroj().IsPlaying());
    // After an explicit stop the last collection is the text "null", not an empty string.
    EXPECT_EQ(HudbaManager::posledniKolekce, "null");
}

// Slider and toggle call HudbaOvladani through their onValueChanged lists, so setting a value in
// the test takes the same path as a player's touch. toggleInvertne makes the toggle a mute switch:
// on means volume 0.
TEST_F(HudbaTest, TheVolumeSliderAndTheMuteToggleStoreAndFollowTheMusic) {
    Spust(Hudba(R"(,
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider", "settings": {
          "onValueChanged": [{"target": "/Ovladani#HudbaOvladani", "method": "ProvedSlider"}]}}]},
        {"name": "Ztlumit", "components": [{"type": "RectTransform"}, {"type": "Toggle", "settings": {
          "onValueChanged": [{"target": "/Ovladani#HudbaOvladani", "method": "ProvedToggle"}]}}]},
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Spoustec", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": "Dve", "autoStart": false}}]},
      {"name": "Ovladani", "components": [{"type": "HudbaOvladani", "settings": {"hudbaSpoustec": "/Spoustec#HudbaSpoustec",
        "sliderNastaveni": true, "hudbaSlider": "/Canvas/Slider#Slider", "textHlasitost": "/Canvas/Text#Text",
        "toggleNastaveni": true, "toggleInvertne": true, "hudbaToggle": "/Canvas/Ztlumit#Toggle"}}]})"));
    auto& slider = Na<pf::Slider>("/Canvas/Slider");
    auto& ztlumit = Na<pf::Toggle>("/Canvas/Ztlumit");
    EXPECT_FLOAT_EQ(slider.Value(), 1.f) << "set from the store";
    EXPECT_FALSE(ztlumit.IsOn()) << "full volume: the mute toggle is off";
    // The controls are filled from the store at start, and this must not pass through the handlers
    // as if the player had moved them, or the music would begin.
    EXPECT_FALSE(Zdroj().IsPlaying()) << "setting the controls starts nothing";

    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 0.25f);
    EXPECT_TRUE(Zdroj().IsPlaying());
    // The slider itself names no collection; "Dve" comes from the trigger linked in hudbaSpoustec.
    EXPECT_EQ(HudbaManager::posledniKolekce, "Dve");
    EXPECT_EQ(Na<pf::Text>("/Canvas/Text").text, "25%");
    slider.SetValue(0.f);
    EXPECT_FALSE(Zdroj().IsPlaying());

    // Switched off first, so that switching it on is a real change whatever state the slider's
    // move to 0 left it in.
    ztlumit.SetIsOn(false);
    ztlumit.SetIsOn(true);
    EXPECT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 0.f);
    ztlumit.SetIsOn(false);
    // The 0.25 set earlier with the slider is not remembered over a mute.
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 1.f) << "unmuting restores the default volume";
    EXPECT_TRUE(Zdroj().IsPlaying());
}

}  // namespace
}  // namespace pondhop::test
