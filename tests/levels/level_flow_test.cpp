// The in-level flow: completing a level stores it and unlocks the next one,
// rates the result, and the level-done panel's moves load the right scene.

#include <gtest/gtest.h>

#include "levels/level_spousteni_ingame.h"
#include "levels/level_system.h"
#include "levels/levels_test_base.h"
#include "platform/core/object.h"
#include "platform/services/analytics.h"

namespace pondhop::test {
namespace {

// Drives LevelSpousteniIngame through completing, restarting and leaving a level, and checks
// stored states, panels, log, analytics and the active scene. ZapisHru writes the game first; then
// Hraj boots Init, which holds the level registry, selects a level by index and loads its scene.
// LevelSystem keeps the current index across scene loads, whereas LevelSpousteniIngame belongs to
// the level scene, so its instance has to be fetched again after a move.
class LevelFlowTest : public LevelsTest {
protected:
    // Init holds the registry of `zaznamy` (scene names); the build has
    // Menu and the level scenes L1, L2 and L3.
    void ZapisHru(const std::vector<std::string>& zaznamy) {
        // The build list is fixed and does not follow `zaznamy`, so a test can register a level
        // whose scene cannot be loaded.
        content.WriteProject({"Init", "Menu", "L1", "L2", "L3"});
        std::string levely;
        for (const std::string& z : zaznamy) {
            // The thresholds are the longest times for one, two and three stars: 15 s is within 20
            // but not within 10, so it earns two. The scene name also serves as the key under
            // which the tests read the stored state.
            levely +=
                std::string(levely.empty() ? "" : ",") + R"({"jmeno": ")" + z + R"(", "EPP": ")" + z +
                R"(", "mety": {"stupne": [{"meta": 1, "skore": 30}, {"meta": 2, "skore": 20}, {"meta": 3, "skore": 10}]}})";
        }
        content.WriteScene(
            "Init",
            R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [)" +
                levely + R"(]}}]}, {"name": "DialogManager", "components": [{"type": "DialogManager"}]},
            {"name": "Sluzby", "components": [{"type": "AnalyticsManager"}, {"type": "DontDestroy"}]}])");
        content.WriteScene("Menu", "[]");
        // All level scenes share one layout. The level-done and loading panels start inactive, so
        // finding the former active later proves that it was opened.
        for (const char* level : {"L1", "L2", "L3"}) {
            content.WriteScene(level, R"([{"id": "ovladac", "name": "Ovladac", "components": [
                {"type": "PanelManager", "settings": {"panely": [{"panel": "@ingame"}, {"panel": "@dohrano"}, {"panel": "@loading"}]}},
                {"type": "LevelSpousteniIngame", "settings": {
                  "metaZobrazeni": [{"meta": 1, "zobraz": "@m1"}, {"meta": 2, "zobraz": "@m2"}, {"meta": 3, "zobraz": "@m3"}],
                  "dalsiPredchoziLevel": {"preskoceniPopisek": {"dalsi": ["@dalsi"], "zamek": ["@zamek"], "posledni": ["@posledni"]}},
                  "panely": {"dohranoPanel": "@dohrano", "loadingPanel": "@loading"}}}]},
              {"id": "ingame", "name": "Ingame Panel"},
              {"id": "loading", "name": "Loading Panel", "active": false},
              {"id": "dohrano", "name": "Dohrano Panel", "active": false, "children": [
                {"id": "m1", "name": "Mety 1"}, {"id": "m2", "name": "Mety 2"}, {"id": "m3", "name": "Mety 3"},
                {"id": "dalsi", "name": "Dalsi"}, {"id": "zamek", "name": "Zamek"}, {"id": "posledni", "name": "Posledni"}]}])");
        }
    }
    // Boots Init, makes level `index` current and loads its scene.
    LevelSpousteniIngame& Hraj(int index) {
        Spust("Init");
        // The index is set before the load so that the level scene starts under its own record.
        LevelSystem::instance->SetSoucasnyLevelIndex(index);
        pf::SceneManager::LoadScene(LevelSystem::instance->SoucasnyLevel()->jmeno);
        scenario->Step(2);
        return *LevelSpousteniIngame::instance;
    }
    // Hides the LevelsTest::Aktivni without arguments, which is why the tests qualify that one to
    // get the scene name. A missing object counts as inactive, so only a true answer proves that
    // the object exists.
    static bool Aktivni(const char* jmeno) {
        const pf::GameObject* o = pf::Find(jmeno);
        return o && o->ActiveInHierarchy();
    }
    // The tests meet three states: 1 for completed, -1 for unlocked but not completed, and 0 when
    // nothing is stored, which means locked for a next level.
    static int Stav(const std::string& klic) { return pf::SecurePrefs().GetInt(klic, 0); }
};

