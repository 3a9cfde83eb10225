// Leaderboards on the headset store: submission of stored best scores, the
// deletion rules, the tables that show the entries, the sign-in and the deep link.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/app_focus.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics.h"
#include "platform/services/store_service.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_widgets.h"
#include "scores/herni_sluzby_manager.h"
#include "scores/herni_sluzby_tlacitko.h"
#include "scores/oculus_manager.h"
#include "scores/skore_manager.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace {

using pondhop::HerniSluzbyManager;
using pondhop::OculusManager;
using pondhop::SkoreManager;
using pondhop::VR_System;

// Joins the captured lines into one text. Tests print it when a check fails, search it to compare
// the order of two messages, and measure its length.
std::string Vse(const pf::LogCapture& log) {
    std::string vse;
    for (const std::string& radek : log.Lines()) {
        vse += radek + "\n";
    }
    return vse;
}

// Asks for a line that is equal as a whole. A partial match would also accept a deep link that was
// logged longer than it should be.
bool MaRadek(const pf::LogCapture& log, const std::string& radek) {
    for (const std::string& r : log.Lines()) {
        if (r == radek) {
            return true;
        }
    }
    return false;
}

void SmazPreference() {
    for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
        for (const pf::PrefEntry& e : store->List()) {
            store->DeleteKey(e.key);
        }
    }
}

// Tests change `obchod` and the preferences first and call Spust afterwards, because Spust hands
// `obchod` to the store service just before the boot. Changes to the store during a run go through
// StoreService::Configure.
class SkoreManagerTest : public ::testing::Test {
protected:
    // Also called by hand for each row of a table of cases, so it resets the statics and `obchod`
    // as well as the preferences. Whatever a row prepares has to come after it.
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        SmazPreference();
        // The sign-in state is static. Cleared here, a true value after the boot proves that this
        // run signed in.
        HerniSluzbyManager::prihlasen = false;
        VR_System::vr = VR_System::VR::OculusGo;
        obchod = pf::StoreSettings{};
        // With no delay the replies arrive within a few steps, so the tests need not wait for
        // seconds.
        obchod.replyDelay = 0;
        pf::XR::LoadDevice("Oculus");  // the headset runtime is up
    }
    // Ends the scenario first and only then resets the statics it used. Tests with a table of
    // cases call it after each row, and the test framework calls it once more at the end, so it
    // has to bear running with no scenario left.
    void TearDown() override {
        scenario.reset();
        VR_System::vr = VR_System::VR::Vypnuto;
        HerniSluzbyManager::prihlasen = false;
        pf::StoreService::Configure({});
    }

    // Init holds the run-wide services (`skoreManager` = its settings JSON);
    // "Menu" holds `menu` (a JSON array of objects).
    void Spust(const std::string& skoreManager, const std::string& menu = "[]") {
        content.WriteProject({"Init", "Menu"});
        content.WriteScene("Init", R"([{"name": "Sluzby", "components": [
            {"type": "HerniSluzbyManager"}, {"type": "OculusManager"},
            {"type": "SkoreManager", "settings": )" +
                                       skoreManager + R"(}]}])");
        content.WriteScene("Menu", menu);
        // The store has to be set up before the boot, since the sign-in and the deep link are
        // already asked for while Init runs.
        pf::StoreService::Configure(obchod);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        // Enough frames for the sign-in to finish when replyDelay is 0; a test with a delay has to
        // step further itself.
        scenario->Step(3);
    }
    static SkoreManager& Sm() { return *SkoreManager::instance; }
    // Returns a reference into the table list of the live manager, so it is valid only as long as
    // the scenario is.
    static SkoreManager::NejlepsiSkore& T(int i) { return Sm().nejlepsiSkore[static_cast<size_t>(i)]; }

    // The board as the store reads it back: "name score" per entry.
    std::vector<std::string> Tabule(const std::string& board) {
        // Asks the store directly and not through the managers, so the result shows what really
        // reached the board. The reply writes into these locals by reference, so the scenario has
        // to be stepped before the function returns.
        std::vector<std::string> radky;
        bool hotovo = false;
        pf::StoreService::GetLeaderboardEntries(
            board, 50, pf::LeaderboardFilter::All, pf::LeaderboardStart::Top,
            [&](const pf::Status&, const std::vector<pf::LeaderboardEntry>& e) {
                for (const auto& z : e) {
                    radky.push_back(z.user.name + " " + std::to_string(z.score));
                }
                hotovo = true;
            });
        // One second also covers the half-second reply delay that one of the tests sets.
        scenario->StepSeconds(1);
        EXPECT_TRUE(hotovo);
        return radky;
    }

    pf::StoreSettings obchod;
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

