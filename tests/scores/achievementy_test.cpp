// Achievements: unlocking by name (ASCII case-insensitive), the stored flags,
// the pop-up and sounds, and the threshold component of a level.

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "platform/render/audio.h"
#include "platform/ui/ui_widgets.h"
#include "scores/achievementy_manager.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace {

using pondhop::AchievementyManager;
using pondhop::VR_System;

// Reads a file in binary mode, so the bytes of the WAV arrive with no newline translation. A file
// that cannot be opened yields an empty string, not an error.
std::string Soubor(const std::string& cesta) {
    std::ifstream in(cesta, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests share one shape: put flags in the preference stores, call Spust to write the scenes
// and boot them, then act through Am() and look at the canvas, the sound count or the log. The
// members are destroyed in reverse order, so the scenario ends before the content directory it was
// started from.
class AchievementyTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        // Unlocks are kept in SecurePrefs, so a flag left by an earlier test would make
        // AchievementSplnen return false here.
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void TearDown() override {
        // The scenario ends while the VR mode chosen by the test is still set; after that the
        // static goes back to its default for the next test.
        scenario.reset();
        VR_System::vr = VR_System::VR::Vypnuto;
    }

    // Init holds the manager with `achievementy` (a JSON array) and `navic`
    // extra settings (each followed by ","), a pop-up template, a canvas
    // and a sound player; "Level" holds `level` objects.
    void Spust(const std::string& achievementy, const std::string& navic = "",
               const std::string& level = "[]") {
        // The project, the sound and both scenes have to be on disk before the Scenario is built
        // on this directory and boots from it.
        content.WriteProject({"Init", "Level"});
        content.Write("assets/audio/click.wav",
                      Soubor(std::string(PONDHOP_CONTENT_DIR) + "/assets/audio/click.wav"));
        content.WriteScene("Init",
                           R"([
          {"name": "Sluzby", "components": [{"type": "AudioSource"}, {"type": "AchievementyManager", "settings": {)" +
                               navic + R"(
             "achievement": )" +
                               achievementy + R"(, "audioSource": "@zvuk#AudioSource",
             "zvukObecnyAchievmentu": "asset:assets/audio/click.wav",
             "canvasAchievementu": "@platno", "instancovaneGUI": "template:Popup"}}], "id": "zvuk"},
          {"id": "platno", "name": "Platno"}])",
                           R"("templates": {"Popup": {"name": "Popup", "children": [
              {"name": "Napis", "components": [{"type": "Text"}]}]}})");
        content.WriteScene("Level", level);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        // ASSERT_TRUE leaves the function with a plain return, which is why Spust has to return
        // void.
        ASSERT_TRUE(scenario->Boot("Init"));
        scenario->Step();
    }
    // Dereferences the instance without a check, so it may be called only after Spust has booted
    // the Init scene.
    static AchievementyManager& Am() { return *AchievementyManager::instance; }
    // Pop-ups are created as children of the canvas object, which the scene gives no children of
    // its own, so the child count is the number of pop-ups.
    static int Okna() { return static_cast<int>(pf::Find("/Platno")->GetTransform().ChildCount()); }
    static int Zvuky() { return pf::Find("/Sluzby")->GetComponent<pf::AudioSource>()->OneShotCount(); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(AchievementyTest, NamesMatchWithoutCaseAndUnlockOnce) {
    Spust(R"([{"nazev": "Rychly Skokan"}, {"nazev": "ice"}])");
    // Opened after Spust, so the lines written during the boot are not in it.
    pf::LogCapture log;
    EXPECT_TRUE(Am().AchievementSplnen("rychly SKOKAN"));
    // The storage key is the upper-cased name, so a difference in case between the settings and
    // the caller still leads to one flag.
    EXPECT_EQ(pf::SecurePrefs().GetInt("RYCHLY SKOKAN"), 1);
    EXPECT_TRUE(Am().achievement[0].stav);
    // The log and the pop-up use the spelling from the settings, "Rychly Skokan", not the one
    // passed by the caller.
    EXPECT_TRUE(log.Contains("AM: Ukladam nove splneny achievment lokalne Rychly Skokan"));
    ASSERT_EQ(Okna(), 1);
    const pf::Transform& okno = *pf::Find("/Platno")->GetTransform().Child(0);
    EXPECT_EQ(okno.LocalScale().x, 0.f) << "the pop-up's animation grows it";
    EXPECT_EQ(okno.GetGameObject().GetComponentInChildren<pf::Text>()->text, "Rychly Skokan");
    EXPECT_EQ(Zvuky(), 1);

    // Emptied so that the check below proves the repeated call writes no line at all.
    log.Clear();
    EXPECT_FALSE(Am().AchievementSplnen("Rychly Skokan")) << "already unlocked";
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Okna(), 1);
    EXPECT_EQ(Zvuky(), 1);

    // A Turkish locale upper-cases 'i' to a dotted capital; the key stays ASCII.
    const char* predchozi = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next setlocale call, so the name is
    // copied before the locale changes.
    const std::string puvodni = predchozi ? predchozi : "C";
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_TRUE(Am().AchievementSplnen("ICE"));
    std::setlocale(LC_ALL, puvodni.c_str());
    EXPECT_EQ(pf::SecurePrefs().GetInt("ICE"), 1);

    // An unknown name returns false just as an already unlocked one does; the log line is what
    // tells the two apart.
    EXPECT_FALSE(Am().AchievementSplnen("Neznamy"));
    EXPECT_TRUE(log.Contains("AchManager: Nebyl nalezen achievement: Neznamy"));

    // No frame has run since the unlocks, so the pop-ups of "Rychly Skokan" and "ice" are both
    // still there at this point. The scene does not set autoDestroyGUI, so its default applies.
    scenario->StepSeconds(5.5);
    EXPECT_EQ(Okna(), 0) << "removed after autoDestroyGUI";
}

