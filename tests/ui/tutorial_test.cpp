// Tutorials and tips: the variant chosen per device, controls and VR mode,
// the once-per-install memory, leaving by the player or by time, the trigger
// zone, the gamepad picture and the tips shown one per scene start.

#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "ui/panel_manager.h"
#include "ui/tip_manager.h"
#include "ui/tutorial_manager.h"
#include "ui/tutorial_spust.h"
#include "ui/tutorial_vypnuti.h"
#include "widget_test_base.h"

namespace {

using pondhop::KonfigurujJoystickyNastaveni;
using pondhop::TutorialManager;
using pondhop::VR_System;
using pondhop::test::kSchema;

// Boots a tutorial scene made for the variants under test and reads the outcome from two places:
// the variant's own active flag, and the panel the PanelManager currently shows. The two can
// differ for a moment, because a variant is switched on within the call while the panel change is
// checked only after a step. The preference database lives for one whole test, so a tutorial seen
// in one scene is still remembered when the same test boots another.
class TutorialTest : public pondhop::test::WidgetTest {
protected:
    // Panels "Menu Panel" (first), "Tutorial Panel" holding every variant
    // (each with a TutorialVypnuti) and "Po Panel"; "/Tutorial" is the
    // manager, given `varianty` (a list of variant field names) and `extra`
    // settings (each followed by ","); `objekty` are more objects, each preceded by ",".
    void SpustTutorial(const std::vector<std::string>& varianty, const std::string& extra = "",
                       const std::string& objekty = "") {
        std::string pole;
        std::string deti;
        // Every variant name yields two matching pieces: a manager field such as "mobil":
        // "@vmobil", and an inactive child with the id "vmobil" for that reference to find.
        for (const std::string& v : varianty) {
            pole += "\"" + v + "\": \"@v" + v + "\", ";
            deti +=
                std::string(deti.empty() ? "" : ", ") + R"({"id": "v)" + v + R"(", "name": ")" + v +
                R"(", "active": false, "components": [{"type": "TutorialVypnuti", "settings": {"tutorialManager": "@tm#TutorialManager"}}]})";
        }
        // `pole` and `extra` come before the fixed manager settings, so each of their entries must
        // bring its own trailing comma.
        Spust(std::string("[") + kSchema + R"(,
          {"id": "pm", "name": "Panely", "components": [{"type": "PanelManager", "settings": {
            "prvniPanel": "@menu", "panely": [{"panel": "@menu"}, {"panel": "@tut"}, {"panel": "@po"}]}}]},
          {"id": "tm", "name": "Tutorial", "components": [{"type": "TutorialManager", "settings": {)" +
              pole + extra +
              R"( "panelTutorial": "@tut", "panelPoTutorialu": "@po", "panelManager": "@pm#PanelManager"}}]},
          {"name": "Canvas", "children": [
            {"id": "menu", "name": "Menu Panel"},
            {"id": "tut", "name": "Tutorial Panel", "active": false, "children": [)" +
              deti + R"(]},
            {"id": "po", "name": "Po Panel", "active": false}]})" +
              objekty + "]");
    }
    static TutorialManager& Tm() { return Na<TutorialManager>("/Tutorial"); }
    // An empty string stands for no current panel or an entry without an object, so a comparison
    // with a panel name fails cleanly instead of dereferencing null.
    static std::string Panel() {
        const auto* p = pondhop::PanelManager::instance->VratSoucasnyPanel();
        return p && p->panel ? p->panel->Name() : "";
    }
    // Reads the variant's own flag, which does not depend on whether the surrounding "Tutorial
    // Panel" is active yet.
    static bool Ukazana(const std::string& v) { return O("/Canvas/Tutorial Panel/" + v).ActiveSelf(); }
};

// The choice follows the manager's own priority and not the order in which the variants are
// listed. On the Go headset "VROculusGO" wins although "VR" stands before it, and a gamepad in VR
// puts "VRGamepad" ahead of both. "ostatni" is the fallback when no more specific variant fits, as
// for a touch phone offered only "VR" and "desktop".
TEST_F(TutorialTest, TheFirstFittingVariantIsShownAndRemembered) {
    using TO = KonfigurujJoystickyNastaveni::TypOvladani;
    const struct {
        const char* zarizeni;
        VR_System::VR vr;
        TO ovladani;
        bool gamepadVR;
        std::vector<std::string> varianty;
        const char* ukazana;
    } pripady[] = {
        {"headset",
         VR_System::VR::OculusGo,
         TO::Tlacitkove,
         false,
         {"VR", "VROculusGO", "ostatni"},
         "VROculusGO"},
        {"headset", VR_System::VR::OculusGo, TO::Tlacitkove, true, {"VROculusGO", "VRGamepad"}, "VRGamepad"},
        {"headset", VR_System::VR::DaydreamVR, TO::Tlacitkove, false, {"VROculusGO", "VR", "VRPico"}, "VR"},
        {"headset", VR_System::VR::MergeCube, TO::Tlacitkove, false, {"VR", "mergeCube"}, "mergeCube"},
        {"phone", VR_System::VR::Vypnuto, TO::Dotykove, false, {"VR", "desktop", "ostatni"}, "ostatni"},
        {"phone", VR_System::VR::Vypnuto, TO::Dotykove, false, {"desktop", "mobil", "ostatni"}, "mobil"},
        {"desktop",
         VR_System::VR::Vypnuto,
         TO::Tlacitkove,
         false,
         {"ovladac", "desktop", "mobil"},
         "desktop"},
        {"tv", VR_System::VR::Vypnuto, TO::Tlacitkove, false, {"appleTV", "mobil", "ostatni"}, "ostatni"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.ukazana);
        // Device and VR mode are set before the scene boots; the control scheme and the gamepad
        // flag can only follow it, because they belong to an instance that the scene creates.
        Zarizeni(p.zarizeni);
        VR_System::vr = p.vr;
        SpustTutorial(p.varianty);
        Schema(p.ovladani);
        KonfigurujJoystickyNastaveni::instance->pouzivamGamepadVR = p.gamepadVR;
        const std::string klic = std::string("Tutorial_") + p.ukazana + "_tutorial";
        // Two rows expect "ostatni" and share one database. Without the deletion the later row
        // would find the tutorial already seen and not show it.
        pf::Prefs().DeleteKey(klic);
        EXPECT_TRUE(Tm().SpustTutorial());
        for (const std::string& v : p.varianty) {
            // Checks the losers too: exactly the expected variant may be active.
            EXPECT_EQ(Ukazana(v), v == p.ukazana) << v;
        }
        EXPECT_EQ(pf::Prefs().GetInt(klic), 1);
        // The panel switch needs a frame, unlike the variant and the stored key, which are checked
        // right after the call.
        scenario->Step();
        EXPECT_EQ(Panel(), "Tutorial Panel");
        EXPECT_FALSE(Tm().TutorialOpusten());
    }
}

// A start that finds no variant returns false but still counts as left, so the game moves on to
// the after-panel instead of waiting for a tutorial that never appears.
TEST_F(TutorialTest, NothingMatchingLeavesAtOnceWithARedLine) {
    Zarizeni("phone");
    SpustTutorial({"desktop", "VR"});
    for (const auto& [ovladani, radek] :
         {std::pair{
              KonfigurujJoystickyNastaveni::TypOvladani::Dotykove,
              "<color=red>TM: Zadny panel nesplnil podminku, nastav alespon Ostatni! (Null objekt)</color>"},
          std::pair{KonfigurujJoystickyNastaveni::TypOvladani::Nezjisteno,
                    "<color=red>TM: Zadny panel nesplnil podminku, nastav alespon Ostatni! (Null "
                    "objekt)</color>"}}) {
        Schema(ovladani);
        // Created anew in each pass, so a line logged for the previous scheme cannot satisfy the
        // check.
        pf::LogCapture log;
        EXPECT_FALSE(Tm().SpustTutorial());
        EXPECT_TRUE(log.Contains(radek));
        EXPECT_TRUE(log.Contains("TM: Opoustim tutorial"));
        EXPECT_TRUE(Tm().TutorialOpusten());
        scenario->Step();
        EXPECT_EQ(Panel(), "Po Panel") << "the after-panel still follows";
        // Puts the first panel back; otherwise the second pass would find "Po Panel" still showing
        // from the first and prove nothing.
        pondhop::PanelManager::instance->ZobrazPanel("Menu Panel");
    }
    // Under button control the same failure has its own wording. No scheme is set here, so this
    // also relies on the "tv" preset starting in button control.
    Zarizeni("tv");
    SpustTutorial({"mobil"});
    pf::LogCapture log;
    EXPECT_FALSE(Tm().SpustTutorial());
    EXPECT_TRUE(
        log.Contains("<color=red>TM: V tlacitkovem ovladani zadny panel nesplnil podminku, nastav alespon "
                     "Ostatni! (Null objekt)</color>"));
}

TEST_F(TutorialTest, ASeenTutorialGoesStraightToTheAfterPanelUnlessForced) {
    SpustTutorial({"ostatni"});
    // This first run stores the memory; the second SpustTutorial boots a new scene on the same
    // database and so meets a tutorial already seen.
    EXPECT_TRUE(Tm().SpustTutorial());
    scenario->Step();
    SpustTutorial({"ostatni"});
    pf::LogCapture log;
    EXPECT_FALSE(Tm().SpustTutorial(0.5f, false));
    EXPECT_TRUE(log.Contains("TM: Opoustim tutorial"));
    EXPECT_FALSE(Ukazana("ostatni"));
    // Two steps of 0.3 s bracket the 0.5 s delay: at 0.3 s the menu is still there, at 0.6 s the
    // after-panel has replaced it.
    scenario->StepSeconds(0.3);
    EXPECT_EQ(Panel(), "Menu Panel") << "the requested delay applies to a skipped tutorial";
    scenario->StepSeconds(0.3);
    EXPECT_EQ(Panel(), "Po Panel");

    // The forced start ignores the stored memory, even in a scene whose tutorial was already
    // skipped.
    EXPECT_TRUE(Tm().SpustTutorialVynut());
    EXPECT_TRUE(Ukazana("ostatni"));
}

// The first press comes about 1 s after the start and must be ignored, not saved up. The second
// comes after more than 2.2 s and leaves at once; the count of 1 shows that the early press added
// nothing.
TEST_F(TutorialTest, APressCountsOnlyAfterTheMinimumTime) {
    SpustTutorial({"ostatni"});
    Tm().SpustTutorial();
    scenario->StepSeconds(1.0);
    pf::LogCapture log;
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_FALSE(log.Contains("TM: Opoustim tutorial")) << "within the first 2 s";
    EXPECT_EQ(Panel(), "Tutorial Panel");
    scenario->StepSeconds(1.2);
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_EQ(log.Count("TM: Opoustim tutorial"), 1);
    EXPECT_TRUE(Tm().TutorialOpusten());
    EXPECT_EQ(Panel(), "Po Panel");
}

TEST_F(TutorialTest, InVrTheHeadsetButtonLeavesTheGoVariant) {
    Zarizeni("headset");
    VR_System::vr = VR_System::VR::OculusGo;
    // The headset's controller reaches the game through its adapter.
    SpustTutorial(
        {"VROculusGO", "VR"}, "",
        R"(, {"name": "Kamera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "VR_Kamera"}]},
        {"name": "Kontroler", "components": [{"type": "VR_Kontroler"}]})");
    Tm().SpustTutorial();
    // Waits out the 2 s minimum first, so that the ignored Submit below can only be due to VR and
    // not to an early press.
    scenario->StepSeconds(2.1);
    pf::LogCapture log;
    Stiskni(R"("button": "Submit", "press": true)");
    EXPECT_FALSE(log.Contains("TM: Opoustim tutorial")) << "in VR only the headset's button counts";
    Stiskni(R"("controller": "Trigger", "press": true)", 3);
    EXPECT_EQ(log.Count("TM: Opoustim tutorial"), 1);
}