// One table with board "cas" and score key "k", which makes its send flag "k_odesli". The text
// ends in a comma before `pole`, so at least one field has to be passed.
std::string JednaTabulka(const std::string& pole) {
    return R"({"nejlepsiSkore": [{"popisTabulky": "Cas", "idOculus": "cas", "klicSkore": "k", )" + pole +
           "}]}";
}

TEST_F(SkoreManagerTest, AStoredBestIsConvertedAndSentOnceFlagged) {
    // The stored best becomes a whole number for the board: "Dve" turns 12.345 into 1234.5 and
    // cuts it to 1234, and "CasIntAndroid" turns 12 into 12000. maximalniSkore is inclusive: 100
    // is sent, while 101 is treated like a missing value. Where there is no value to send, the
    // flag stays 1; after a successful send it becomes 0.
    const struct {
        const char* popis;
        const char* pole;    // table fields
        int ulozenoInt;      // stored whole (when no float)
        float ulozenoFloat;  // stored float (when not 0)
        int odesli;          // "_odesli" before
        const char* log;
        std::vector<std::string> tabule;
        int odesliPotom;
    } pripady[] = {
        {"two places truncate",
         R"("pocetDesetinnychMist": "Dve")",
         0,
         12.345f,
         1,
         "SM: Nove skore poslano: Cas: 1234",
         {"Player 1234"},
         0},
        {"whole seconds in ms",
         R"("pocetDesetinnychMist": "CasIntAndroid")",
         12,
         0.f,
         1,
         "SM: Nove skore poslano: Cas: 12000",
         {"Player 12000"},
         0},
        {"no stored best",
         R"("pocetDesetinnychMist": "Zadne")",
         0,
         0.f,
         1,
         "SM: Zadna hodnota pro: Cas",
         {},
         1},
        {"above the maximum", R"("maximalniSkore": 100)", 101, 0.f, 1, "SM: Zadna hodnota pro: Cas", {}, 1},
        {"at the maximum",
         R"("maximalniSkore": 100)",
         100,
         0.f,
         1,
         "SM: Nove skore poslano: Cas: 100",
         {"Player 100"},
         0},
        {"flag not set",
         R"("pocetDesetinnychMist": "Zadne")",
         5,
         0.f,
         0,
         "SM: Spoustec poslani nebyl aktivovan [0]",
         {},
         0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        SetUp();
        // A row with 0 in both columns writes no key at all, which is how the case without a
        // stored best is made.
        if (p.ulozenoFloat != 0.f) {
            pf::SecurePrefs().SetFloat("k", p.ulozenoFloat);
        } else if (p.ulozenoInt != 0) {
            pf::SecurePrefs().SetInt("k", p.ulozenoInt);
        }
        pf::Prefs().SetInt("k_odesli", p.odesli);
        // Opened before the boot on purpose, so a failure prints the start and the sign-in as
        // well.
        pf::LogCapture log;
        Spust(JednaTabulka(p.pole));
        ASSERT_TRUE(HerniSluzbyManager::prihlasen);
        Sm().PosliSkore(0);
        scenario->Step(3);
        EXPECT_TRUE(log.Contains(p.log)) << Vse(log);
        // True in every row, even where nothing went to the board: it says that the attempt is
        // over, not that a score was accepted.
        EXPECT_TRUE(T(0).skorePoslano);
        EXPECT_EQ(Tabule("cas"), p.tabule);
        // The default -1 tells a missing flag from one that was set to 0.
        EXPECT_EQ(pf::Prefs().GetInt("k_odesli", -1), p.odesliPotom);
        TearDown();
    }
}

TEST_F(SkoreManagerTest, ForcedFormsSendWhateverTheFlagSays) {
    pf::SecurePrefs().SetInt("a", 30);
    pf::SecurePrefs().SetInt("b", 40);
    pf::Prefs().SetInt("a_odesli", 0);
    pf::Prefs().SetInt("b_odesli", 0);
    Spust(R"({"nejlepsiSkore": [{"popisTabulky": "A", "idOculus": "a", "klicSkore": "a"},
                                {"popisTabulky": "B", "idOculus": "b", "klicSkore": "b"}]})");
    pf::LogCapture log;
    // Both flags are 0, so the flagged form would stop with the "nebyl aktivovan" line. With true
    // both tables are sent all the same.
    Sm().PosliSkore(true);
    scenario->Step(3);
    EXPECT_TRUE(log.Contains("SM: Nove skore poslano: A: 30"));
    EXPECT_TRUE(log.Contains("SM: Nove skore poslano: B: 40"));
    EXPECT_EQ(Tabule("a"), std::vector<std::string>{"Player 30"});

    log.Clear();
    pf::Prefs().SetInt("b_odesli", 1);
    // Sends the given 55 to table 1 in place of the stored 40. The flag stands for the stored
    // best, so it has to stay 1, or the 40 would never be sent by a flagged submission.
    Sm().PosliSkore(55.f, 1, false);
    scenario->Step(3);
    EXPECT_TRUE(log.Contains("SM: [Vynucene skore] 55"));
    EXPECT_TRUE(log.Contains("SM: Nove skore poslano: B: 55"));
    EXPECT_EQ(pf::Prefs().GetInt("b_odesli"), 1) << "the stored best (40) was not the value sent";
    EXPECT_FALSE(log.Contains(": A: ")) << "one table only";
}