TEST_F(AchievementyTest, TwoAchievementsOfOneNameUnlockInTurn) {
    // Both entries lead to the key MOUCHY. The first call stores it, yet the second call still
    // succeeds, because the second entry's stav is false in memory. The third call finds both
    // entries unlocked and returns false without the "not found" line.
    Spust(R"([{"nazev": "Mouchy"}, {"nazev": "MOUCHY"}])");
    EXPECT_TRUE(Am().AchievementSplnen("mouchy"));
    EXPECT_TRUE(Am().achievement[0].stav);
    EXPECT_FALSE(Am().achievement[1].stav);
    EXPECT_TRUE(Am().AchievementSplnen("mouchy"));
    EXPECT_TRUE(Am().achievement[1].stav);
    pf::LogCapture log;
    EXPECT_FALSE(Am().AchievementSplnen("mouchy"));
    EXPECT_FALSE(log.Contains("Nebyl nalezen"));
}

TEST_F(AchievementyTest, InVrTheSoundPlaysWithoutAPopUpUnlessAsked) {
    // Set before the boot, so the manager is created in VR mode and not merely asked to unlock in
    // it.
    VR_System::vr = VR_System::VR::OculusGo;
    Spust(R"([{"nazev": "A", "zvukSplneni": "asset:assets/audio/click.wav"}, {"nazev": "B"}])");
    EXPECT_TRUE(Am().AchievementSplnen("a"));
    EXPECT_EQ(Okna(), 0);
    EXPECT_EQ(Zvuky(), 2) << "the common sound, then the achievement's own";
    // Spust builds the new Scenario before the old pointer is released, so without this reset two
    // of them would exist at once.
    scenario.reset();

    // The first run unlocked "A" but not "B", so no stored flag stands in the way of unlocking "B"
    // here.
    Spust(R"([{"nazev": "B"}])", R"("vizualProVR": true,)");
    EXPECT_TRUE(Am().AchievementSplnen("b"));
    EXPECT_EQ(Okna(), 1);
}

TEST_F(AchievementyTest, UnlockedAchievementsAreReadAtCreation) {
    // The flag is written under the upper-case key and before the boot, because the manager reads
    // the flags when it is created. The log capture also has to be open by then.
    pf::SecurePrefs().SetInt("STARY", 1);
    pf::LogCapture log;
    Spust(R"([{"nazev": "stary"}, {"nazev": "novy"}])");
    EXPECT_TRUE(Am().achievement[0].stav);
    EXPECT_FALSE(Am().achievement[1].stav);
    EXPECT_TRUE(log.Contains("AM: Achievement stary splnen drive"));
    EXPECT_EQ(log.Count("splnen drive"), 1);
}

TEST_F(AchievementyTest, ThresholdsIncludeEqualityAndAreTestedOnceAfterTheDelay) {
    // With hodnota 10 the four rules give 10 >= 10 true, 10 <= 10 true, 10 >= 10.5 false and 10 <=
    // 9.5 false, so the first two achievements unlock and the last two do not.
    Spust(R"([{"nazev": "vetsi"}, {"nazev": "mensi"}, {"nazev": "vys"}, {"nazev": "niz"}])", "",
          R"([{"name": "Test", "components": [{"type": "AchievementySplneny", "settings": {
               "hodnota": 10, "jakCastoTestovat": 1, "achievementy": [
                 {"nazev": "vetsi", "testHodnoty": "VetsiRovno", "testovanaHodnota": 10},
                 {"nazev": "mensi", "testHodnoty": "MensiRovno", "testovanaHodnota": 10},
                 {"nazev": "vys", "testHodnoty": "VetsiRovno", "testovanaHodnota": 10.5},
                 {"nazev": "niz", "testHodnoty": "MensiRovno", "testovanaHodnota": 9.5}]}}]}])");
    // The threshold component sits in "Level", so its delay begins with this load, while the
    // manager created in Init stays reachable through Am().
    pf::SceneManager::LoadScene("Level");
    // 0.8 s is short of the delay of 1 s; the further 0.5 s below brings the total to 1.3 s.
    scenario->StepSeconds(0.8);
    EXPECT_FALSE(Am().achievement[0].stav) << "not before jakCastoTestovat";
    scenario->StepSeconds(0.5);
    EXPECT_TRUE(Am().achievement[0].stav);
    EXPECT_TRUE(Am().achievement[1].stav);
    EXPECT_FALSE(Am().achievement[2].stav);
    EXPECT_FALSE(Am().achievement[3].stav);
}

}  // namespace
