// The best score of a level: evaluation at level end, the end-screen texts,
// rounding and storing, the storage key and the HUD label.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui_widgets.h"
#include "scores/nejlepsi_skore_manager.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/gui_zvetsuj_hodnotu.h"

namespace {

using pondhop::NejlepsiSkoreManager;

// Most tests store a best under "k", start the scene with Spust and read the outcome from three
// places: the text objects, the score in SecurePrefs and the "_odesli" flag in Prefs.
class NejlepsiSkoreTest : public ::testing::Test {
protected:
    // The tests that go through a table of cases also call this by hand for each row, so it must
    // be repeatable: the types are registered once, and both stores are emptied every time.
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
    }

    // A scene "Uroven" with the keeper on "Level" (settings spliced in, each
    // followed by ",") and the texts "/Canvas/Hra", "/Canvas/Soucasne" and
    // "/Canvas/Nejlepsi" (that one starting as `nejlepsiText`); `dohrano`
    // adds end-screen settings, each followed by ",".
    void Spust(const std::string& nastaveni, const std::string& nejlepsiText = "",
               const std::string& dohrano = "") {
        content.WriteProject({"Init", "Uroven"});
        content.WriteScene("Init", "[]");
        // `nastaveni` and `dohrano` stand in front of another key, hence the trailing comma they
        // need; left empty, they still give valid JSON. `nejlepsiText` goes unescaped into a JSON
        // string, so a quote or a line break in it would break the scene.
        content.WriteScene("Uroven", R"([
          {"name": "Level", "components": [{"type": "NejlepsiSkoreManager", "settings": {)" +
                                         nastaveni + R"(
             "nejlepsiSkore": {"hra": {"text": "@hra#Text"}, "dohrano": {)" +
                                         dohrano + R"("text": "@nejlepsi#Text"}},
             "soucasneSkore": {"dohrano": {"text": "@soucasne#Text"}}}}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
             {"id": "hra", "name": "Hra", "components": [{"type": "Text"}]},
             {"id": "soucasne", "name": "Soucasne", "components": [{"type": "Text"}]},
             {"id": "nejlepsi", "name": "Nejlepsi", "components": [{"type": "Text", "settings": {"text": ")" +
                                         nejlepsiText + R"("}}]}]}])");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Uroven"));
        scenario->Step();
    }
    // Looks the component up at each call, so after a reset and a new Spust it yields the keeper
    // of the new scene. A reference kept across the reset would dangle.
    NejlepsiSkoreManager& Nsm() { return *pf::Find("/Level")->GetComponent<NejlepsiSkoreManager>(); }
    std::string Text(const char* jmeno) {
        return pf::Find(std::string("/Canvas/") + jmeno)->GetComponent<pf::Text>()->text;
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

// Gives the two settings blocks with the trailing comma that Spust expects and always uses the key
// "k". `mist` also settles how the score is stored: as an int for 0 places, as a float for more.
std::string Nastaveni(const char* typ, int mist) {
    return std::string(R"("nastaveni": {"typ": ")") + typ + R"(", "desetinnychMist": )" +
           std::to_string(mist) + R"(}, "uloziste": {"klic": "k"},)";
}

TEST_F(NejlepsiSkoreTest, AFinishedLevelIsComparedWithTheStoredBest) {
    // `vysledek` is true only when an earlier best existed and was beaten. A first score returns
    // false too, but it is stored and flagged for sending, so `vysledek` and `odesli` differ in
    // the rows without a best. An equal or worse score changes neither the store nor the flag.
    const struct {
        const char* popis;
        const char* typ;
        int mist;
        std::optional<float> ulozeno;  // the best before, none = no key
        float skore;
        bool vysledek;
        const char* nejlepsiText;
        const char* soucasneText;
        float ulozenoPotom;
        bool odesli;
        const char* log;
    } pripady[] = {
        {"lower beats", "MensiJeLepsi", 1, 12.5f, 11.2f, true, "NEW BEST SCORE\n", "YOUR SCORE\n11.2", 11.2f,
         true, "NSM: padl novy rekord"},
        {"lower, equal is not better", "MensiJeLepsi", 1, 12.5f, 12.5f, false, "BEST\n12.5",
         "YOUR SCORE\n12.5", 12.5f, false, nullptr},
        {"lower, worse", "MensiJeLepsi", 1, 12.5f, 13.f, false, "BEST\n12.5", "YOUR SCORE\n13.0", 12.5f,
         false, nullptr},
        {"higher beats", "VetsiJeLepsi", 0, 40.f, 41.f, true, "NEW BEST SCORE\n", "YOUR SCORE\n41", 41.f,
         true, "NSM: padl novy rekord"},
        {"higher, equal is not better", "VetsiJeLepsi", 0, 40.f, 40.f, false, "BEST\n40", "YOUR SCORE\n40",
         40.f, false, nullptr},
        {"no best yet", "MensiJeLepsi", 2, std::nullopt, 30.456f, false, "NO BEST", "YOUR SCORE\n30.46",
         30.456f, true, "NSM: zadny predchozi rekord"},
        {"a stored 0 is no best: even a worse score is kept", "VetsiJeLepsi", 1, 0.f, 3.f, false, "NO BEST",
         "YOUR SCORE\n3.0", 3.f, true, "NSM: zadny predchozi rekord"},
        {"0 places store the score truncated", "MensiJeLepsi", 0, std::nullopt, 10.9f, false, "NO BEST",
         "YOUR SCORE\n11", 10.f, true, "NSM: zadny predchozi rekord"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // The row before left its score and flag in the stores; without this the "no best yet" row
        // would find a best.
        SetUp();
        if (p.ulozeno) {
            // The value has to be stored with the type the keeper uses for this number of places,
            // otherwise the row would not start from the best it describes.
            if (p.mist > 0) {
                pf::SecurePrefs().SetFloat("k", *p.ulozeno);
            } else {
                pf::SecurePrefs().SetInt("k", static_cast<int>(*p.ulozeno));
            }
        }
        Spust(Nastaveni(p.typ, p.mist));
        // Opened after the boot, so the count below covers the evaluation alone.
        pf::LogCapture log;
        EXPECT_EQ(Nsm().ZapisNejlepsiSkore(p.skore), p.vysledek);
        EXPECT_EQ(Text("Nejlepsi"), p.nejlepsiText);
        // The shown score is rounded to the configured places: 30.456 with 2 places appears as
        // 30.46, and 10.9 with 0 places appears as 11.
        EXPECT_EQ(Text("Soucasne"), p.soucasneText);
        if (p.mist > 0) {
            // With decimal places the store keeps the score as it came, 30.456 and not the 30.46
            // on the screen.
            EXPECT_FLOAT_EQ(pf::SecurePrefs().GetFloat("k"), p.ulozenoPotom);
        } else {
            // With 0 places the score is cut to an int, so 10.9 is stored as 10 although the
            // screen says 11.
            EXPECT_EQ(pf::SecurePrefs().GetInt("k"), static_cast<int>(p.ulozenoPotom));
        }
        // The default 0 makes a flag that was never written count the same as one that is not set.
        EXPECT_EQ(pf::Prefs().GetInt("k_odesli", 0), p.odesli ? 1 : 0);
        // A score that brings no new best writes no "NSM: " line, so the expected count is 0 for
        // the rows whose log is null.
        EXPECT_EQ(log.Count("NSM: "), p.log ? 1 : 0);
        if (p.log) {
            EXPECT_TRUE(log.Contains(p.log));
        }
        // Ends the run before the next row's SetUp empties the stores.
        scenario.reset();
    }
}

TEST_F(NejlepsiSkoreTest, TheBestIsReadBackRoundedHalfToEven) {
    // 2.25 and 2.75 are exact in binary, so they are real ties: 22.5 tenths go to the even 22,
    // giving 2.2, and 27.5 tenths go to the even 28, giving 2.8. 12.349 is no tie and simply
    // rounds down to 12.3.
    const struct {
        float ulozeno;
        float precteno;
        const char* text;
    } pripady[] = {{2.25f, 2.2f, "BEST\n2.2"}, {2.75f, 2.8f, "BEST\n2.8"}, {12.349f, 12.3f, "BEST\n12.3"}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.ulozeno);
        SetUp();
        pf::SecurePrefs().SetFloat("k", p.ulozeno);
        Spust(Nastaveni("MensiJeLepsi", 1));
        // Compared exactly: the rounded result has to be the very float that the literal gives,
        // not merely close to it.
        EXPECT_EQ(Nsm().VratNejlepsiSkore(), p.precteno);
        EXPECT_EQ(Nsm().VratNejlepsiSkoreCache(), p.precteno);
        // VratNejlepsiSkore returns a number; the label and the fixed number of decimals are added
        // by the formatting method.
        EXPECT_EQ(Nsm().VratFormatovaneNejlepsiSkore(Nsm().VratNejlepsiSkore()), p.text);
        scenario.reset();
    }
    // 0.125 and 0.375 are exact in binary as well: 12.5 hundredths go to the even 12 and 37.5
    // hundredths to the even 38.
    EXPECT_EQ(NejlepsiSkoreManager::Zaokrouhli(0.125f, 2), 0.12f);
    EXPECT_EQ(NejlepsiSkoreManager::Zaokrouhli(0.375f, 2), 0.38f);
}

TEST_F(NejlepsiSkoreTest, EvaluationReadsTheStoreWhileTheCacheKeepsTheValueFromCreation) {
    pf::SecurePrefs().SetFloat("k", 20.f);
    Spust(Nastaveni("MensiJeLepsi", 1));
    pf::SecurePrefs().SetFloat("k", 15.f);  // another keeper of the scene wrote a better best
    // 18 would beat the 20 read at creation but not the 15 now in the store, and lower is better
    // here. The false result shows that the evaluation reads the store again.
    EXPECT_FALSE(Nsm().ZapisNejlepsiSkore(18.f));
    EXPECT_EQ(Text("Nejlepsi"), "BEST\n15.0");
    EXPECT_FLOAT_EQ(pf::SecurePrefs().GetFloat("k"), 15.f);
    // Neither the foreign write nor the evaluation refreshes the cache.
    EXPECT_EQ(Nsm().VratNejlepsiSkoreCache(), 20.f);
    EXPECT_TRUE(Nsm().PadloNejlepsiSkore(18.f)) << "compared with the best read at creation";
    // An equal score does not beat the cached best, the same rule as in the evaluation against the
    // store.
    EXPECT_FALSE(Nsm().PadloNejlepsiSkore(20.f));
}

TEST_F(NejlepsiSkoreTest, WithoutABestNothingIsBeatenByTheCache) {
    Spust(Nastaveni("VetsiJeLepsi", 0));
    // Higher is better here, so 1000 would win against a cache of 0 if that counted as a best.
    // With nothing stored the answer stays false.
    EXPECT_FALSE(Nsm().PadloNejlepsiSkore(1000.f));
}

TEST_F(NejlepsiSkoreTest, AdditiveTextsAppendEveryMessage) {
    // In additive mode each message is added behind what the text already holds, starting from the
    // scene's "LEVEL 3 ". The default labels bring no separator in front, so the messages follow
    // one another directly.
    Spust(Nastaveni("MensiJeLepsi", 1), "LEVEL 3 ", R"("aditivni": true,)");
    Nsm().VypisNejlepsiSkore();
    EXPECT_EQ(Text("Nejlepsi"), "LEVEL 3 ") << "no best: the text stays as it was";
    // The first score: 30 is stored, and the message is still the one for having no best.
    Nsm().ZapisNejlepsiSkore(30.f);
    EXPECT_EQ(Text("Nejlepsi"), "LEVEL 3 NO BEST");
    // 25 beats the stored 30 and becomes the best; the message carries no number.
    Nsm().ZapisNejlepsiSkore(25.f);
    EXPECT_EQ(Text("Nejlepsi"), "LEVEL 3 NO BESTNEW BEST SCORE\n");
    // 26 is worse than 25, so the stored best is appended and not the score just played.
    Nsm().ZapisNejlepsiSkore(26.f);
    EXPECT_EQ(Text("Nejlepsi"), "LEVEL 3 NO BESTNEW BEST SCORE\nBEST\n25.0");
    // A second showing of the same best is appended again; nothing checks whether it is already
    // there.
    Nsm().VypisNejlepsiSkore();
    EXPECT_EQ(Text("Nejlepsi"), "LEVEL 3 NO BESTNEW BEST SCORE\nBEST\n25.0BEST\n25.0");
}

TEST_F(NejlepsiSkoreTest, ShowingTheBestReplacesOrEmptiesTheText) {
    Spust(Nastaveni("MensiJeLepsi", 1), "old", R"("barvaHodnoty": "#ffcc00",)");
    // Without additive mode the text is replaced, so the scene's "old" must not survive even when
    // there is no best to show.
    Nsm().VypisNejlepsiSkore();
    EXPECT_EQ(Text("Nejlepsi"), "") << "no best empties the text";
    // Written after the boot: the keeper found no best when it was created, so the text below can
    // come only from a fresh read of the store.
    pf::SecurePrefs().SetFloat("k", 9.75f);
    Nsm().VypisNejlepsiSkore();
    // The colour tag wraps the number alone, not the label. 9.75 is a tie of 97.5 tenths and goes
    // to the even 98, hence 9.8.
    EXPECT_EQ(Text("Nejlepsi"), "BEST\n<color=#ffcc00>9.8</color>");
}

TEST_F(NejlepsiSkoreTest, TheHudShowsTheBestWhenTheLevelStarts) {
    // Stored as an int because the scene uses 0 decimal places.
    pf::SecurePrefs().SetInt("k", 42);
    Spust(Nastaveni("VetsiJeLepsi", 0));
    // The HUD fills itself when the level starts and has its own label, "YOUR BEST", where the end
    // screen says "BEST". The end-screen text fills itself only with autoNacti.
    EXPECT_EQ(Text("Hra"), "YOUR BEST\n42");
    EXPECT_EQ(Text("Nejlepsi"), "") << "autoNacti is off";
    scenario.reset();

    // The stores are not emptied between these two runs, so the 42 stored at the top is still
    // there.
    Spust(Nastaveni("VetsiJeLepsi", 0), "", R"("autoNacti": true,)");
    EXPECT_EQ(Text("Nejlepsi"), "BEST\n42");
    scenario.reset();

    // Removes the 42, so the third start has no best to show.
    SetUp();
    Spust(Nastaveni("VetsiJeLepsi", 0));
    EXPECT_EQ(Text("Hra"), "") << "no best: the HUD text is emptied";
}

TEST_F(NejlepsiSkoreTest, TheKeyIsMadeAtCreation) {
    // "Obecne" joins the scene name and a postfix: "Uroven" and the default "_skore" give
    // "Uroven_skore", and with nazevSceny off the postfix alone is the key. "Vypnuto" takes klic
    // as written. "LevelManager" falls back to klic when the scene has no level records.
    const struct {
        const char* uloziste;
        const char* klic;
    } pripady[] = {
        {R"({"generovani": "Obecne"})", "Uroven_skore"},
        {R"({"generovani": "Obecne", "obecne": {"nazevSceny": false, "postfix": "_cas"}})", "_cas"},
        {R"({"generovani": "Vypnuto", "klic": "vlastni"})", "vlastni"},
        {R"({"generovani": "LevelManager", "klic": "bez_zaznamu"})", "bez_zaznamu"},  // no level records
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.uloziste);
        SetUp();
        Spust(std::string(R"("uloziste": )") + p.uloziste + ",");
        // The made key is written back into uloziste.klic, where the settings may have held
        // another value or none.
        EXPECT_EQ(Nsm().uloziste.klic, p.klic);
        // The rows set no nastaveni, and the score is read back as an int under the expected key,
        // which proves that the store uses the made key too. The send flag is that same key with
        // "_odesli" behind it.
        Nsm().ZapisNejlepsiSkore(5);
        EXPECT_EQ(pf::SecurePrefs().GetInt(p.klic), 5);
        EXPECT_EQ(pf::Prefs().GetInt(std::string(p.klic) + "_odesli"), 1);
        scenario.reset();
    }
}

TEST_F(NejlepsiSkoreTest, TheOldNameLogsAndStillEvaluates) {
    Spust(Nastaveni("VetsiJeLepsi", 0));
    pf::LogCapture log;
    // 7 is the first score, so it is stored but beats nothing; the 8 on the next line then beats
    // it. The old method therefore returns the same results as ZapisNejlepsiSkore, and it takes
    // whole and fractional scores alike.
    EXPECT_FALSE(Nsm().PorovnejNejlepsiSkore(7));
    EXPECT_TRUE(Nsm().PorovnejNejlepsiSkore(8.f));
    EXPECT_TRUE(log.Contains(
        "<color=red>POROVNEJ NEJLEPSI SKORE OBSOLETE - pouzij ZapisNejlepsiSkore(skore)</color>"));
    EXPECT_EQ(pf::SecurePrefs().GetInt("k"), 8);
}

TEST_F(NejlepsiSkoreTest, WithoutTextsTheBestIsStillKept) {
    // Spust wires the text objects into the keeper, so this test writes its own scene with none of
    // them.
    content.WriteProject({"Init", "Uroven"});
    content.WriteScene("Init", "[]");
    content.WriteScene("Uroven", R"([{"name": "Level", "components": [{"type": "NejlepsiSkoreManager",
        "settings": {"nastaveni": {"typ": "MensiJeLepsi", "desetinnychMist": 1}, "uloziste": {"klic": "k"}}}]}])");
    pf::SecurePrefs().SetFloat("k", 12.5f);
    scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Uroven"));
    scenario->Step();
    // 11.2 beats 12.5 with no text set anywhere, so evaluating, storing and flagging must not
    // depend on a text being present.
    EXPECT_TRUE(Nsm().ZapisNejlepsiSkore(11.2f));
    EXPECT_FLOAT_EQ(pf::SecurePrefs().GetFloat("k"), 11.2f);
    EXPECT_EQ(pf::Prefs().GetInt("k_odesli"), 1);
}

}  // namespace