// With time stopped, game time never reaches the 3 s limit, so only a real-time count can leave.
// The checks at 2.9 s and 3.1 s lie on either side of it.
TEST_F(TutorialTest, TheAutomaticLeaveRunsOnRealTime) {
    SpustTutorial({"ostatni"}, R"("autoVypnuti": {"aktivni": true, "cas": 3},)");
    Tm().SpustTutorial();
    pf::Time::SetTimeScale(0.f);
    scenario->StepSeconds(2.9);
    EXPECT_FALSE(Tm().TutorialOpusten());
    scenario->StepSeconds(0.2);
    EXPECT_TRUE(Tm().TutorialOpusten());
    EXPECT_EQ(Na<pondhop::TutorialVypnuti>("/Canvas/Tutorial Panel/ostatni").PocitaniCasu(), 0.f)
        << "leaving resets every leave timer";
}

// Before the exit 10 s of real time pass but only 5 s of game time, and no tutorial has started by
// then. Staying for 6 s more, 11 s of game time in all, brings it up. In the other pass leaving
// cancels the wait, and entering again does not begin a new one, because the zone has already been
// used.
TEST_F(TutorialTest, TheZoneStartsAfterItsWaitInGameTimeAndOnlyOnce) {
    const std::string zona =
        R"(, {"id": "zabka", "name": "Zabka", "tag": "Player", "components": [{"type": "BoxCollider"}]},
        {"name": "Zona", "components": [{"type": "BoxCollider", "settings": {"isTrigger": true}},
          {"type": "TutorialSpust", "settings": {"tutorialManager": "@tm#TutorialManager"}}]})";
    // The order matters: the cancelled pass shows nothing and so stores no memory. Run the other
    // way round, the tutorial would already count as seen, and its absence would say nothing about
    // the zone.
    for (const bool opusti : {true, false}) {
        SCOPED_TRACE(opusti);
        SpustTutorial({"ostatni"}, "", zona);
        auto& spoustec = Na<pondhop::TutorialSpust>("/Zona");
        pf::Collider& zabka = Na<pf::BoxCollider>("/Zabka");
        // Calls the trigger handler directly, so the timing starts at a known moment and does not
        // depend on colliders actually overlapping.
        spoustec.OnTriggerEnter(zabka);
        scenario->StepSeconds(3.0);
        pf::Time::SetTimeScale(0.f);
        scenario->StepSeconds(5.0);
        pf::Time::SetTimeScale(1.f);
        scenario->StepSeconds(2.0);
        if (opusti) {
            spoustec.OnTriggerExit(zabka);
            EXPECT_TRUE(spoustec.Opusteno());
            spoustec.OnTriggerEnter(zabka);
        }
        scenario->StepSeconds(6.0);
        EXPECT_EQ(Ukazana("ostatni"), !opusti) << "the wait stood still while paused";
        EXPECT_TRUE(spoustec.Volano());
    }
}