TEST_F(SkoreManagerTest, AnOffBoardIsNeitherSentNorLoaded) {
    pf::SecurePrefs().SetInt("k", 7);
    pf::Prefs().SetInt("k_odesli", 1);
    // "<off>" as idOculus switches the table off on this headset, although an id for another
    // platform is filled in.
    Spust(R"({"nejlepsiSkore": [{"idOculus": "<off>", "idTabulkyAndroid": "android", "klicSkore": "k"}]})");
    pf::LogCapture log;
    // Even the forced form sends nothing, writes no line and leaves the flag alone, yet it marks
    // the attempt as over.
    Sm().PosliSkore(true);
    scenario->Step(3);
    EXPECT_TRUE(T(0).skorePoslano) << "waiting tables go on";
    EXPECT_EQ(log.Count("SM: "), 0) << Vse(log);
    EXPECT_EQ(pf::Prefs().GetInt("k_odesli"), 1);
    // A load that is asked for is refused as well, and the table does not enter the loading state.
    EXPECT_FALSE(Sm().TestNacteni(0, true));
    EXPECT_FALSE(T(0).nacitamTabulku);
}

TEST_F(SkoreManagerTest, AFailedWriteKeepsTheFlagForTheNextTry) {
    pf::SecurePrefs().SetInt("k", 40);
    pf::Prefs().SetInt("k_odesli", 1);
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"));
    obchod.failRequests = true;
    // Copies the settings in force and changes one field. The sign-in has already succeeded by
    // now, so it is the score write that fails and not the step before it.
    pf::StoreSettings selhani = pf::StoreService::Settings();
    selhani.failRequests = true;
    pf::StoreService::Configure(selhani);
    pf::LogCapture log;
    Sm().PosliSkore(0);
    scenario->Step(3);
    EXPECT_TRUE(log.Contains("SM(Oculus): Chyba, skore nebylo poslano"));
    EXPECT_FALSE(log.Contains("SM: Nove skore poslano"));
    // A failed write also ends the attempt, so a table waiting for it can go on; the flag below is
    // what keeps the score due for another try.
    EXPECT_TRUE(T(0).skorePoslano);
    EXPECT_EQ(pf::Prefs().GetInt("k_odesli"), 1);
}

