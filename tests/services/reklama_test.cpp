// Interstitial and rewarded adverts: the switches turned off at start, the
// per-platform network lists, availability reports, and how rewards are granted.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics.h"
#include "services/reklama_manager.h"
#include "services/reklama_reward_manager.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace {

using pondhop::ReklamaManager;
using pondhop::ReklamaRewardManager;
using pondhop::ReklamaRewardTlacitko;
using pondhop::VR_System;

// Boots both advert managers with a reward button and checks which rewards are granted and by
// which path. With kOdmena's action a granted reward presses an AnalyticsTlacitko, which records
// one event, so the number of events is the number of rewards. Preferences, the event sink, the VR
// mode and ingameReward all live outside the scene and are reset before each test. Starting the
// scene turns the adverts off, so a test that wants the networks must call SetDeaktivace(false)
// after Spust.
class ReklamaTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
        pf::Analytics::ClearEvents();
        VR_System::vr = VR_System::VR::Vypnuto;
        ReklamaRewardManager::ingameReward.reset();
    }
    void TearDown() override {
        // The scene is taken down before the statics are reset, so its managers do not see them
        // change.
        scenario.reset();
        VR_System::vr = VR_System::VR::Vypnuto;
        ReklamaRewardManager::ingameReward.reset();
    }

    // Init with both managers (`reklamy`, `rewardy`: their settings JSON), a
    // dialog service, a reward button and, in `navic`, more objects.
    void Spust(const std::string& reklamy, const std::string& rewardy, const std::string& navic = "") {
        content.WriteProject({"Init"});
        // The two settings go in as whole JSON objects, "{}" meaning the defaults. Text in navic
        // follows the last object directly and so must begin with a comma. The button has
        // desktopDostaneReward off, which keeps a desktop run from being rewarded without the
        // network list.
        content.WriteScene("Init", R"([
          {"name": "Sluzby", "components": [{"type": "ReklamaManager", "settings": )" +
                                       reklamy + R"(},
             {"type": "ReklamaRewardManager", "settings": )" +
                                       rewardy + R"(}, {"type": "AdsSdk_moje"},
             {"type": "DialogManager"}, {"type": "AnalyticsManager"}]},
          {"id": "odmena", "name": "Odmena", "components": [{"type": "AnalyticsTlacitko"}]},
          {"id": "skryt", "name": "Skryt"},
          {"name": "Tlacitko", "components": [{"type": "ReklamaRewardTlacitko", "settings": {
             "schovejDostaneReward": "@skryt", "desktopDostaneReward": false}}]})" +
                                       navic + "]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        scenario->Step(2);
    }
    // Rm and Rrm dereference the instances of the booted scene, so they may be used only after
    // Spust.
    static ReklamaManager& Rm() { return *ReklamaManager::instance; }
    static ReklamaRewardManager& Rrm() { return *ReklamaRewardManager::instance; }
    // A running total since SetUp, not the result of the last call: two grants in a row read 1 and
    // then 2.
    static int Odmeny() { return static_cast<int>(pf::Analytics::Events().size()); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

// The target refers to the id "odmena" in the scene written by Spust, so these settings work only
// together with it.
const char* kOdmena = R"({"metodaReward": [{"target": "@odmena#AnalyticsTlacitko", "method": "Proved"}]})";

TEST_F(ReklamaTest, EveryStartTurnsBothAdvertKindsOff) {
    // Stored as 0 beforehand, so the 1 read after the start proves that an existing value is
    // overwritten.
    pf::SecurePrefs().SetInt("reklamaManagerInterDeaktivace", 0);
    // The capture must exist before Spust, because the messages checked here are written during
    // the start.
    pf::LogCapture log;
    Spust("{}", "{}");
    EXPECT_TRUE(ReklamaManager::Deaktivace());
    EXPECT_EQ(pf::SecurePrefs().GetInt("reklamaManagerInterDeaktivace"), 1);
    EXPECT_FALSE(Rm().reklamaPriVypnuti);
    EXPECT_TRUE(ReklamaRewardManager::Deaktivace());
    EXPECT_EQ(pf::SecurePrefs().GetInt("reklamaRewardManagerDeaktivace"), 1);
    EXPECT_TRUE(log.Contains("ReklamaManager: Bude do priste deaktivovana"));
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Bude do priste deaktivovana"));
    EXPECT_TRUE(log.Contains("ReklamaManager: Init"));
    EXPECT_FALSE(ReklamaManager::JeReklamaZobrazena());
}

TEST_F(ReklamaTest, NetworkListsFollowThePlatform) {
    VR_System::vr = VR_System::VR::OculusGo;
    pf::LogCapture log;
    Spust(
        R"({"reklama": ["AdsSdk", "AppLovin", "AdsSdk"], "reklamaVR": ["AppLovin", "Chartboost", "AdsSdk"]})",
        "{}");
    // Three names are listed for VR but one is kept, the first. It is AppLovin, whereas the
    // ordinary list begins with AdsSdk, so the VR list was the one read.
    ASSERT_EQ(Rm().reklamaPouzita.size(), 1u) << "one network in VR";
    EXPECT_EQ(Rm().reklamaPouzita[0].typReklamy, ReklamaManager::ReklamaTyp::AppLovin);
    EXPECT_EQ(log.Count("Pro VR se muze pouzit pouze jedna reklama"), 1);
    Rm().InitReklama();
    EXPECT_EQ(log.Count("Pro VR se muze pouzit pouze jedna reklama"), 2) << "once per InitReklama";

    VR_System::vr = VR_System::VR::Vypnuto;
    Rm().InitReklama();
    // InitReklama replaces the list instead of adding to it: 3 entries, not 1 + 3. The repeated
    // AdsSdk is kept, at positions 0 and 2.
    ASSERT_EQ(Rm().reklamaPouzita.size(), 3u);
    EXPECT_EQ(Rm().reklamaPouzita[0].dostupnostReklamy, ReklamaManager::DostupnostReklamy::Nedostupna);
    log.Clear();
    // A report reaches each entry of its type. Positions 0 and 2 become available, AppLovin at 1
    // stays as it was, and two entries give two log lines.
    Rm().NastavDostupnostReklamy(ReklamaManager::ReklamaTyp::AdsSdk,
                                 ReklamaManager::DostupnostReklamy::Dostupna);
    EXPECT_EQ(Rm().reklamaPouzita[0].dostupnostReklamy, ReklamaManager::DostupnostReklamy::Dostupna);
    EXPECT_EQ(Rm().reklamaPouzita[1].dostupnostReklamy, ReklamaManager::DostupnostReklamy::Nedostupna);
    EXPECT_EQ(Rm().reklamaPouzita[2].dostupnostReklamy, ReklamaManager::DostupnostReklamy::Dostupna);
    EXPECT_EQ(log.Count("ReklamaManager: Cache | AdsSdk | Dostupna"), 2) << "a network listed twice";
    Rm().ReklamaZobrazena(ReklamaManager::ReklamaTyp::AdsSdk);
    // Looks at the second AdsSdk entry, which would still be available if the update stopped at
    // the first match.
    EXPECT_EQ(Rm().reklamaPouzita[2].dostupnostReklamy, ReklamaManager::DostupnostReklamy::Nedostupna);
    EXPECT_TRUE(Rm().reklamaBylaZobrazena);
    EXPECT_TRUE(Rm().reklamaZobrazenaDrive);
}

TEST_F(ReklamaTest, WithTheSwitchOnARewardIsGrantedAtOnce) {
    Spust("{}", kOdmena);
    pf::LogCapture log;
    Rrm().ZobrazRewardReklamu();
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Deaktivovano, reward udelen primo"));
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Nastaveny reward"));
    EXPECT_EQ(Odmeny(), 1);
    pf::Find("/Tlacitko")->GetComponent<ReklamaRewardTlacitko>()->Proved();
    EXPECT_TRUE(log.Contains("RReward: Bud je deaktivovana nebo neni nastavena"));
    EXPECT_EQ(Odmeny(), 2);
    // pf::Find yields null for an object that is hidden, so null is the expected sign here.
    EXPECT_EQ(pf::Find("/Skryt"), nullptr) << "hidden on a direct grant";
}

TEST_F(ReklamaTest, WithTheSwitchOffTheNetworksAreWalkedAndRetried) {
    // The settings spell the first network "Applovin", yet it must be recognised and logged as
    // AppLovin.
    Spust("{}", R"({"rewardReklama": ["Applovin", "Vungle"],
                    "metodaReward": [{"target": "@odmena#AnalyticsTlacitko", "method": "Proved"}]})");
    // Only after Spust, since the start would turn the switch on again.
    Rrm().SetDeaktivace(false);
    pf::LogCapture log;
    // Each call moves one place along the list and grants one reward: first AppLovin, then Vungle,
    // two in total.
    Rrm().ZobrazRewardReklamu();
    Rrm().ZobrazRewardReklamu();
    EXPECT_EQ(log.Lines()[0], "ReklamaRewardManager: AppLovin");
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Vungle"));
    EXPECT_EQ(Odmeny(), 2);
    log.Clear();
    Rrm().ZobrazRewardReklamu();  // past the end: a reward was granted, so start again
    // Guards the index and back() below. The restart message comes last because the new attempt,
    // with its AppLovin line, has already run by then.
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "ReklamaRewardManager: AppLovin");
    EXPECT_EQ(log.Lines().back(), "ReklamaRewardManager: Nejaky reward byl zobrazen, zkousim znova");
    EXPECT_EQ(Odmeny(), 3);

    // The button in the menu goes through the list too (not desktop, not VR).
    log.Clear();
    // The manager keeps the position between callers: the restart used AppLovin, so the button
    // continues with Vungle.
    pf::Find("/Tlacitko")->GetComponent<ReklamaRewardTlacitko>()->Proved();
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Vungle"));
    // Skryt stays visible, as it is hidden on a direct grant and not when the reward comes through
    // the list.
    EXPECT_NE(pf::Find("/Skryt"), nullptr);
}