TEST_F(NejlepsiSkoreTest, TheLevelRecordsNameTheKeyOfTheCurrentLevel) {
    content.WriteProject({"Init", "Uroven"});
    content.WriteScene("Init", "[]");
    content.WriteScene("Uroven", R"([
      {"name": "Levely", "components": [{"type": "LevelSystem", "settings": {"soucasnyLevelIndex": 1,
         "level": [{"jmeno": "A", "EPP": "epp_a"}, {"jmeno": "B", "EPP": "epp_b"}]}}]},
      {"name": "Level", "components": [{"type": "NejlepsiSkoreManager", "settings": {
         "uloziste": {"generovani": "LevelManager", "klic": "nepouzit"}}}]}])");
    // Stored before the boot, because the cache is filled when the keeper is created.
    pf::SecurePrefs().SetInt("epp_b_skore", 17);
    scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Uroven"));
    scenario->Step();
    // soucasnyLevelIndex counts from 0, so 1 picks the record "B"; its EPP "epp_b" and "_skore"
    // form the key. The configured klic "nepouzit" is ignored once a record is found.
    EXPECT_EQ(Nsm().uloziste.klic, "epp_b_skore");
    EXPECT_EQ(Nsm().VratNejlepsiSkoreCache(), 17.f) << "the same value the level list shows";
    // The scene sets no typ, and 20 beats 17, so by default a higher score is better.
    EXPECT_TRUE(Nsm().ZapisNejlepsiSkore(20));
    EXPECT_EQ(pf::SecurePrefs().GetInt("epp_b_skore"), 20);
    EXPECT_EQ(pf::Prefs().GetInt("epp_b_skore_odesli"), 1);
}

