// Store and web links, the recording controls that never become usable, and
// the rate-later button.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics.h"
#include "platform/services/web.h"
#include "services/everyplay_manager.h"
#include "services/gui_otevri_web.h"
#include "services/otravny_manager.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace {

using pondhop::GUIOtevriStore;
using pondhop::GUIOtevriWeb;
using pondhop::VR_System;

// Boots small scenes of link, sharing and rating components and checks what is visible, logged,
// stored and reported. SetUp empties both preference stores, because flags kept there decide
// whether a button is shown at the next start. Spust may be called several times in one test to
// act out such restarts, and the static VR mode has to be set before it when the start should
// depend on it. Objekt looks up an object by name, hidden ones included: each root in turn, first
// its own name and then its Transform::Find, with nullptr when nothing matches.
pf::GameObject* Objekt(const std::string& jmeno) {
    for (pf::GameObject* o : pf::RootObjects()) {
        if (o->Name() == jmeno) {
            return o;
        }
        if (pf::Transform* dite = o->GetTransform().Find(jmeno)) {
            return &dite->GetGameObject();
        }
    }
    return nullptr;
}

class OdkazyTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
        pf::Analytics::ClearEvents();
        pf::WebSettings web;
        web.openCommand = "true";  // nothing is really opened
        pf::Web::Configure(web);
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void TearDown() override {
        // The scene goes first, so nothing in it is still running when the default web settings
        // come back.
        scenario.reset();
        pf::Web::Configure({});
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void Spust(const std::string& objekty) {
        // Without this the assignment below would build the new scenario while the old one was
        // still alive, and the scene file would be rewritten under it.
        scenario.reset();
        content.WriteProject({"Init"});
        // The caller passes one or more JSON objects joined by commas, without brackets. The text
        // must not be empty, since a comma already stands before it.
        content.WriteScene(
            "Init",
            R"([{"name": "Analytika", "components": [{"type": "AnalyticsManager"}]}, )" + objekty + "]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
        scenario->Step(2);
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

const char* kWeb = R"({"name": "Menu", "children": [{"name": "Hra2", "components": [{"type": "GUIOtevriWeb",
    "settings": {"schovejPoOtevreni": true, "webAndroid": "https://play.example/hra2"}}]}]})";

TEST_F(OdkazyTest, AWebButtonUsedOnceStaysHiddenAndIsNeverShownInVr) {
    Spust(kWeb);
    ASSERT_TRUE(Objekt("Hra2")->ActiveSelf());
    pf::LogCapture log;
    Objekt("Hra2")->GetComponent<GUIOtevriWeb>()->Proved();
    EXPECT_TRUE(log.Contains("Oteviram https://play.example/hra2"));
    // The key is made of the type, the object's name and its parent's name. An object at the root
    // leaves the last part empty, as in "GUIOtevriWeb_Zly_".
    EXPECT_EQ(pf::Prefs().GetInt("GUIOtevriWeb_Hra2_Menu"), 1);
    ASSERT_EQ(pf::Analytics::Events().size(), 1u);
    EXPECT_EQ(pf::Analytics::Events()[0].name, "Otevri web");
    EXPECT_EQ(pf::Analytics::Events()[0].values.at("Android"), pf::AnalyticsValue("Hra2"));
    EXPECT_FALSE(Objekt("Hra2")->ActiveSelf());
    // A second boot without SetUp keeps the preferences, so the stored 1 is what hides the button
    // this time.
    Spust(kWeb);
    EXPECT_FALSE(Objekt("Hra2")->ActiveSelf()) << "at the next start too";

    // With the flag gone, the button can be hidden only because of the VR mode set next.
    pf::Prefs().DeleteKey("GUIOtevriWeb_Hra2_Menu");
    VR_System::vr = VR_System::VR::OculusGo;
    Spust(kWeb);
    EXPECT_FALSE(Objekt("Hra2")->ActiveSelf());
}

TEST_F(OdkazyTest, AWebButtonOpensOnlyWebAddresses) {
    Spust(
        R"({"name": "Zly", "components": [{"type": "GUIOtevriWeb", "settings": {"webAndroid": "file:///etc/passwd"}}]},
             {"name": "Prazdny", "components": [{"type": "GUIOtevriWeb"}]})");
    pf::LogCapture log;
    Objekt("Zly")->GetComponent<GUIOtevriWeb>()->Proved();
    Objekt("Prazdny")->GetComponent<GUIOtevriWeb>()->Proved();
    EXPECT_FALSE(log.Contains("Oteviram"));
    EXPECT_TRUE(pf::Analytics::Events().empty());
    // A refused press must not leave the mark of a used button, so the default 0 is expected.
    EXPECT_EQ(pf::Prefs().GetInt("GUIOtevriWeb_Zly_", 0), 0);
}

