// Conditional display: condition combinations across devices and VR modes,
// the run counter, the once-shown overlay with its pause and hide, and the
// once-per-install actions.

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "ui/gui_zobraz_jednou.h"
#include "ui/gui_zobraz_schovej.h"
#include "ui/proved_jednou_manager.h"
#include "widget_test_base.h"

namespace {

using pondhop::GUIZobrazSchovej;
using pondhop::KonfigurujJoystickyNastaveni;
using pondhop::VR_System;
using pondhop::test::kSchema;
using TO = KonfigurujJoystickyNastaveni::TypOvladani;

// Fixture with one GUIZobrazSchovej whose met and unmet lists mirror each other on the same three
// objects, so a result can be read in both directions.
class ConditionalDisplayTest : public pondhop::test::WidgetTest {
protected:
    // "/Zs" with `nastaveni` (each followed by ","); "Ano"/"Ne" shown when
    // met / not met, "Tlacitko" interactive only when met.
    void SpustZs(const std::string& nastaveni) {
        // The null in "zobrazNesplneno" makes the unmet branch run over an empty reference as
        // well.
        Spust(std::string("[") + kSchema + R"(,
          {"name": "Zs", "components": [{"type": "GUIZobrazSchovej", "settings": {)" +
              nastaveni + R"(
            "zobraz": ["@ano"], "schovej": ["@ne"], "zobrazNesplneno": ["@ne", null], "schovejNesplneno": ["@ano"],
            "interaktivuj": ["@t#Button"], "deinteraktivujNesplneno": ["@t#Button"]}}]},
          {"id": "ano", "name": "Ano", "active": false}, {"id": "ne", "name": "Ne", "active": false},
          {"id": "t", "name": "Tlacitko", "components": [{"type": "Image"}, {"type": "Button"}]}])");
    }
    static GUIZobrazSchovej& Zs() { return Na<GUIZobrazSchovej>("/Zs"); }
    // Returns whether the conditions were met, judged by "/Ano", and checks on the way that "/Ne"
    // is in the opposite state and the button agrees. It holds only after the conditions have been
    // applied, because the scene starts with both objects inactive.
    static bool Splneno() {
        const bool ano = O("/Ano").ActiveSelf();
        EXPECT_NE(ano, O("/Ne").ActiveSelf());
        EXPECT_EQ(ano, Na<pf::Button>("/Tlacitko").interactable);
        return ano;
    }
};

// The combination asks for "not VR" and touch control together. The first row meets both, the
// second fails on VR alone, the third on the control type alone, and the last on both.
TEST_F(ConditionalDisplayTest, ACombinationHoldsWhenEveryEntryHolds) {
    const std::string kombinace =
        R"("podminky": [{"podminky": [{"negace": true, "podminka": "VR"}, {"podminka": "DotykoveOvladani"}]}],)";
    const struct {
        const char* zarizeni;
        VR_System::VR vr;
        TO ovladani;
        bool splneno;
    } pripady[] = {
        {"phone", VR_System::VR::Vypnuto, TO::Dotykove, true},
        {"phone", VR_System::VR::GoogleVRTlacitkove, TO::Dotykove, false},
        {"phone", VR_System::VR::Vypnuto, TO::Tlacitkove, false},
        {"headset", VR_System::VR::OculusGo, TO::Tlacitkove, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.zarizeni) + " " + pf::EnumName(p.vr));
        Zarizeni(p.zarizeni);
        VR_System::vr = p.vr;
        SpustZs(kombinace);
        // The scene has no "autoProvadeni", so the control type can still be set after the start
        // and is in place when Proved tests it.
        Schema(p.ovladani);
        EXPECT_EQ(Zs().Proved(), p.splneno);
        EXPECT_EQ(Splneno(), p.splneno);
    }
}

// An empty outer list means no conditions and counts as met, while a combination without entries
// inside the list does not hold. In the third row the second combination is enough by itself; the
// fourth negates the same "Premium" and fails.
TEST_F(ConditionalDisplayTest, CombinationsAreAlternativesAndAnEmptyOneNeverHolds) {
    const struct {
        const char* podminky;
        bool splneno;
    } pripady[] = {
        {"[]", true},
        {R"([{"popis": "prazdna", "podminky": []}])", false},
        {R"([{"podminky": [{"podminka": "iOS"}]}, {"podminky": [{"podminka": "Premium"}]}])", true},
        {R"([{"podminky": [{"podminka": "Premium", "negace": true}]}])", false},
        {R"([{"podminky": [{"podminka": "Desktop"}, {"podminka": "TlacitkoveOvladani"}]}])", true},
        {R"([{"podminky": [{"podminka": "Desktop"}, {"podminka": "Mobil"}]}])", false},
        {R"([{"podminky": [{"podminka": "Android", "negace": true}, {"podminka": "Gyroscope", "negace": true}]}])",
         false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.podminky);
        SpustZs(std::string(R"("autoProvadeni": "PriSpusteni", "podminky": )") + p.podminky + ",");
        scenario->Step();
        EXPECT_EQ(Splneno(), p.splneno);
    }
}

