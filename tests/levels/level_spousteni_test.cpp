// Level launchers: the first-launch story rule, locked levels, the delay in
// real time, the badges, stars and result labels, the mode tint and the
// reward unlock.

#include <gtest/gtest.h>

#include <string>

#include "core/engine_menu.h"
#include "levels/level_manager.h"
#include "levels/level_spousteni.h"
#include "levels/level_system.h"
#include "levels/levels_test_base.h"
#include "platform/core/time.h"
#include "platform/ui/ui_widgets.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_okno.h"

namespace pondhop::test {
namespace {

// Presses launchers in a menu that shows every kind of progress display. As in the other level
// tests, the order is ZapisHru, stored preferences, Spust, then OtevriMenu. Launchers have to be
// looked up again after a scene change, since each load of the menu creates new ones.
class LevelSpousteniTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        VR_System::vr = VR_System::VR::Vypnuto;
        // This flag and the time scale are shared by the whole program and the base set-up doesn't
        // touch them, so a value left by an earlier test would carry over.
        DialogOkno::muzuDalsiDialog = true;
        pf::Time::SetTimeScale(1.f);
    }
    void TearDown() override {
        // The pause test ends with the time scale at 0. Other fixtures don't set the scale
        // themselves, so it has to be put back here.
        pf::Time::SetTimeScale(1.f);
        LevelsTest::TearDown();
    }

    // Three levels ("Platform_01", "Vor_01", "Platform_Run_01"); the menu's
    // launchers carry badges, stars, result labels and mode icons.
    // `spousteni` are extra launcher settings (each followed by ","), `lm` the level manager's.
    void ZapisHru(const std::string& spousteni = "",
                  const std::string& lm = R"("prvniNacteni": {"aktivni": true, "VR": false})") {
        content.WriteProject({"Init", "Menu", "Story", "Platform_01", "Vor_01", "Platform_Run_01"});
        // The files hold just the letters "png" and no image. That is enough because the tests
        // compare texture paths and never look at pixels.
        content.Write("assets/textures/zamek.png", "png");
        content.Write("assets/textures/splnen.png", "png");
        content.WriteScene(
            "Init", R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [
            {"jmeno": "Platform_01", "EPP": "l1", "mety": {"stupne": [{"meta": 1, "dosazenaVzdy": true}, {"meta": 2, "skore": 20}, {"meta": 3, "skore": 10}]}},
            {"jmeno": "Vor_01", "EPP": "l2", "mety": {"stupne": [{"meta": 1, "dosazenaVzdy": true}, {"meta": 2, "skore": 20}, {"meta": 3, "skore": 10}]}},
            {"jmeno": "Platform_Run_01", "EPP": "l3", "mety": {"stupne": [{"meta": 1, "dosazenaVzdy": true}, {"meta": 2, "skore": 20}, {"meta": 3, "skore": 10}]}}]}}]},
          {"name": "DialogManager", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "DialogManager"}]}])");
        std::string tlacitka;
        std::string seznam;
        for (int i = 1; i <= 3; ++i) {
            const std::string id = "t" + std::to_string(i);
            // Builds a reference to a child of this launcher, such as "@t1/Odznak", to which the
            // caller appends the component. It captures the id by reference and is used only
            // within the same pass of the loop.
            const auto dite = [&](const std::string& jmeno) { return "@" + id + "/" + jmeno; };
            // `spousteni` comes first in the settings, which is why it needs its own trailing
            // comma. The two badge positions differ on purpose: [0.05, 0.05] has a length of about
            // 0.07, below the 0.1 limit, while [30, 40] has a length of 50 and is applied.
            tlacitka +=
                R"({"id": ")" + id + R"(", "name": "Tlacitko )" + std::to_string(i) + R"(", "components": [
                {"type": "RectTransform"}, {"type": "LevelSpousteni", "settings": {)" +
                spousteni +
                R"("zamek": "asset:assets/textures/zamek.png", "zamekPozice": [0.05, 0.05], "zamekVelikost": 0.5,
                  "splnen": "asset:assets/textures/splnen.png", "splnenPozice": [30, 40], "splnenVelikost": 2,
                  "statusImage": ")" +
                dite("Odznak") + R"(#RawImage", "skoreText": ")" + dite("Skore") + R"(#Text",
                  "levelJmeno": {"aktivni": true, "text": ")" +
                dite("Jmeno") + R"(#Text"},
                  "metaZobrazeni": [{"meta": 1, "zobraz": ")" +
                dite("M1") + R"("}, {"meta": 2, "zobraz": ")" + dite("M2") +
                R"("}, {"meta": 3, "zobraz": ")" + dite("M3") + R"("}]}}],
              "children": [
                {"name": "Odznak", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]},
                {"name": "Skore", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Jmeno", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Ikonka", "components": [{"type": "RectTransform"}, {"type": "RawImage"}, {"type": "TypLeveluIkonka"}]},
                {"name": "M1"}, {"name": "M2"}, {"name": "M3"}]},)";
            seznam +=
                std::string(i > 1 ? "," : "") + R"({"levelSpousteni": "@)" + id + R"(#LevelSpousteni"})";
        }
        content.WriteScene(
            "Menu",
            "[" + tlacitka +
                R"({"id": "lm", "name": "LM", "components": [{"type": "LevelManager", "settings": {"level": [)" +
                seznam + "], " + lm + R"(}}]},
            {"name": "Menu", "components": [{"type": "EngineMenu", "settings": {"levelManager": "@lm#LevelManager",
              "barvyModu": {"vor": "#0000FF", "run": "#FF0000", "platform": "#00FF00", "auticko": "#FFFF00", "bludiste": "#FF00FF"}}}]}])");
        // The target scenes are empty because the tests only ask which scene is active.
        for (const char* scena : {"Story", "Platform_01", "Vor_01", "Platform_Run_01"}) {
            content.WriteScene(scena, "[]");
        }
    }
    void OtevriMenu() {
        pf::SceneManager::LoadScene("Menu");
        scenario->Step(2);
        // ASSERT leaves only this helper. The calling test still continues after a failure.
        ASSERT_EQ(Aktivni(), "Menu");
    }
    static LevelSpousteni& Tlacitko(int i) {
        return *LevelManager::instance->level[static_cast<size_t>(i)].levelSpousteni;
    }
    // The name must be one of the children written by ZapisHru, as the result of Find is used
    // without a check.
    static pf::GameObject& Dite(int i, const std::string& jmeno) {
        return Tlacitko(i).GetTransform().Find(jmeno)->GetGameObject();
    }
};