TEST_F(ReklamaTest, WithTheSwitchOffAndNoNetworks) {
    Spust("{}", kOdmena);
    Rrm().SetDeaktivace(false);
    pf::LogCapture log;
    // The manager and the button treat an empty list differently. Called directly, the manager
    // grants nothing and shows a dialog; the button below sees that there is no network and grants
    // the reward itself.
    Rrm().ZobrazRewardReklamu();
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Zadna reward reklama neni dostupna"));
    EXPECT_TRUE(log.Contains("DialogManager: <color=red>REWARD IS NOT AVAILABLE</color> NOW, TRY IT LATER"));
    EXPECT_EQ(Odmeny(), 0);
    pf::Find("/Tlacitko")->GetComponent<ReklamaRewardTlacitko>()->Proved();
    EXPECT_EQ(Odmeny(), 1) << "an empty list grants directly from the button";
}

TEST_F(ReklamaTest, ALevelRewardIsClearedEvenWithoutALauncher) {
    Spust("{}", "{}");
    Rrm().rewardOdemykaLevel = true;
    pf::LogCapture log;
    // Called directly, so neither the switch nor the network list plays a part. The flag alone
    // sends it to the level branch.
    Rrm().ProvedReward();
    EXPECT_TRUE(log.Contains("ReklamaRewardManager: Odemykam v menu"));
    EXPECT_TRUE(log.Contains("RRM: zadny level ke spusteni rewardem nebyl zaznamenan"));
    // Cleared although no level was recorded, so that a later ordinary reward is not taken for a
    // level unlock.
    EXPECT_FALSE(Rrm().rewardOdemykaLevel);
}

TEST_F(ReklamaTest, AMenuAndLevelTogetherNeedToBeToldWhere) {
    // Adds the objects of both places, menu and level. SetUp left ingameReward empty, so the
    // manager cannot tell which of them is meant and must log an error instead of choosing.
    Spust("{}", "{}", R"(, {"name": "LM", "components": [{"type": "LevelManager"}]},
                        {"name": "LSI", "components": [{"type": "LevelSpousteniIngame"}]})");
    Rrm().rewardOdemykaLevel = true;
    pf::LogCapture log;
    Rrm().ProvedReward();
    EXPECT_TRUE(log.Contains("<color=red>RRM: IngameReward nebyl nastaven!</color>"));
    EXPECT_FALSE(log.Contains("Odemykam"));
    // The refusal uses up the request as well; it does not wait for ingameReward to be set later.
    EXPECT_FALSE(Rrm().rewardOdemykaLevel);
}

}  // namespace