// Boots a scene with the given tips on a menu panel that is also the first panel, so the tip panel
// is showing from the start. Which tips were seen lives in the preferences, which is what lets one
// test play several scene starts in a row.
class TipTest : public pondhop::test::WidgetTest {
protected:
    void SpustTipy(const std::string& tipy) {
        Spust(R"([{"id": "pm", "name": "Panely", "components": [{"type": "PanelManager", "settings": {
            "prvniPanel": "@menu", "panely": [{"panel": "@menu"}]}}]},
          {"name": "Tipy", "components": [{"type": "TipManager", "settings": {"panelZobrazeniTipu": "@menu",
            "tip": )" +
              tipy + R"(, "komponenty": {"panel": "@ramecek", "text": "@text#Text"}}}]},
          {"name": "Canvas", "children": [{"id": "menu", "name": "Menu Panel", "children": [
            {"id": "ramecek", "name": "Ramecek"}, {"id": "text", "name": "Text", "components": [{"type": "Text"}]}]}]}])");
    }
    // A hidden text object reads as an empty string, so leftover text in it is never mistaken for
    // a tip on screen.
    static std::string Tip() {
        return O("/Canvas/Menu Panel/Text").ActiveSelf() ? Na<pf::Text>("/Canvas/Menu Panel/Text").text : "";
    }
};