TEST_F(LevelSpousteniTest, TheFirstLaunchPlaysTheStoryOnceThenTheLevel) {
    ZapisHru();
    Spust("Init");
    OtevriMenu();
    pf::LogCapture log;
    Tlacitko(0).Proved();
    scenario->Step();
    // The level is recorded as the current one even though the story scene is loaded in its place.
    EXPECT_TRUE(log.Contains("LS Nastavuji soucasny level: Platform_01"));
    EXPECT_EQ(Aktivni(), "Story");
    EXPECT_EQ(pf::Prefs().GetInt("prvniNacteniLM", 0), 1);
    // The story replaced the menu, so it is opened anew. The stored "prvniNacteniLM" now sends the
    // same press straight to the level.
    OtevriMenu();
    Tlacitko(0).Proved();
    scenario->Step();
    EXPECT_EQ(Aktivni(), "Platform_01");
}

TEST_F(LevelSpousteniTest, InVrWithoutTheVrRuleTheStoryIsSkipped) {
    ZapisHru();
    Spust("Init");
    // The first-launch rule is active but its "VR" setting is false, so a headset goes straight to
    // the level. The flag stays unset, which means the story isn't counted as played.
    VR_System::vr = VR_System::VR::OculusGo;
    OtevriMenu();
    Tlacitko(0).Proved();
    scenario->Step();
    EXPECT_EQ(Aktivni(), "Platform_01");
    EXPECT_EQ(pf::Prefs().GetInt("prvniNacteniLM", 0), 0);
}

