// Level progress: star grades, the menu's recomputation of states and
// totals, reset, unlock-all and the one-time all-completed action.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "levels/level_manager.h"
#include "levels/level_system.h"
#include "levels/levels_test_base.h"

namespace pondhop::test {
namespace {

using Stupne = LevelSystem::Stupne;

// Builds a record with only the comparison and the grades set, so VratMetu can be checked without
// a scene or a running scenario. The grades are taken by value and moved in, which lets the
// callers pass brace lists.
LevelSystem::Level Zaznam(Porovnani porovnani, std::vector<Stupne> stupne) {
    LevelSystem::Level l;
    l.mety.porovnani = porovnani;
    l.mety.stupne = std::move(stupne);
    return l;
}

TEST(VratMetu, GradesByThresholdTightestFirstOnTies) {
    // Smaller results are better here: 25 passes the 30 threshold but not 20, so it earns grade 1,
    // while 5 passes all three and earns grade 3. A result of 0 earns grade 0 although 0 is below
    // each threshold.
    const auto casy = Zaznam(Porovnani::MensiRovno, {{1, false, 30}, {2, false, 20}, {3, false, 10}});
    // The extra last entry is reached at any result, so 31, which misses all three thresholds,
    // still gives grade 1. It doesn't apply to a result of 0, which stays at grade 0.
    const auto vzdy =
        Zaznam(Porovnani::MensiRovno, {{1, false, 30}, {2, false, 20}, {3, false, 10}, {1, true, 0}});
    // Grades 2 and 5 share the threshold 20. The result 20 must give 2, the entry listed first, so
    // the order of the list decides a tie and not the higher grade.
    const auto rovne = Zaznam(Porovnani::MensiRovno, {{2, false, 20}, {5, false, 20}});
    // With VetsiRovno larger results are better and the tightest threshold is the highest one: 250
    // passes both 100 and 200 and earns grade 2, 150 earns 1 and 50 earns none.
    const auto body = Zaznam(Porovnani::VetsiRovno, {{1, false, 100}, {2, false, 200}});
    const struct {
        const LevelSystem::Level* level;
        float vysledek;
        int mety;
    } pripady[] = {
        {&casy, 25, 1}, {&casy, 15, 2}, {&casy, 10, 3},  {&casy, 31, 0},  {&casy, 0, 0},   {&casy, 5, 3},
        {&vzdy, 31, 1}, {&vzdy, 0, 0},  {&rovne, 20, 2}, {&body, 150, 1}, {&body, 250, 2}, {&body, 50, 0},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(LevelSystem::VratMetu(*p.level, p.vysledek), p.mety) << p.vysledek;
    }
}

// Each test writes the scenes with ZapisHru, stores progress in the preferences, boots "Init" so
// that the registry exists, and then opens the menu, whose manager recomputes everything from the
// stored values. A level's EPP is its preference key: "L1" holds the state and "L1_skore" the best
// result.
class LevelProgressTest : public LevelsTest {
protected:
    // Init holds the registry of `zaznamy` levels (L1…, grades 30/20/10 s);
    // Menu the level manager with `tlacitka` launchers.
    void ZapisHru(int zaznamy, int tlacitka, const std::string& lmNastaveni = "") {
        content.WriteProject({"Init", "Menu", "Vse_Splneno"});
        std::string levely;
        for (int i = 1; i <= zaznamy; ++i) {
            // The comma goes before each record but the first, which keeps the JSON list valid for
            // any count. With three grades per level, n records allow at most 3 × n stars.
            levely +=
                std::string(i > 1 ? "," : "") + R"({"jmeno": "L)" + std::to_string(i) + R"(", "EPP": "L)" +
                std::to_string(i) +
                R"(", "mety": {"stupne": [{"meta": 1, "skore": 30}, {"meta": 2, "skore": 20}, {"meta": 3, "skore": 10}]}})";
        }
        content.WriteScene(
            "Init",
            R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [)" +
                levely + R"(]}}]}, {"name": "DialogManager", "components": [{"type": "DialogManager"}]}])");
        std::string tlacitkaJson;
        std::string seznam;
        for (int i = 1; i <= tlacitka; ++i) {
            const std::string id = "t" + std::to_string(i);
            // Launcher "t1" has a child "t1c" with the Text that cisloLevelu refers to. The
            // trailing comma is always valid because the "Celkem" object follows in the scene.
            tlacitkaJson += R"({"id": ")" + id + R"(", "name": "Tlacitko )" + std::to_string(i) +
                            R"(", "components": [{"type": "LevelSpousteni", "settings": {"cisloLevelu": "@)" +
                            id + R"(c#Text"}}], "children": [{"id": ")" + id +
                            R"(c", "name": "Cislo", "components": [{"type": "Text"}]}]},)";
            seznam +=
                std::string(i > 1 ? "," : "") + R"({"levelSpousteni": "@)" + id + R"(#LevelSpousteni"})";
        }
        // lmNastaveni lands directly behind the textMenu block inside the manager's settings, so a
        // non-empty value has to begin with a comma.
        content.WriteScene(
            "Menu",
            "[" + tlacitkaJson + R"({"id": "celkem", "name": "Celkem", "components": [{"type": "Text"}]},
            {"name": "LM", "components": [{"type": "LevelManager", "settings": {"level": [)" +
                seznam + R"(], "textMenu": {"textCelkoveSkore": "@celkem#Text"})" + lmNastaveni + "}}]}]");
        content.WriteScene("Vse_Splneno", "[]");
    }
    // The returned reference holds only until the menu scene is replaced. ASSERT macros need a
    // void function, so a wrong scene is reported here with EXPECT and the test goes on.
    LevelManager& OtevriMenu() {
        pf::SceneManager::LoadScene("Menu");
        scenario->Step(2);  // loaded at the end of the first frame, first enabled at the start of the next
        EXPECT_EQ(Aktivni(), "Menu");
        return *LevelManager::instance;
    }
    // The index counts from zero: Tlacitko(0) is the object "Tlacitko 1" and belongs to level
    // "L1".
    LevelSpousteni& Tlacitko(int i) {
        return *LevelManager::instance->level[static_cast<size_t>(i)].levelSpousteni;
    }
    // States are 1 for completed, -1 for unlocked and 0 for locked. A missing key reads as 0 too,
    // so tests that care whether something was written ask HasKey instead.
    static int Stav(const std::string& klic) { return pf::SecurePrefs().GetInt(klic, 0); }
};

TEST_F(LevelProgressTest, FreshInstallUnlocksTheFirstLevelOnly) {
    ZapisHru(3, 3);
    Spust("Init");
    // The capture has to start before the menu opens, because the first level is unlocked and
    // logged during the menu's own initialisation.
    pf::LogCapture log;
    LevelManager& lm = OtevriMenu();
    EXPECT_TRUE(log.Contains("LM: Odemykam prvni level"));
    EXPECT_EQ(Stav("L1"), -1);
    EXPECT_TRUE(Tlacitko(0).levelOdemcen);
    EXPECT_FALSE(Tlacitko(1).levelOdemcen || Tlacitko(1).levelSplnen);
    EXPECT_EQ(lm.celkoveSkore, 0.f);
    EXPECT_EQ(lm.MetyZiskane(), 0);
    // The maximum counts locked levels as well: three levels with a top grade of 3 make 9.
    EXPECT_EQ(lm.MetyVsechny(), 9);
    // The total time exists only once all levels are completed. Until then the key is absent and
    // the total label stays empty.
    EXPECT_FALSE(pf::SecurePrefs().HasKey("celkovyCas"));
    EXPECT_EQ(Stav("pocetSplnenychLevelu"), 0);
    EXPECT_TRUE(pf::Find("Celkem")->GetComponent<pf::Text>()->text.empty());
    EXPECT_EQ(Tlacitko(2).cisloLevelu->text, "3");
    EXPECT_TRUE(lm.Init());
    EXPECT_TRUE(log.Contains("LM: Vsechny levely nejsou dohrany mazu soucet"));
}

TEST_F(LevelProgressTest, ALockedLevelAfterACompletedOneShowsUnlockedWithoutBeingWritten) {
    ZapisHru(3, 3);
    pf::SecurePrefs().SetInt("L1", 1);
    // 15 s passes the 30 and 20 thresholds but not 10, which gives the two stars expected below.
    pf::SecurePrefs().SetFloat("L1_skore", 15.f);
    Spust("Init");
    LevelManager& lm = OtevriMenu();
    EXPECT_TRUE(Tlacitko(0).levelSplnen);
    EXPECT_TRUE(Tlacitko(1).levelOdemcen);
    // The displayed unlock reaches just one level past the completed one. The second level is
    // merely shown as unlocked, so it doesn't open the third.
    EXPECT_FALSE(Tlacitko(2).levelOdemcen || Tlacitko(2).levelSplnen);
    EXPECT_FALSE(pf::SecurePrefs().HasKey("L2"));
    EXPECT_EQ(lm.MetyZiskane(), 2);
    EXPECT_EQ(Stav("pocetSplnenychLevelu"), 1);
    EXPECT_EQ(Stav("ziskaneMety"), 2);
}

TEST_F(LevelProgressTest, AllCompletedWritesTheTruncatedIntTotal) {
    ZapisHru(3, 3);
    // The sum is cut to 123 and not rounded to 124. The label must show the same whole number as
    // the stored value.
    const float vysledky[] = {40.5f, 41.7f, 41.7f};  // 123.9 s together
    for (int i = 0; i < 3; ++i) {
        pf::SecurePrefs().SetInt("L" + std::to_string(i + 1), 1);
        pf::SecurePrefs().SetFloat("L" + std::to_string(i + 1) + "_skore", vysledky[i]);
    }
    Spust("Init");
    LevelManager& lm = OtevriMenu();
    EXPECT_TRUE(lm.VseSplneno());
    EXPECT_EQ(Stav("celkovyCas"), 123);
    EXPECT_EQ(
        pf::Find("Celkem")->GetComponent<pf::Text>()->text,
        "<color=#AAAAAA>TOTAL TIME IS</color> <color=#FFFFFF>123</color> <color=#AAAAAA>SECONDS</color>");
    EXPECT_EQ(Stav("pocetSplnenychLevelu"), 3);
}

TEST_F(LevelProgressTest, ABestResultStoredAsAnIntCountsAsItsFloat) {
    ZapisHru(1, 1);
    pf::SecurePrefs().SetInt("L1", 1);
    // The result is stored as an integer on purpose. It must be read as 25.0, which passes only
    // the 30 threshold and, with a single level, is also the whole total.
    pf::SecurePrefs().SetInt("L1_skore", 25);
    Spust("Init");
    LevelManager& lm = OtevriMenu();
    EXPECT_EQ(lm.celkoveSkore, 25.f);
    EXPECT_EQ(lm.MetyZiskane(), 1);
    EXPECT_EQ(Stav("celkovyCas"), 25);
}

TEST_F(LevelProgressTest, UnlockAllThenResetLeavesOnlyTheFirstLevelOpen) {
    ZapisHru(3, 3);
    pf::SecurePrefs().SetInt("L2", 1);
    Spust("Init");
    LevelManager& lm = OtevriMenu();
    // Kept for comparison after the unlock and after the reset. Both must leave the maximum at 9,
    // so a repeated computation may not add to the earlier sum.
    const int vsechny = lm.MetyVsechny();
    lm.OdemkniLevely();
    scenario->Step(2);
    EXPECT_EQ(Stav("L1"), -1);
    EXPECT_EQ(Stav("L2"), 1);  // a completed level stays completed
    EXPECT_EQ(Stav("L3"), -1);
    EXPECT_EQ(lm.MetyVsechny(), vsechny);

    pf::LogCapture log;
    // The checks below run without stepping a frame, so the reset has to delete the keys,
    // recompute the launchers and unlock the first level again before it returns.
    lm.ProvedResetProgress();
    EXPECT_EQ(Stav("L1"), -1);
    EXPECT_FALSE(pf::SecurePrefs().HasKey("L2"));
    EXPECT_FALSE(pf::SecurePrefs().HasKey("L3"));
    EXPECT_FALSE(Tlacitko(1).levelOdemcen || Tlacitko(1).levelSplnen);
    EXPECT_EQ(lm.MetyVsechny(), vsechny);
    EXPECT_TRUE(log.Contains("DialogManager: PROGRESS WAS RESET"));
    EXPECT_TRUE(log.Contains("LM: Reset Progress"));
}

TEST_F(LevelProgressTest, ResetWritesTheCountsAsZeroThroughLinkedKeepers) {
    // The settings refer to the objects "@pocet" and "@mety", which ZapisHru doesn't write. The
    // scene is complete only after the keepers are inserted below, and that has to happen before
    // the menu is loaded.
    ZapisHru(
        2, 2,
        R"(, "posliSkore": {"pocetSplnenychLevelu": "@pocet#NejlepsiSkoreManager", "ziskaneMety": "@mety#NejlepsiSkoreManager"})");
    // The keepers sit on the level manager's scene (re-written with them).
    const std::string menu = content.Dir() + "/scenes/Menu.json";
    for (const char* klic : {"L1", "L2"}) {
        pf::SecurePrefs().SetInt(klic, 1);
        // 9 s passes all three thresholds, so two completed levels give the 6 stars expected
        // below.
        pf::SecurePrefs().SetFloat(std::string(klic) + "_skore", 9.f);
    }
    // The lambda is evaluated before Write is called, so the old file has been read and its stream
    // closed by the time the same file is written again.
    content.Write("scenes/Menu.json", [&] {
        std::ifstream in(menu);
        // The extra parentheses around the first iterator keep the compiler from reading this line
        // as a function declaration.
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string keepers =
            R"({"id": "pocet", "name": "Pocet", "components": [{"type": "NejlepsiSkoreManager", "settings": {"uloziste": {"klic": "pocetSplnenychLevelu"}}}]},
               {"id": "mety", "name": "Mety", "components": [{"type": "NejlepsiSkoreManager", "settings": {"uloziste": {"klic": "ziskaneMety"}}}]},)";
        // The insertion point is right behind the opening bracket of the object list. It is found
        // by exact text, so it depends on the spacing that WriteScene produces. The keepers end
        // with a comma because the launchers follow them.
        const size_t objekty = s.find("\"objects\": [") + std::string("\"objects\": [").size();
        return s.insert(objekty, keepers);
    }());
    Spust("Init");
    LevelManager& lm = OtevriMenu();
    EXPECT_EQ(pf::SecurePrefs().GetFloat("pocetSplnenychLevelu"), 2.f);  // written through the keeper
    EXPECT_EQ(pf::SecurePrefs().GetFloat("ziskaneMety"), 6.f);
    lm.ProvedResetProgress(false);
    // The default of -1 tells a written zero from a missing key, so this shows that the reset
    // stores 0 and doesn't just delete the counts.
    EXPECT_EQ(pf::SecurePrefs().GetFloat("pocetSplnenychLevelu", -1.f), 0.f);
    EXPECT_EQ(pf::SecurePrefs().GetFloat("ziskaneMety", -1.f), 0.f);
}

TEST_F(LevelProgressTest, TheAllCompletedActionRunsOnceAndOnlyAfterAReturnFromALevel) {
    ZapisHru(1, 1, R"(, "levelySplneny": {"akce": "NactiScenu"})");
    pf::SecurePrefs().SetInt("L1", 1);
    Spust("Init");
    {
        // The block ends this capture before the next one starts, so each phase is judged by its
        // own messages.
        pf::LogCapture log;
        OtevriMenu();  // game start: DoMenu is false
        EXPECT_FALSE(log.Contains("LM: Zobrazuji ze byly splneny"));
        EXPECT_EQ(pf::Prefs().GetInt("vseSplneno_volano"), 0);
    }
    int poInitu = 0;
    LevelSystem::instance->SetDoMenu(true);  // a level returns to the menu
    {
        pf::LogCapture log;
        pf::SceneManager::LoadScene("Menu");
        // One frame is enough to load the new menu but not to enable it. The callback can
        // therefore be added to the new manager before its initialisation, which runs in the
        // second step.
        scenario->Step(1);
        LevelManager::instance->metodaPoInitu.Add([&] { ++poInitu; });
        scenario->Step(1);
        // The recomputation goes on after asking for the scene, which replaces the menu at the frame end.
        const auto& radky = log.Lines();
        const auto akce = std::find(radky.begin(), radky.end(), "LM: Zobrazuji ze byly splneny");
        // An ASSERT, because the next search starts at this position. Starting there also proves
        // the order: the recomputation's message must come after the action's.
        ASSERT_NE(akce, radky.end());
        EXPECT_NE(std::find(akce, radky.end(), "LM: Vsechny levely dohrany"), radky.end());
        EXPECT_EQ(poInitu, 1);
        EXPECT_FALSE(*LevelSystem::instance->DoMenu());
        EXPECT_EQ(Aktivni(), "Vse_Splneno");
        EXPECT_EQ(pf::Prefs().GetInt("vseSplneno_volano"), 1);
    }
    // Asking for the menu action again leaves the stored "vseSplneno_volano" as the one thing that
    // can hold the action back.
    LevelSystem::instance->SetDoMenu(true);
    pf::LogCapture log;
    OtevriMenu();
    EXPECT_FALSE(log.Contains("LM: Zobrazuji ze byly splneny"));
}

TEST_F(LevelProgressTest, TheDialogActionUsesTheOkDialogAndInitRunsTheCallbacksOnce) {
    ZapisHru(1, 1, R"(, "levelySplneny": {"akce": "ZobrazDialog", "dialog": "VSE HOTOVO"})");
    pf::SecurePrefs().SetInt("L1", 1);
    Spust("Init");
    LevelSystem::instance->SetDoMenu(std::nullopt);  // no value: the action may run
    pf::LogCapture log;
    LevelManager& lm = OtevriMenu();
    EXPECT_EQ(log.Count("DialogManager: VSE HOTOVO [OK]"), 1);
    int volani = 0;
    // The manager was initialised while the menu opened, so this callback comes too late for that
    // run. The one call counted comes from SetInit(true).
    lm.metodaPoInitu.Add([&] { ++volani; });
    lm.SetInit(true);
    EXPECT_EQ(volani, 1);
}

TEST_F(LevelProgressTest, ALongerLauncherListUsesTheMatchingPartAndLogsTheMismatch) {
    ZapisHru(2, 3);
    pf::SecurePrefs().SetInt("L1", 1);
    pf::SecurePrefs().SetInt("L2", 1);
    Spust("Init");
    pf::LogCapture log;
    LevelManager& lm = OtevriMenu();
    EXPECT_TRUE(log.Contains("LM: seznam tlacitek (3) je delsi nez seznam levelu (2)"));
    // Completion is judged over the two launchers that have a record. The third has none, so it
    // stays locked and doesn't keep the game from counting as completed.
    EXPECT_TRUE(lm.VseSplneno());
    EXPECT_EQ(Stav("pocetSplnenychLevelu"), 2);
    EXPECT_FALSE(Tlacitko(2).levelOdemcen || Tlacitko(2).levelSplnen);
}

TEST_F(LevelProgressTest, ALockedLauncherShowsTheLockedMessageAndLoadsNothing) {
    ZapisHru(2, 2);
    Spust("Init");
    OtevriMenu();
    pf::LogCapture log;
    Tlacitko(1).Proved();
    // A requested scene takes over at the end of a frame, so one step is enough to show that the
    // press asked for none.
    scenario->Step(1);
    EXPECT_TRUE(log.Contains("DialogManager: LEVEL IS\nLOCKED"));
    EXPECT_EQ(Aktivni(), "Menu");
}

}  // namespace
}  // namespace pondhop::test