TEST_F(TipTest, OneNewTipPerSceneStartUntilAllAreSeen) {
    const std::string tipy = R"([{"tip": "Skakej"}, {"tip": "Chytej mouchy"}, {"tip": "Žabka"}])";
    // Each pass is a new scene start on the same preferences. The three tips come in list order,
    // and the empty fourth entry stands for the start at which none is left.
    for (const char* ocekavany : {"Skakej", "Chytej mouchy", "Žabka", ""}) {
        SCOPED_TRACE(ocekavany);
        SpustTipy(tipy);
        // The tip is not there on the first frame; it has to appear within the 1.1 s stepped next.
        EXPECT_EQ(Tip(), "");
        scenario->StepSeconds(1.1);
        EXPECT_EQ(Tip(), ocekavany);
        // The frame must follow the text: visible with a tip, hidden once the list is used up.
        EXPECT_EQ(O("/Canvas/Menu Panel/Ramecek").ActiveSelf(), *ocekavany != '\0');
    }
    // The key joins the tip's index and its length: "Žabka" is the third tip, index 2, with 5
    // characters, while its UTF-8 form takes 6 bytes because of the first letter.
    EXPECT_EQ(pf::Prefs().GetInt("tipZobrazen_2_5"), 1) << "the length counts characters, not bytes";

    // At index 0 the length grows from 6 to 13, so its key is new and the tip is shown again. The
    // second tip keeps both index and length and stays seen.
    SpustTipy(R"([{"tip": "Skakej vysoko"}, {"tip": "Chytej mouchy"}])");
    scenario->StepSeconds(1.1);
    EXPECT_EQ(Tip(), "Skakej vysoko") << "a changed text length makes a new tip";
}

}  // namespace