TEST_F(LevelSpousteniTest, ALockedLevelShowsTheMessageAndLoadsNothing) {
    ZapisHru();
    Spust("Init");
    OtevriMenu();
    pf::LogCapture log;
    Tlacitko(1).Proved();
    scenario->Step(2);
    EXPECT_TRUE(log.Contains("DialogManager: LEVEL IS\nLOCKED"));
    // The refusal comes before the current level is changed, so a locked press leaves the registry
    // alone as well.
    EXPECT_FALSE(log.Contains("LS Nastavuji"));
    EXPECT_EQ(Aktivni(), "Menu");
}

TEST_F(LevelSpousteniTest, ADelayBelowOneHundredthActsAtOnce) {
    // 0.005 s is below the 0.01 limit, so no wait is started and the level is active after a
    // single frame. The story rule is switched off here because it would load "Story" first.
    ZapisHru(R"("casNacteni": 0.005,)", R"("prvniNacteni": {"aktivni": false})");
    Spust("Init");
    OtevriMenu();
    Tlacitko(0).Proved();
    scenario->Step();
    EXPECT_EQ(Aktivni(), "Platform_01");
}

TEST_F(LevelSpousteniTest, TheDelayCountsRealTimeWhilePaused) {
    ZapisHru(R"("casNacteni": 0.5,)", R"("prvniNacteni": {"aktivni": false})");
    Spust("Init");
    OtevriMenu();
    // At scale 0 game time stands still, so a wait measured in scaled time would never end.
    pf::Time::SetTimeScale(0.f);
    pf::LogCapture log;
    Tlacitko(0).Proved();
    scenario->StepSeconds(0.2);
    // This press comes at 0.2 s. If it restarted the wait, the level would be due at 0.7 s and the
    // check at 0.6 s would still find the menu.
    Tlacitko(0).Proved();  // pressed again while waiting
    scenario->StepSeconds(0.2);
    EXPECT_EQ(Aktivni(), "Menu");
    scenario->StepSeconds(0.2);
    EXPECT_EQ(Aktivni(), "Platform_01") << "half a second of real time while paused";
    EXPECT_EQ(log.Count("LS Nastavuji soucasny level"), 1) << "one launch for two presses";
}

TEST_F(LevelSpousteniTest, BadgesStarsResultsAndNamesShowTheStoredProgress) {
    ZapisHru();
    pf::SecurePrefs().SetInt("l1", 1);
    // The label cuts after one decimal: 12.38 shows as 12.3, where rounding would give 12.4.
    pf::SecurePrefs().SetFloat("l1_skore", 12.38f);
    pf::SecurePrefs().SetInt("l2", 0);  // shows as unlocked after the completed first level
    // The nearest 32-bit value to 10.7 lies slightly below it. Ten times that value rounds to
    // exactly 107 in 32 bits, but in 64 bits it stays just under 107 and would be cut to 10.6.
    pf::SecurePrefs().SetFloat("l2_skore", 10.7f);
    Spust("Init");
    OtevriMenu();
    EXPECT_EQ(Dite(0, "Skore").GetComponent<pf::Text>()->text, "12.3");
    EXPECT_EQ(Dite(1, "Skore").GetComponent<pf::Text>()->text, "10.7") << "truncated in 32-bit arithmetic";
    EXPECT_EQ(Dite(2, "Skore").GetComponent<pf::Text>()->text, "");

    const pf::GameObject& splneny = Dite(0, "Odznak");
    EXPECT_TRUE(splneny.ActiveSelf());
    EXPECT_EQ(splneny.GetComponent<pf::RawImage>()->texture.path, "assets/textures/splnen.png");
    EXPECT_FLOAT_EQ(splneny.GetTransform().LocalScale().x, 2.f);
    EXPECT_EQ(splneny.GetComponent<pf::RectTransform>()->AnchoredPosition(), (pf::Vector2{30.f, 40.f}));
    EXPECT_TRUE(Tlacitko(0).levelSplnen);

    EXPECT_FALSE(Dite(1, "Odznak").ActiveSelf()) << "0 after 1 shows as unlocked";
    EXPECT_TRUE(Tlacitko(1).levelOdemcen);

    const pf::GameObject& zamceny = Dite(2, "Odznak");
    EXPECT_TRUE(zamceny.ActiveSelf());
    EXPECT_EQ(zamceny.GetComponent<pf::RawImage>()->texture.path, "assets/textures/zamek.png");
    EXPECT_FLOAT_EQ(zamceny.GetTransform().LocalScale().x, 0.5f);
    EXPECT_EQ(zamceny.GetComponent<pf::RectTransform>()->AnchoredPosition(), (pf::Vector2{0.f, 0.f}))
        << "a position of length below 0.1 is ignored";

    // Exactly the object of the given grade is shown, not those of the lower grades too. Grade 0
    // matches no entry and hides all three.
    for (int meta = 0; meta <= 3; ++meta) {
        Tlacitko(0).NastavStavMety(meta);
        for (int m = 1; m <= 3; ++m) {
            EXPECT_EQ(Dite(0, "M" + std::to_string(m)).ActiveSelf(), m == meta) << "stars " << meta;
        }
    }
    EXPECT_EQ(Dite(1, "Jmeno").GetComponent<pf::Text>()->text, "Vor_01")
        << "no translator: the record's name";
}