// Asks the static TestPodminky directly, with no widget in between. The device comes from the
// profile and the VR mode from VR_System::vr, so each row sets both. Group conditions cover
// several modes: OrvinVR accepts the variant with a button and GoogleVR the one without.
TEST_F(ConditionalDisplayTest, DevicePlatformAndVrConditions) {
    // A copy of the "tv" profile with another model, so the two P::Shield rows differ in nothing
    // but the model.
    pf::DeviceProfile shield = *pf::DeviceProfile::ByName("tv");
    shield.model = "SHIELD Android TV";
    using P = GUIZobrazSchovej::Podminky;
    const struct {
        const char* zarizeni;
        VR_System::VR vr;
        P podminka;
        bool plati;
    } pripady[] = {
        {"phone", VR_System::VR::Vypnuto, P::Mobil, true},
        {"tv", VR_System::VR::Vypnuto, P::Mobil, false},
        {"tv", VR_System::VR::Vypnuto, P::AndroidTV, true},
        {"tv", VR_System::VR::Vypnuto, P::Shield, false},
        {"shield", VR_System::VR::Vypnuto, P::Shield, true},
        {"phone", VR_System::VR::Vypnuto, P::Gyroscope, true},
        {"desktop", VR_System::VR::Vypnuto, P::Gyroscope, false},
        {"desktop", VR_System::VR::Vypnuto, P::Desktop, true},
        {"headset", VR_System::VR::OculusGo, P::OculusGoVR, false},  // no VR registry in this scene
        {"headset", VR_System::VR::OculusGo, P::StandaloneVR, true},
        {"headset", VR_System::VR::OculusGo, P::OculusGearVR, false},
        {"phone", VR_System::VR::OrvinVRTlacitkove, P::OrvinVR, true},
        {"phone", VR_System::VR::GoogleVRBezTlacitek, P::GoogleVR, true},
        {"phone", VR_System::VR::GoogleVRBezTlacitek, P::StandaloneVR, false},
        {"phone", VR_System::VR::MergeCube, P::MergeCube, true},
        {"phone", VR_System::VR::Vypnuto, P::AppleTV, false},
        {"desktop", VR_System::VR::Vypnuto, P::WebGL, false},
        {"desktop", VR_System::VR::Vypnuto, P::Editor, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.zarizeni) + " " + pf::EnumName(p.podminka));
        if (std::string(p.zarizeni) == "shield") {
            Zarizeni(shield);
        } else {
            Zarizeni(p.zarizeni);
        }
        VR_System::vr = p.vr;
        EXPECT_EQ(GUIZobrazSchovej::TestPodminky(p.podminka), p.plati);
    }
}

// The counter is kept in the preferences and survives the restarts of the scene within this test.
// Runs 1 to 4 give the unmet result even though no condition is set, and from run 5 on the
// conditions apply; run 6 shows that it stays so.
TEST_F(ConditionalDisplayTest, TheRunCounterAppliesTheConditionsFromTheNthRunOn) {
    for (int beh = 1; beh <= 6; ++beh) {
        SCOPED_TRACE(beh);
        SpustZs(R"("autoProvadeni": "PriSpusteni", "testujNacteni": true,)");
        scenario->Step();
        EXPECT_EQ(Splneno(), beh >= 5);
        // The key joins the names of the widget's object, the object it shows and the object it
        // hides, so renaming one of them in the scene changes the key. It goes on counting past
        // the fifth run.
        EXPECT_EQ(pf::Prefs().GetInt("Zs_Ano_Ne"), beh);
    }
}

// Starting the scene leaves "/Ano" inactive, and disabling the widget's object is what applies the
// lists.
TEST_F(ConditionalDisplayTest, RunsOnDisableWhenAskedTo) {
    SpustZs(R"("autoProvadeni": "PriVypnuti",)");
    EXPECT_FALSE(O("/Ano").ActiveSelf());
    O("/Zs").SetActive(false);
    EXPECT_TRUE(Splneno());
}

// Fixture for an overlay on "/Napoveda" with two helper sets that react in opposite ways: one is
// found by tag and hides while the overlay is shown, the other is listed directly and appears with
// it.
class ZobrazJednouTest : public pondhop::test::WidgetTest {
protected:
    void SpustOverlay(const std::string& nastaveni) {
        Spust(std::string("[") + kSchema + R"(,
          {"id": "hrac", "name": "Hrac", "tag": "Player"},
          {"id": "ovl", "name": "Ovladani", "active": false},
          {"name": "Napoveda", "components": [{"type": "GUIZobrazJednou", "settings": {)" +
              nastaveni + R"(
            "pomocneObjekty": [{"priZobrazeni": "Schovej", "priSchovani": "Zobraz", "hledejPodleTagu": true},
                               {"priZobrazeni": "Zobraz", "priSchovani": "Schovej", "objekty": ["@ovl"]}]}}]}])");
    }
    static bool Overlay() { return O("/Napoveda").ActiveSelf(); }
};