TEST_F(SkoreManagerTest, ABestStoredWhileTheWriteTravelsStaysFlagged) {
    obchod.replyDelay = 0.5;
    pf::SecurePrefs().SetInt("k", 40);
    pf::Prefs().SetInt("k_odesli", 1);
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne", "mensiJeLepsi": true)"));
    // With half a second per reply the three frames in Spust are too few for the sign-in.
    scenario->StepSeconds(1.5);
    ASSERT_TRUE(HerniSluzbyManager::prihlasen);
    Sm().PosliSkore(0);
    // The write with 40 is already on its way. If its reply cleared the flag, the 35 stored
    // meanwhile would be left out by the next flagged submission.
    pf::SecurePrefs().SetInt("k", 35);  // a new best, flag set again by its keeper
    pf::Prefs().SetInt("k_odesli", 1);
    // Opened after the call, so the line below was written when the reply arrived and not when the
    // write was started.
    pf::LogCapture log;
    scenario->StepSeconds(1);
    EXPECT_TRUE(log.Contains("SM: Nove skore poslano: Cas: 40"));
    EXPECT_EQ(pf::Prefs().GetInt("k_odesli"), 1) << "35 is still to be sent";
    // Nothing new is stored during this write, so its reply may clear the flag.
    Sm().PosliSkore(0);
    scenario->StepSeconds(1);
    EXPECT_EQ(pf::Prefs().GetInt("k_odesli"), 0);
    scenario->StepSeconds(1);
    EXPECT_EQ(Tabule("cas"), std::vector<std::string>{"Player 35"}) << "on a time board the lower wins";
}

TEST_F(SkoreManagerTest, WithoutASignInTheSubmissionGivesUpAfterTenSeconds) {
    // The store refuses the player, so the sign-in fails and the submission has nothing to go on
    // with.
    obchod.entitled = false;
    pf::SecurePrefs().SetInt("k", 40);
    pf::Prefs().SetInt("k_odesli", 1);
    pf::LogCapture log;
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"));
    EXPECT_TRUE(log.Contains("OculusManager: Nemohu se prihlasit")) << Vse(log);
    EXPECT_FALSE(HerniSluzbyManager::prihlasen);
    Sm().PosliSkore(0);
    // 9 s lies inside the 10 s the submission waits, and the next step brings the total to 10.5 s.
    // Giving up ends the attempt but leaves the flag at 1, so the score remains due.
    scenario->StepSeconds(9);
    EXPECT_FALSE(T(0).skorePoslano);
    scenario->StepSeconds(1.5);
    EXPECT_TRUE(log.Contains("SM: Nemohl jsem se dlouho prihlasit, prerusuji posilani skore ..."));
    EXPECT_TRUE(T(0).skorePoslano);
    EXPECT_EQ(pf::Prefs().GetInt("k_odesli"), 1);
    // Without a sign-in the player still has a name to show.
    EXPECT_EQ(HerniSluzbyManager::instance->JmenoHrace(), "Player");
}

TEST_F(SkoreManagerTest, ASceneLoadStartsEveryTableUnsentAgain) {
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"));
    // Nothing is stored under "k", so no score is sent, but the attempt counts as done, and that
    // is the state the scene load has to undo.
    Sm().PosliSkore(0);
    scenario->Step(2);
    ASSERT_TRUE(T(0).skorePoslano);
    pf::SceneManager::LoadScene("Menu");
    scenario->Step();
    EXPECT_FALSE(T(0).skorePoslano);
}

TEST_F(SkoreManagerTest, DeletionRulesRunOnceOrAtEveryStart) {
    // indexTabulky points into the nejlepsiSkore list. The first rule runs a single time, the
    // second at every start, and the third at every start but only for a table whose send flag is
    // no longer set.
    const std::string nastaveni =
        R"({"nejlepsiSkore": [{"klicSkore": "a"}, {"klicSkore": "b"}, {"klicSkore": "c"}],
        "mazani": [{"klic": "jednou", "indexTabulky": [0]},
                   {"klic": "vzdy", "smazVzdy": {"aktivni": true}, "indexTabulky": [1]},
                   {"klic": "poslane", "smazVzdy": {"aktivni": true, "jenomPoslane": true}, "indexTabulky": [2]}]})";
    // Only the flag of "c" varies, because the third rule is the one that looks at it.
    const auto uloz = [](int a, int b, int c, int odesliC) {
        pf::SecurePrefs().SetInt("a", a);
        pf::SecurePrefs().SetInt("b", b);
        pf::SecurePrefs().SetInt("c", c);
        pf::Prefs().SetInt("a_odesli", 1);
        pf::Prefs().SetInt("b_odesli", 1);
        pf::Prefs().SetInt("c_odesli", odesliC);
    };
    uloz(1, 2, 3, 1);
    pf::LogCapture log;
    Spust(nastaveni);
    // Deleting a score also clears its send flag, as a flag without a score would have nothing to
    // send.
    EXPECT_FALSE(pf::SecurePrefs().HasKey("a"));
    EXPECT_EQ(pf::Prefs().GetInt("a_odesli"), 0);
    EXPECT_FALSE(pf::SecurePrefs().HasKey("b"));
    EXPECT_EQ(pf::Prefs().GetInt("b_odesli"), 0);
    EXPECT_EQ(pf::SecurePrefs().GetInt("c"), 3) << "not sent yet: kept";
    EXPECT_TRUE(log.Contains("SM: Mazu tabulky jednou [a]"));
    EXPECT_TRUE(log.Contains("SM: Mazu tabulky vzdy [b]"));
    // The mark that the one-time rule has run; its name ends in the rule's klic. It lies in Prefs,
    // so it lasts beyond the scenario and is what holds the rule back in the second run.
    EXPECT_EQ(pf::Prefs().GetInt("SkoreManager_mazani_jednou"), 1);
    scenario.reset();

    // The stores are kept as the first run left them, mark included, and just the scores and flags
    // are set again. "c" is now marked as sent, so this time it goes.
    uloz(1, 2, 3, 0);  // the second run of the game
    pf::LogCapture druhy;
    Spust(nastaveni);
    EXPECT_EQ(pf::SecurePrefs().GetInt("a"), 1) << "the one-time rule has run";
    EXPECT_FALSE(pf::SecurePrefs().HasKey("b"));
    EXPECT_FALSE(pf::SecurePrefs().HasKey("c"));
    EXPECT_TRUE(druhy.Contains("SM: Mazu poslane tabulky vzdy [c]"));
    EXPECT_FALSE(druhy.Contains("jednou"));
}