TEST_F(LevelSpousteniTest, TheIconTakesTheColourOfTheFirstModeInTheName) {
    ZapisHru();
    Spust("Init");
    OtevriMenu();
    const struct {
        int tlacitko;
        pf::Color barva;
    } pripady[] = {{0, {0, 1, 0, 1}}, {1, {0, 0, 1, 1}}, {2, {1, 0, 0, 1}}};
    // "Platform_Run_01" contains two mode names and must get the red of "run". The first mode is
    // therefore the first in the order of checking, not the one that stands first in the name.
    // Alpha isn't compared.
    for (const auto& p : pripady) {
        const pf::Color c = Dite(p.tlacitko, "Ikonka").GetComponent<pf::RawImage>()->color;
        EXPECT_EQ(c.r, p.barva.r) << Tlacitko(p.tlacitko).LevelSystemJmeno();
        EXPECT_EQ(c.g, p.barva.g) << Tlacitko(p.tlacitko).LevelSystemJmeno();
        EXPECT_EQ(c.b, p.barva.b) << Tlacitko(p.tlacitko).LevelSystemJmeno();
    }
}

TEST_F(LevelSpousteniTest, ARewardUnlocksTheLevelAndItsOkStartsIt) {
    ZapisHru("", R"("prvniNacteni": {"aktivni": false})");
    Spust("Init");
    OtevriMenu();
    pf::LogCapture log;
    // The third level can be unlocked this way although the second is still locked. The state is
    // stored and the badge hidden within the call, before any frame passes.
    Tlacitko(2).RewardOdemknutiLevelu();
    EXPECT_EQ(pf::SecurePrefs().GetInt("l3", 0), -1);
    EXPECT_TRUE(Tlacitko(2).levelOdemcen);
    EXPECT_FALSE(Dite(2, "Odznak").ActiveSelf());
    // An ASSERT, because the next line takes the last dialog window from the list and needs one to
    // be there.
    ASSERT_TRUE(log.Contains("DialogManager: LEVEL IS\nUNLOCKED NOW [OK]"));
    // Closing the window acts as its OK and starts the level. With the first-launch rule off, the
    // level is loaded and not the story.
    DialogManager::instance->dialogOknaSkripy.back()->SchovejOkno();
    scenario->Step();
    EXPECT_EQ(Aktivni(), "Platform_Run_01");
}

TEST_F(LevelSpousteniTest, ALauncherOutsideTheListDoesNothing) {
    ZapisHru();
    Spust("Init");
    OtevriMenu();
    pf::GameObject& cizi = pf::GameObject::Create("Cizi");
    LevelSpousteni& s = cizi.AddComponent<LevelSpousteni>();
    // Index 1 is set beforehand so that an unwanted change would show: a launcher that isn't in
    // the list must leave the current level as it was.
    LevelSystem::instance->SetSoucasnyLevelIndex(1);
    pf::LogCapture log;
    // ProvedAkci is called directly, so the list check has to hold without the steps that Proved
    // takes before it.
    s.ProvedAkci();
    scenario->Step();
    EXPECT_TRUE(log.Contains("neni v seznamu levelu"));
    EXPECT_EQ(LevelSystem::instance->SoucasnyLevelIndex(), 1);
    EXPECT_EQ(Aktivni(), "Menu");
}

}  // namespace
}  // namespace pondhop::test