TEST_F(LevelFlowTest, ACompletedLevelIsStoredRatedAndUnlocksTheNext) {
    ZapisHru({"L1", "L2", "L3"});
    pf::Prefs().SetInt("LevelSplnenPocitadloAnalytika_L2", 3);  // three earlier starts without completion
    LevelSpousteniIngame& lsi = Hraj(1);
    // Starting the level has already added one to the three stored starts.
    EXPECT_EQ(pf::Prefs().GetInt("LevelSplnenPocitadloAnalytika_L2"), 4);
    pf::LogCapture log;
    lsi.LevelSplnen(15.f);
    EXPECT_EQ(Stav("L2"), 1);
    EXPECT_EQ(Stav("L3"), -1);
    EXPECT_TRUE(log.Contains("LevelIngame: Level splnen (L2)"));
    EXPECT_TRUE(log.Contains("LevelIngame: Odemykam dalsi level (L3)"));
    const auto& udalosti = pf::Analytics::Events();
    ASSERT_EQ(udalosti.size(), 2u);
    EXPECT_EQ(udalosti[1].name, "Level Manager");
    // The number of attempts is the start counter, sent as a float.
    EXPECT_EQ(udalosti[1].values.at("Pocet Pokusu"), pf::AnalyticsValue(4.f));
    EXPECT_EQ(udalosti[1].values.at("Level Splnen"), pf::AnalyticsValue("L2"));

    // Two stars for 15 s; the hint shows the next level, not locked.
    scenario->StepSeconds(0.4);
    EXPECT_FALSE(Aktivni("Dohrano Panel"));
    scenario->StepSeconds(0.2);
    EXPECT_TRUE(Aktivni("Dohrano Panel"));
    EXPECT_TRUE(Aktivni("Mety 2"));
    EXPECT_FALSE(Aktivni("Mety 1") || Aktivni("Mety 3"));
    EXPECT_TRUE(Aktivni("Dalsi"));
    EXPECT_FALSE(Aktivni("Zamek") || Aktivni("Posledni"));

    // Again: no event, and the counter no longer grows.
    pf::Analytics::ClearEvents();
    lsi.LevelSplnen(25.f);
    EXPECT_TRUE(pf::Analytics::Events().empty());
    // The restart begins the level once more, which would make the counter 5 if the level were not
    // stored as completed.
    lsi.RestartLevelu();
    scenario->Step(2);
    EXPECT_EQ(pf::Prefs().GetInt("LevelSplnenPocitadloAnalytika_L2"), 4);
}

TEST_F(LevelFlowTest, ALevelSceneOpenedWithoutTheMenuIsRecordedUnderItsOwnLevel) {
    ZapisHru({"L1", "L2", "L3"});
    Spust("Init");
    ASSERT_EQ(LevelSystem::instance->SoucasnyLevelIndex(), 0);
    pf::SceneManager::LoadScene("L3");  // not through a launcher: the index still names L1
    scenario->Step(2);
    // The index was corrected from the loaded scene. Without that the completion below would be
    // stored under L1.
    EXPECT_EQ(LevelSystem::instance->SoucasnyLevelIndex(), 2);
    pf::LogCapture log;
    LevelSpousteniIngame::instance->LevelSplnen(15.f);
    EXPECT_TRUE(log.Contains("LevelIngame: Level splnen (L3)"));
    EXPECT_EQ(Stav("L3"), 1);
    EXPECT_EQ(Stav("L1"), 0);
}