TEST_F(SkoreManagerTest, ATableLoadsAfterTheSubmissionAndShowsRankedRows) {
    // Fills the board before the boot with two other players, so that the player's 700 has to land
    // between 900 and 500.
    pf::Prefs().SetString("store.leaderboard:cas",
                          R"({"7": {"score": 900, "name": "<b>bob</b> the very long", "order": 0},
                              "8": {"score": 500, "name": "eva", "order": 1}})");
    pf::SecurePrefs().SetInt("k", 700);
    pf::Prefs().SetInt("k_odesli", 1);
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"), R"([
      {"name": "Tabulka", "components": [{"type": "SkoreManagerTabulka", "settings": {
         "nacteni": {"aktivni": true}, "vyplneni": {"pocetHracu": 10,
           "jmeno": {"text": "@jmena#Text"}, "skore": {"text": "@skore#Text"}}}}]},
      {"id": "jmena", "name": "Jmena", "components": [{"type": "Text"}]},
      {"id": "skore", "name": "Skore", "components": [{"type": "Text"}]}])");
    pf::LogCapture log;
    pf::SceneManager::LoadScene("Menu");
    // The table is now in place and waiting; the submission is started only after that, so the
    // order of the two can be checked.
    scenario->Step(2);
    Sm().PosliSkore(0);
    scenario->Step(6);
    EXPECT_TRUE(log.Contains("SM: Nove skore poslano: Cas: 700"));
    EXPECT_TRUE(log.Contains("OculusManager: Player | skore 700 | ID cas")) << Vse(log);
    // Angle brackets in a name are replaced by similar characters, so a player's name cannot act
    // as markup in the text. Names are also upper-cased and cut, here after "THE", and each row
    // begins with its rank.
    EXPECT_EQ(pf::Find("/Jmena")->GetComponent<pf::Text>()->text,
              "1. \u2039B\u203ABOB\u2039/B\u203A THE\n2. PLAYER\n3. EVA\n");
    EXPECT_EQ(pf::Find("/Skore")->GetComponent<pf::Text>()->text, "900\n700\n500\n");
    // The position in the joined log stands for time: the score was sent before the list was read,
    // so the list already contains it.
    EXPECT_LT(Vse(log).find("SM: Nove skore poslano"), Vse(log).find("OculusManager: Player | skore"));
}

TEST_F(SkoreManagerTest, ATableWhoseSubmissionNeverStartsLoadsAfterTenSeconds) {
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"), R"([
      {"name": "Tabulka", "components": [{"type": "SkoreManagerTabulka", "settings": {
         "nacteni": {"aktivni": true}, "vyplneni": {"jmeno": {"text": "@jmena#Text"}}}}]},
      {"id": "jmena", "name": "Jmena", "components": [{"type": "Text"}]}])");
    // No PosliSkore follows, so skorePoslano stays false and the table has to rely on its own time
    // limit: still waiting at 9 s, loaded by 10.5 s.
    pf::SceneManager::LoadScene("Menu");
    scenario->StepSeconds(9);
    EXPECT_FALSE(T(0).nacitamTabulku) << "still waiting for the submission";
    scenario->StepSeconds(1.5);
    EXPECT_TRUE(T(0).SeznamHracuNacten());
    EXPECT_EQ(pf::Find("/Jmena")->GetComponent<pf::Text>()->text, "") << "an empty board";
}