TEST_F(OdkazyTest, TheHeadsetStoreButtonUsesTheCurrentHeadsetsAction) {
    const std::string tlacitko = R"({"name": "Obchod", "components": [{"type": "GUIOtevriStore", "settings": {
        "oculusGO": {"akce": "OtevriWeb", "ID": "1234567890123456789"},
        "oculusQuest": {"akce": "SpusteniAplikace", "ID": "987"}}}]})";
    const struct {
        VR_System::VR vr;
        // Tells whether the button survives the start. Where it is false, log and stitek are null
        // and the loop moves on before it uses them.
        bool zustava;
        const char* log;
        const char* stitek;
    } pripady[] = {
        {VR_System::VR::OculusQuest, true, "StoreService: would open the store page of app 987",
         "Oculus Quest"},
        {VR_System::VR::OculusGo, true, "Debug store Go", "Oculus GO"},
        {VR_System::VR::OculusRift, false, nullptr, nullptr},
        {VR_System::VR::Vypnuto, false, nullptr, nullptr},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(static_cast<int>(p.vr));
        // Called by hand for each row to remove the flag left by the row before. The key
        // "GUIOtevriStore_Obchod_" does not name the headset, so a press in the Quest row would
        // otherwise hide the button in the Go row. SetUp also resets the VR mode, hence the
        // assignment after it.
        SetUp();
        VR_System::vr = p.vr;
        Spust(tlacitko);
        EXPECT_EQ(Objekt("Obchod")->ActiveSelf(), p.zustava);
        if (!p.zustava) {
            continue;
        }
        pf::LogCapture log;
        Objekt("Obchod")->GetComponent<GUIOtevriStore>()->Proved();
        EXPECT_TRUE(log.Contains(p.log));
        ASSERT_EQ(pf::Analytics::Events().size(), 1u);
        EXPECT_EQ(pf::Analytics::Events()[0].name, "Otevri Oculus Store");
        EXPECT_EQ(pf::Analytics::Events()[0].values.at(p.stitek), pf::AnalyticsValue("Obchod"));
        EXPECT_EQ(pf::Prefs().GetInt("GUIOtevriStore_Obchod_"), 1);
        // Same headset and kept preferences: only the stored 1 differs from the first start of
        // this row.
        Spust(tlacitko);
        EXPECT_FALSE(Objekt("Obchod")->ActiveSelf()) << "used: hidden for good";
    }
}

TEST_F(OdkazyTest, ShareAndRecordingControlsNeverBecomeUsable) {
    // Has to follow SetUp, which empties the store, and precede Spust, so that the components find
    // it when they start.
    pf::Prefs().SetInt("everyplay", 0);
    Spust(
        R"({"id": "sdilej", "name": "Sdilej", "components": [{"type": "Button"}, {"type": "EveryplaySdilej", "settings": {"kdyzVypnuto": "Deaktivuj"}}]},
             {"name": "Nahravani", "components": [{"type": "EveryplayToggle", "settings": {
                "everyplaySdilej": "@sdilej#EveryplaySdilej", "nepodporovane": {"chovani": "NicNedelej", "schovejPomocne": ["@pomoc"]}}}]},
             {"id": "pomoc", "name": "Pomoc"},
             {"name": "EP", "components": [{"type": "EveryplayManager"}]})");
    EXPECT_FALSE(Objekt("Sdilej")->ActiveSelf());
    EXPECT_FALSE(Objekt("Sdilej")->GetComponent<pf::Button>()->interactable);
    // Pomoc has no component of its own; it is hidden because the toggle lists it in
    // schovejPomocne.
    EXPECT_FALSE(Objekt("Pomoc")->ActiveSelf());
    Objekt("Nahravani")->GetComponent<pondhop::EveryplayToggle>()->Proved();
    EXPECT_FALSE(Objekt("Sdilej")->ActiveSelf()) << "shown, then hidden again by its own rule";

    // Changed after the boot, so the manager must look at the mode during the call and not at one
    // remembered from its start.
    VR_System::vr = VR_System::VR::OculusGo;
    pf::LogCapture log;
    EXPECT_FALSE(pondhop::EveryplayManager::instance->NeniVRAktivni());
    EXPECT_TRUE(log.Contains("EPManager: VR je aktivni, nic nedelam"));
}

TEST_F(OdkazyTest, RateLaterStoresZero) {
    // Starting from 1 makes the later 0 a real change, and the default of -1 in the check tells a
    // stored 0 from a missing key.
    pf::Prefs().SetInt("rate_zobrazen", 1);
    Spust(R"({"name": "Otravny", "components": [{"type": "OtravnyManager"}]})");
    pondhop::OtravnyManager::instance->ProvedRatePozdeji();
    EXPECT_EQ(pf::Prefs().GetInt("rate_zobrazen", -1), 0);
    // A static member, so the choice is not tied to this instance; with it set,
    // ProvedOtravnyManager below returns false.
    EXPECT_TRUE(pondhop::OtravnyManager::ratePozdeji);
    EXPECT_EQ(pondhop::OtravnyManager::instance->ProvedOtravnyManager(), false);
}

}  // namespace