// Follows one overlay from its first show to a second start of the same scene. The mark in the
// preferences is already there while the overlay is visible, so the second start finds it and must
// neither show the overlay nor pause.
TEST_F(ZobrazJednouTest, ShownOnceWithItsPauseAndHiddenByInputAfterTheMinimumTime) {
    SpustOverlay(R"("zapauzuj": true,)");
    EXPECT_TRUE(Overlay());
    EXPECT_EQ(pf::Time::TimeScale(), 0.f);
    EXPECT_FALSE(O("/Hrac").ActiveSelf()) << "the tagged set hides while shown";
    EXPECT_TRUE(O("/Ovladani").ActiveSelf());
    EXPECT_EQ(pf::Prefs().GetInt("guiZobrazJednou_Napoveda"), 1);

    pf::LogCapture log;
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_TRUE(Overlay()) << "input before minimalniCas does not count";
    // The time scale is 0 during this wait, so the minimum time has to pass in real time; on game
    // time the overlay could not be closed.
    scenario->StepSeconds(2.0);
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(log.Count("Schovavam: Napoveda"), 1);
    EXPECT_EQ(pf::Time::TimeScale(), 1.f) << "the pause ends with the overlay";
    EXPECT_TRUE(O("/Hrac").ActiveSelf());
    EXPECT_FALSE(O("/Ovladani").ActiveSelf());

    SpustOverlay(R"("zapauzuj": true,)");
    EXPECT_FALSE(Overlay()) << "seen before";
    EXPECT_EQ(pf::Time::TimeScale(), 1.f) << "and no pause";
    EXPECT_TRUE(O("/Hrac").ActiveSelf());
}

// The key is built from the fixed prefix, the object name "Napoveda", the scene part "Widgety" and
// the suffix "_v2". Hiding by input is switched off here, which leaves the timer as the way out.
TEST_F(ZobrazJednouTest, HidesByItselfAndKeysBySceneAndSuffix) {
    SpustOverlay(R"("automatickySchovej": true, "casSchovani": 1, "schovejInterakci": false,
                    "jmenoSceny": true, "klicPostfix": "_v2", "automatickyNastavByloZobrazeno": false,)");
    EXPECT_EQ(Na<pondhop::GUIZobrazJednou>("/Napoveda").VratJmenoKlice(),
              "guiZobrazJednou_NapovedaWidgety_v2");
    EXPECT_FALSE(pf::Prefs().HasKey("guiZobrazJednou_NapovedaWidgety_v2")) << "not marked by itself";
    // The checks at 0.9 s and 1.1 s enclose the hide time of 1 s.
    scenario->StepSeconds(0.9);
    EXPECT_TRUE(Overlay());
    scenario->StepSeconds(0.2);
    EXPECT_FALSE(Overlay());
}

// Three effects are followed on the first start: the button's onClick reaches "/Zs" and shows
// "/Znak", the panel manager goes to "/Uvod Panel", and "/Darek" is shown directly. The second
// pass starts the same scene with the preferences kept, and none of them may happen.
TEST_F(ZobrazJednouTest, ProvedJednouRunsItsActionsOnTheFirstStartOnly) {
    const std::string scena =
        R"([{"id": "pm", "name": "Panely", "components": [{"type": "PanelManager", "settings": {
        "prvniPanel": "@menu", "panely": [{"panel": "@menu"}, {"panel": "@uvod"}]}}]},
      {"id": "zs", "name": "Zs", "components": [{"type": "GUIZobrazSchovej", "settings": {"zobraz": ["@znak"]}}]},
      {"id": "t", "name": "Tlacitko", "components": [{"type": "Image"}, {"type": "Button", "settings": {
        "onClick": [{"target": "@zs#GUIZobrazSchovej", "method": "Proved"}]}}]},
      {"name": "Jednou", "components": [{"type": "ProvedJednouManager", "settings": {
        "tlacitka": ["@t#Button"], "panelManager": {"panel": "@uvod", "komponenta": "@pm#PanelManager"},
        "zobraz": ["@darek"], "debug": {"proved": true}}}]},
      {"id": "znak", "name": "Znak", "active": false}, {"id": "darek", "name": "Darek", "active": false},
      {"id": "menu", "name": "Menu Panel"}, {"id": "uvod", "name": "Uvod Panel", "active": false}])";
    for (const bool prvni : {true, false}) {
        SCOPED_TRACE(prvni);
        Spust(scena);
        scenario->Step();
        EXPECT_EQ(O("/Znak").ActiveSelf(), prvni);
        EXPECT_EQ(O("/Darek").ActiveSelf(), prvni);
        // The panel manager's own first panel is the menu, so this panel is active only if the
        // once-only action opened it.
        EXPECT_EQ(O("/Uvod Panel").ActiveSelf(), prvni);
        // The value is still 1 after the second start, so it is a mark and not a run counter.
        EXPECT_EQ(pf::Prefs().GetInt("ProvedJednouManager_Jednou"), 1);
    }
}

}  // namespace