TEST_F(NejlepsiSkoreTest, WithoutATextTheCountingNumberGetsTheLabelAndTheWholeScore) {
    content.WriteProject({"Init", "Uroven"});
    content.WriteScene("Init", "[]");
    content.WriteScene("Uroven", R"([
      {"name": "Level", "components": [{"type": "NejlepsiSkoreManager", "settings": {
         "nastaveni": {"typ": "MensiJeLepsi", "desetinnychMist": 2}, "uloziste": {"klic": "k"},
         "soucasneSkore": {"dohrano": {"napis": "TIME<br>", "zvetsuj": "@cislo#GUIZvetsujHodnotu"}}}}]},
      {"id": "cislo", "name": "Cislo", "components": [{"type": "GUIZvetsujHodnotu"}]}])");
    scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Uroven"));
    scenario->Step();
    // Cutting 37.996 straight away would give 37. Rounding to two places first gives 38.00, so the
    // counting number ends at 38, while the store below keeps 37.996.
    Nsm().ZapisNejlepsiSkore(37.996f);
    const auto* cislo = pf::Find("/Cislo")->GetComponent<pondhop::GUIZvetsujHodnotu>();
    EXPECT_EQ(cislo->textCisla, "TIME<br>") << "the label keeps its <br>";
    EXPECT_EQ(cislo->cislo, 38.f) << "rounded to two places (38.00), then truncated";
    EXPECT_FLOAT_EQ(pf::SecurePrefs().GetFloat("k"), 37.996f);
}