TEST_F(SkoreManagerTest, ALoadErrorLeavesTheListLoadedAndEmpty) {
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"));
    // Failing requests are switched on after the boot, so the sign-in is done and the load itself
    // is what fails.
    pf::StoreSettings selhani = pf::StoreService::Settings();
    selhani.failRequests = true;
    pf::StoreService::Configure(selhani);
    pf::LogCapture log;
    OculusManager::instance->SeznamHracuNacti(0, 10, pf::LeaderboardFilter::All, pf::LeaderboardStart::Top,
                                              true);
    // The reply has not been processed yet, so a second request is turned down while the first is
    // under way.
    EXPECT_FALSE(Sm().TestNacteni(0, false)) << "loading";
    EXPECT_TRUE(log.Contains("SM: Cas tabulka se jeste nacita"));
    scenario->Step(3);
    EXPECT_TRUE(log.Contains("OculusManager: Skore ziskavani chyba"));
    // An error also counts as loaded, with an empty list, and ends the loading state; code that
    // waits for the list would otherwise wait on.
    EXPECT_TRUE(T(0).SeznamHracuNacten());
    EXPECT_FALSE(T(0).nacitamTabulku);
    EXPECT_TRUE(T(0).seznamHracu.empty());
}

TEST_F(SkoreManagerTest, TheDeepLinkIsKeptWholeAndLoggedCut) {
    // 10 KB of control characters in front of a readable end. The log line shows the end alone, so
    // control characters are dropped before the cut to 64 bytes; cutting first would leave nothing
    // to show.
    const std::string dlouhy = std::string(10 * 1024, '\x07') + "king_of_the_hill";
    // The value is kept byte for byte, with "NONE" for an empty link, while the logged form is
    // filtered and cut: 100 letters and a line break are logged as 64 letters.
    const struct {
        std::string deepLink;
        std::string hodnota;
        std::string log;
    } pripady[] = {
        {"", "NONE", "Oculus Manager [Deep link]: zadna link hodnota"},
        {"king_of_the_hill", "king_of_the_hill", "Oculus Manager [Deep link]: king_of_the_hill"},
        {dlouhy, dlouhy, "Oculus Manager [Deep link]: king_of_the_hill"},
        {std::string(100, 'x') + "\n", std::string(100, 'x') + "\n",
         "Oculus Manager [Deep link]: " + std::string(64, 'x')},
        // "ž" is two bytes; the 64-byte cut falls between them and drops both.
        {std::string(63, 'x') + "\u017e" + "y", std::string(63, 'x') + "\u017e" + "y",
         "Oculus Manager [Deep link]: " + std::string(63, 'x')},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.log);
        SetUp();
        // Set after SetUp, which replaces `obchod`, and before Spust, which passes it on.
        obchod.deepLink = p.deepLink;
        pf::LogCapture log;
        Spust("{}");
        scenario->Step(3);
        // Compared inside EXPECT_TRUE, so a failure does not print both 10 KB strings as EXPECT_EQ
        // would.
        EXPECT_TRUE(OculusManager::instance->DeepLinkHodnota() == p.hodnota) << "compared whole";
        EXPECT_EQ(log.Count("Oculus Manager [Deep link]: "), 1);
        EXPECT_TRUE(MaRadek(log, p.log)) << Vse(log).substr(0, 300);
        // The limit covers the whole captured log, so a single uncut copy of the 10 KB link
        // anywhere in it would exceed it.
        EXPECT_LT(Vse(log).size(), 1000u) << "no line carries the whole link";
        TearDown();
    }
}

