// Analytics events: the values sent (numbers as floats), the log lines, and
// the event button's item kinds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics.h"
#include "services/analytics_manager.h"
#include "services/analytics_tlacitko.h"
#include "support/game_types_once.h"
#include "support/scenario.h"

namespace {

using pondhop::AnalyticsManager;
using pondhop::AnalyticsTlacitko;

// Boots a one-scene project for each test and reads back what reached the event sink and the log.
// The scene holds one AnalyticsManager and three AnalyticsTlacitko buttons, which differ in where
// their item name comes from. The sink and the "pokusy" preference live outside the fixture, so
// SetUp clears both before the boot. A test then calls Udalost directly, or Proved on a button
// found by path, and compares the recorded events.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        pf::Analytics::ClearEvents();
        pf::Prefs().DeleteKey("pokusy");
        content.WriteProject({"Init"});
        content.WriteScene("Init", R"([{"name": "Analytika", "components": [{"type": "AnalyticsManager"}]},
          {"name": "Hrat", "components": [{"type": "AnalyticsTlacitko"}]},
          {"name": "Pokusy", "components": [{"type": "AnalyticsTlacitko", "settings": {"jmenoUdalosti": "Menu",
             "nazevPolozky": {"typPolozky": "PreferenceInt", "PPIntKlic": "pokusy"}}}]},
          {"name": "Vlastni", "components": [{"type": "AnalyticsTlacitko", "settings": {
             "nazevPolozky": {"typPolozky": "Vlastni", "vlastni": "Obchod"}}}]}])");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        scenario->Step();
    }

    pondhop::test::TempContent content;
    // Declared after content, so it is destroyed first and the running scene does not outlive the
    // content it was booted from.
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(AnalyticsTest, NumbersGoOutAsFloatsAndEveryKeyIsLogged) {
    pf::LogCapture log;
    AnalyticsManager& am = *AnalyticsManager::instance;
    am.Udalost("Level Manager", "Level Splnen", "Platform_01", "Pocet Pokusu", 3);
    am.Udalost("Body", "body", 2.5f);
    am.Udalost("Kolo", "kolo", 4);
    // An ASSERT, because the checks below index up to [2]. Three calls make three events, although
    // the first carries two key and value pairs.
    ASSERT_EQ(pf::Analytics::Events().size(), 3u);
    const pf::AnalyticsEvent& prvni = pf::Analytics::Events()[0];
    EXPECT_EQ(prvni.name, "Level Manager");
    EXPECT_EQ(prvni.values.at("Level Splnen"), pf::AnalyticsValue("Platform_01"));
    EXPECT_EQ(prvni.values.at("Pocet Pokusu"), pf::AnalyticsValue(3.0));
    // The value went in as the int 3; the JSON must keep the ".0" so that it still reads as a
    // float, while the log line below shows plain 3.
    EXPECT_EQ(pf::Analytics::ToJsonLine(prvni).find("\"Pocet Pokusu\":3.0") != std::string::npos, true)
        << pf::Analytics::ToJsonLine(prvni);
    EXPECT_EQ(pf::Analytics::Events()[1].values.size(), 1u) << "the dictionary is cleared for every event";
    EXPECT_EQ(pf::Analytics::Events()[2].values.at("kolo"), pf::AnalyticsValue(4.0));
    EXPECT_TRUE(log.Contains("Analytics: Level Manager | Level Splnen | Platform_01"));
    EXPECT_TRUE(log.Contains("Analytics: Level Manager | Pocet Pokusu | 3"));
    EXPECT_TRUE(log.Contains("Analytics: Body | body | 2.5"));
}

TEST_F(AnalyticsTest, TheEventButtonNamesItsItemByKind) {
    // Set after the boot, so the button has to read the preference when it is pressed: 12 becomes
    // the key "12".
    pf::Prefs().SetInt("pokusy", 12);
    const struct {
        const char* objekt;
        const char* udalost;
        const char* polozka;
    } pripady[] = {{"/Hrat", "OnClickTlacitko", "Hrat"},
                   {"/Pokusy", "Menu", "12"},
                   {"/Vlastni", "OnClickTlacitko", "Obchod"}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.objekt);
        // Emptied for each row, so that size 1 and index 0 refer to this press alone.
        pf::Analytics::ClearEvents();
        pf::Find(p.objekt)->GetComponent<AnalyticsTlacitko>()->Proved();
        ASSERT_EQ(pf::Analytics::Events().size(), 1u);
        EXPECT_EQ(pf::Analytics::Events()[0].name, p.udalost);
        EXPECT_EQ(pf::Analytics::Events()[0].values.at(p.polozka), pf::AnalyticsValue("Kliknuto"));
    }
}

}  // namespace