TEST_F(LevelFlowTest, NextPreviousRestartAndMenuLoadTheirScenes) {
    ZapisHru({"L1", "L2", "L3"});
    // Unlocks L2 in advance; otherwise the move to the next level would be refused.
    pf::SecurePrefs().SetInt("L2", -1);
    Hraj(0).DalsiLevel();
    scenario->Step(2);
    EXPECT_EQ(LevelsTest::Aktivni(), "L2");
    EXPECT_EQ(LevelSystem::instance->SoucasnyLevelIndex(), 1);
    // The flag is static, so it can still be read after the scene that set it is gone.
    EXPECT_TRUE(LevelSpousteniIngame::restartDalsiVolej);

    LevelSpousteniIngame::instance->PredchoziLevel();
    scenario->Step(2);
    EXPECT_EQ(LevelsTest::Aktivni(), "L1");
    LevelSpousteniIngame::instance->PredchoziLevel();  // the first level's previous is itself
    scenario->Step(2);
    EXPECT_EQ(LevelsTest::Aktivni(), "L1");
    EXPECT_EQ(LevelSystem::instance->SoucasnyLevelIndex(), 0);

    pf::LogCapture log;
    LevelSpousteniIngame::instance->RestartLevelu();
    scenario->Step(2);
    EXPECT_EQ(LevelsTest::Aktivni(), "L1");
    EXPECT_TRUE(log.Contains("DialogManager: zaviram vsechna okna"));

    // Dropping the earlier events leaves the return to the menu as the only one to count.
    pf::Analytics::ClearEvents();
    LevelSpousteniIngame::instance->DoMenu();
    EXPECT_EQ(LevelSystem::instance->DoMenu(), true);
    scenario->Step(1);
    EXPECT_EQ(LevelsTest::Aktivni(), "Menu");
    ASSERT_EQ(pf::Analytics::Events().size(), 1u);
    EXPECT_EQ(pf::Analytics::Events()[0].values.at("Navrat do Menu"), pf::AnalyticsValue("L1"));
}

TEST_F(LevelFlowTest, ALockedNextLevelShowsTheMessageAndStays) {
    ZapisHru({"L1", "L2", "L3"});
    // Nothing is stored for L2, so it is still locked when the move is tried.
    LevelSpousteniIngame& lsi = Hraj(0);
    pf::LogCapture log;
    lsi.DalsiLevel();
    scenario->Step(1);
    EXPECT_TRUE(log.Contains("DialogManager: LEVEL IS\nLOCKED"));
    EXPECT_EQ(LevelsTest::Aktivni(), "L1");
    EXPECT_EQ(LevelSystem::instance->SoucasnyLevelIndex(), 0);
}

TEST_F(LevelFlowTest, OnTheLastLevelTheHintShowsTheEndAndNextGoesToTheMenu) {
    ZapisHru({"L1", "L2", "L3"});
    LevelSpousteniIngame& lsi = Hraj(2);
    // A time of 5 s is within the strictest threshold of 10 and earns three stars.
    lsi.LevelSplnen(5.f);
    EXPECT_TRUE(Aktivni("Ovladac"));
    scenario->StepSeconds(0.6);
    EXPECT_TRUE(Aktivni("Posledni"));
    EXPECT_FALSE(Aktivni("Dalsi"));
    EXPECT_TRUE(Aktivni("Mety 3"));
    // Completing the level may leave events behind, so they are cleared before checking that the
    // return sends none.
    pf::Analytics::ClearEvents();
    pf::LogCapture log;
    lsi.DalsiLevel();
    scenario->Step(1);
    EXPECT_TRUE(log.Contains("LevelIngame: Posledni level, vracim se do menu"));
    EXPECT_EQ(LevelsTest::Aktivni(), "Menu");
    EXPECT_TRUE(pf::Analytics::Events().empty());  // no return event from the last level
}

TEST_F(LevelFlowTest, ANextLevelThatCannotBeLoadedFallsBackToTheMenu) {
    ZapisHru({"L1", "Nikde"});
    // The level is unlocked so that the lock does not stop the move first and the load itself is
    // what fails.
    pf::SecurePrefs().SetInt("Nikde", -1);
    LevelSpousteniIngame& lsi = Hraj(0);
    pf::LogCapture log;
    lsi.DalsiLevel();
    scenario->Step(1);
    EXPECT_TRUE(log.Contains("scene \"Nikde\" is not in the build list"));
    EXPECT_EQ(LevelsTest::Aktivni(), "Menu");
    EXPECT_EQ(LevelSystem::instance->DoMenu(), true);
}

}  // namespace
}  // namespace pondhop::test