TEST_F(SkoreManagerTest, DeepLinkEntriesShowWhatTheLaunchAsksFor) {
    // The entry has one branch for the case that the link matches and one for the case that it
    // does not. A match shows "Kral" and disables the button; otherwise "Kral" is hidden and the
    // button is clicked. No link value is given, so the default applies, which the rows show to be
    // "king_of_the_hill".
    const std::string menu = R"([
      {"name": "Odkaz", "components": [{"type": "OculusDeeplink", "settings": {"deeplink": [
         {"splneno": {"zobraz": ["@kral"], "deinteraktivuj": ["@hrat#Button"]},
          "nesplneno": {"schovej": ["@kral"], "metody": {"tlacitka": ["@hrat#Button"]}}}]}}]},
      {"id": "kral", "name": "Kral", "active": false},
      {"id": "hrat", "name": "Hrat", "components": [{"type": "Button", "settings": {
         "onClick": [{"target": "@hrat#AnalyticsTlacitko", "method": "Proved"}]}}, {"type": "AnalyticsTlacitko"},
         {"type": "AnalyticsManager"}]}])";
    // `kliknuti` counts analytics events: the click made by the second branch runs Proved on the
    // AnalyticsTlacitko, which leaves one event. The link with "_2" behind it must not match, so a
    // common beginning is not enough.
    const struct {
        const char* deepLink;
        bool kral;
        bool interaktivni;
        size_t kliknuti;
    } pripady[] = {
        {"", false, true, 1}, {"king_of_the_hill", true, false, 0}, {"king_of_the_hill_2", false, true, 1}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.deepLink);
        SetUp();
        // The events are static and would otherwise add up from row to row.
        pf::Analytics::ClearEvents();
        obchod.deepLink = p.deepLink;
        Spust("{}", menu);
        pf::SceneManager::LoadScene("Menu");
        scenario->StepSeconds(2);
        const pf::GameObject* kral = nullptr;
        // "Kral" starts inactive, so it is looked for among the root objects by name, whether
        // active or not.
        for (pf::GameObject* o : pf::RootObjects()) {
            if (o->Name() == "Kral") {
                kral = o;
            }
        }
        ASSERT_NE(kral, nullptr);
        EXPECT_EQ(kral->ActiveSelf(), p.kral);
        EXPECT_EQ(pf::Find("/Hrat")->GetComponent<pf::Button>()->interactable, p.interaktivni);
        EXPECT_EQ(pf::Analytics::Events().size(), p.kliknuti);
        TearDown();
    }
}

TEST_F(SkoreManagerTest, TheServicesButtonHidesItselfAndReloadsWhenTheGameReturns) {
    Spust(JednaTabulka(R"("pocetDesetinnychMist": "Zadne")"), R"([
      {"name": "Tlacitko", "components": [{"type": "HerniSluzbyTlacitko", "settings": {
         "tabulka": "SkoreSeznam", "seznamHracu": {"vynutNacteni": true, "kolikHracu": 5}}}]}])");
    pf::SceneManager::LoadScene("Menu");
    // Lets the button start up and hide itself; the pointer taken below is to a component on an
    // inactive object.
    scenario->Step(2);
    pondhop::HerniSluzbyTlacitko* tlacitko = nullptr;
    for (pf::GameObject* o : pf::RootObjects()) {
        if (o->Name() == "Tlacitko") {
            tlacitko = o->GetComponent<pondhop::HerniSluzbyTlacitko>();
            EXPECT_FALSE(o->ActiveSelf());
        }
    }
    ASSERT_NE(tlacitko, nullptr);
    pf::LogCapture log;
    // Called directly, since a hidden button cannot be clicked. It opens the leaderboards and arms
    // one reload for the moment the game gets the focus back.
    tlacitko->Proved();
    EXPECT_EQ(pf::Prefs().GetInt("prvniManualniPrihlaseni"), 1);
    EXPECT_TRUE(log.Contains("SM: Zobrazuji vsechna skore"));
    // Losing the focus alone must not reload; the list is fetched when the player returns.
    pf::AppFocus::SetFocused(false);
    EXPECT_FALSE(log.Contains("HST: Vynucuji nacitani seznamy hracu"));
    pf::AppFocus::SetFocused(true);
    EXPECT_EQ(log.Count("HST: Vynucuji nacitani seznamy hracu"), 1);
    EXPECT_TRUE(T(0).nacitamTabulku) << "the board loads again";
    // A second round without another click: the reload was used up by the first return, so the
    // count stays at 1.
    pf::AppFocus::SetFocused(false);
    pf::AppFocus::SetFocused(true);
    EXPECT_EQ(log.Count("HST: Vynucuji nacitani seznamy hracu"), 1) << "once per click";
}

}  // namespace