namespace {

// The end-screen texts in the current language through their translators;
// without a translator the text stays as the scene gives it.
TEST_F(NejlepsiSkoreTest, EndScreenTextsShowInTheCurrentLanguage) {
    // The current language is a static that outlives the scenario, so it is saved here and put
    // back at the end for the tests that follow.
    const int32_t predtim = pondhop::GUILokalizaceManager::soucasnyJazyk;
    pondhop::GUILokalizaceManager::soucasnyJazyk = 7;  // Czech
    content.WriteProject({"Init", "Uroven"});
    content.WriteScene("Init", "[]");
    content.WriteScene("Uroven", R"([
      {"name": "Level", "components": [{"type": "NejlepsiSkoreManager", "settings": {
         "nastaveni": {"typ": "MensiJeLepsi", "desetinnychMist": 2}, "uloziste": {"klic": "k"},
         "nejlepsiSkore": {"dohrano": {"text": "@nejlepsi#Text", "lokalizace": {"zadne": "@trZadne#GUILokalizaceText"}}},
         "soucasneSkore": {"dohrano": {"text": "@soucasne#Text", "napis": "SKORE ",
                                       "lokalizace": "@trSoucasne#GUILokalizaceText"}}}}]},
      {"id": "trZadne", "name": "Preklad Zadne", "components": [{"type": "GUILokalizaceText", "settings": {"autoProved": false,
         "lokalizace": [{"jazyk": [7], "lokalizovanyText": "ZADNY REKORD"}]}}]},
      {"id": "trSoucasne", "name": "Preklad Soucasne", "components": [{"type": "GUILokalizaceText", "settings": {"autoProved": false,
         "lokalizace": [{"jazyk": [32], "lokalizovanyText": "TVOJE SKORE "}]}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
         {"id": "soucasne", "name": "Soucasne", "components": [{"type": "Text"}]},
         {"id": "nejlepsi", "name": "Nejlepsi", "components": [{"type": "Text"}]}]}])");
    scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Uroven"));
    scenario->Step();
    EXPECT_FALSE(Nsm().ZapisNejlepsiSkore(12.5f));
    // Nothing is stored under "k", so the message for no best is due, and its translator has an
    // entry for language 7 that takes the place of "NO BEST".
    EXPECT_EQ(Text("Nejlepsi"), "ZADNY REKORD");
    // This translator knows language 32 but not 7, so napis is used. It replaces the default "YOUR
    // SCORE" label together with its line break, and 12.5 is shown with two places.
    EXPECT_EQ(Text("Soucasne"), "SKORE 12.50") << "no Czech entry: the scene's label";
    pondhop::GUILokalizaceManager::soucasnyJazyk = predtim;
}

}  // namespace
