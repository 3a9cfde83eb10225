// The platform manager: first-input activation, the on-screen buttons and
// the pause, the score text, the pick-up icons and the player's death.

#include <cmath>
#include <functional>

#include "core/engine.h"
#include "frog/frog_test_base.h"
#include "frog/platform_manager.h"
#include "frog/platform_ovladani_zmena_gravitace.h"
#include "input/ovladani_joystick.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_timeline.h"
#include "platform/render/animator.h"
#include "ui/panel_manager.h"

namespace {

using pondhop::test::UrovenNastaveni;

// Both accessors look their object up on each call, so they follow the scene of the current pass
// and work only after Spust.
class PlatformManagerTest : public pondhop::test::FrogTest {
protected:
    pondhop::PlatformManager& Pm() { return *pondhop::PlatformManager::instance; }
    pondhop::PanelManager& Panely() { return Na<pondhop::PanelManager>("/Level"); }
};

// In the AktivniInterakci mode the frog waits until the manager sees an input. Each row makes one
// input by hand and tells whether it counts.
TEST_F(PlatformManagerTest, TheFirstInputActivatesTheFrog) {
    const struct {
        const char* popis;
        // A function and not a value, because the singletons it touches belong to a scene that is
        // only built inside the loop. It looks them up when called.
        std::function<void()> vstup;
        bool aktivni;
    } pripady[] = {
        {"joystick exactly 0.5",
         [] {
             // The limit is strict: exactly 0.5 leaves the frog asleep and 0.51 wakes it.
             pondhop::OvladaniJoystick::instance->vysledekJoysticku = {0.5f, 0.f};
         },
         false},
        {"joystick 0.51",
         [] {
             pondhop::OvladaniJoystick::instance->vysledekJoysticku = {0.51f, 0.f};
         },
         true},
        {"joystick forward 0.51",
         [] {
             // The sign does not matter and either axis will do, so a push of -0.51 on the second
             // axis counts as well.
             pondhop::OvladaniJoystick::instance->vysledekJoysticku = {0.f, -0.51f};
         },
         true},
        {"jump button", [] { pondhop::PlatformManager::instance->Vyskoc(); }, true},
        {"sideways button", [] { pondhop::PlatformManager::instance->ChuzeAktivace(-1.f); }, true},
        {"a release only",
         [] {
             // Letting go of a button is no input. The manager may get such calls before any
             // press, and they must not wake the frog.
             pondhop::PlatformManager::instance->ChuzeDeaktivace();
             pondhop::PlatformManager::instance->ZmenaGravitaceDeaktivace();
         },
         false},
        {"nothing", [] {}, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        UrovenNastaveni u;
        u.aktivace = "AktivniInterakci";
        u.objekty = R"({"name": "Joystick", "components": [{"type": "OvladaniJoystick"}]},)";
        Spust(u);
        // Two idle frames first, to prove that the frog does not wake by itself before the input
        // is made.
        scenario->Step(2);
        EXPECT_FALSE(Zabka().Aktivni());
        p.vstup();
        scenario->Step(2);
        EXPECT_EQ(Zabka().Aktivni(), p.aktivni);
        // The manager's own flag has to agree with the frog's state in both outcomes.
        EXPECT_EQ(Pm().aktivovano, p.aktivni);
        // The scene is dropped here so that no activation carries over into the next row.
        scenario.reset();
    }
}

// The same rule for inputs that come through the input system instead of direct calls. For the
// axis the limit lies lower than for the on-screen joystick: 0.1 is ignored and 0.2 counts.
TEST_F(PlatformManagerTest, KeysAndTheVrPressCountAsTheFirstInput) {
    const struct {
        const char* udalost;
        bool aktivni;
    } pripady[] = {
        {R"({"frame": 3, "button": "Submit", "down": true})", true},
        {R"({"frame": 3, "axis": "Horizontal", "value": 0.1})", false},
        {R"({"frame": 3, "axis": "Horizontal", "value": 0.2})", true},
        {R"({"frame": 3, "controller": "Trigger", "press": true})", true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.udalost);
        UrovenNastaveni u;
        u.aktivace = "AktivniInterakci";
        u.objekty = R"({"name": "Schema", "components": [{"type": "KonfigurujJoystickyNastaveni"}]},
                       {"name": "VR Kamera", "components": [{"type": "VR_Kamera"}, {"type": "VR_Kontroler"}]},)";
        Spust(u);
        // Each row is only the event, so it is wrapped into a complete timeline document before
        // parsing. If that fails, the assertion below prints the first parse error.
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(std::string(R"({"format": "pondhop-input/1", "events": [)") + p.udalost + "]}"),
            "vstup.json");
        ASSERT_TRUE(load.timeline) << (load.errors.empty() ? "" : load.errors[0]);
        scenario->Runtime().GetInput().AddSource(*load.timeline);
        // Six steps carry the scene past frame 3, where the event sits, and leave the manager time
        // to react.
        scenario->Step(6);
        EXPECT_EQ(Zabka().Aktivni(), p.aktivni);
        // The timeline is part of the local load, which ends with this pass, so the input system
        // has to let go of it first.
        scenario->Runtime().GetInput().RemoveSource(*load.timeline);
        scenario.reset();
    }
}

// The two modes that do not wait for an input. The jump request is made in both, and in the
// Neaktivni mode it must leave the frog inactive.
TEST_F(PlatformManagerTest, StartModesActivateOrLeaveTheFrog) {
    for (const auto& [aktivace, aktivni] : {std::pair{"Aktivni", true}, std::pair{"Neaktivni", false}}) {
        SCOPED_TRACE(aktivace);
        UrovenNastaveni u;
        u.aktivace = aktivace;
        Spust(u);
        scenario->Step();
        Pm().Vyskoc();  // an input never activates here
        scenario->Step(2);
        EXPECT_EQ(Zabka().Aktivni(), aktivni);
        scenario.reset();
    }
}

// Held buttons would stay pressed if their release got lost during a pause, so the manager
// releases them itself. The second pass has no slow-fall component, and there the same calls have
// to work without its singleton.
TEST_F(PlatformManagerTest, PausingReleasesTheHeldSidewaysAndSlowFallButtons) {
    for (const bool sPadakem : {true, false}) {
        SCOPED_TRACE(sPadakem ? "with slow fall" : "without slow fall");
        UrovenNastaveni u;
        if (sPadakem) {
            u.objekty = R"({"name": "Padak", "components": [{"type": "PlatformOvladaniZmenaGravitace"}]},)";
        }
        Spust(u);
        scenario->Step();
        // All three buttons are pressed and never released by the test, so a change seen later
        // comes from the pause.
        Pm().ChuzeAktivace(1.f);
        Pm().ChuzeVertikalniAktivace(-1.f);
        Pm().ZmenaGravitaceAktivace();
        if (sPadakem) {
            EXPECT_TRUE(pondhop::PlatformOvladaniZmenaGravitace::instance->zmenaGravitace);
        }
        // A time scale of zero is what the manager takes for a pause; no call tells it so.
        pf::Time::SetTimeScale(0.f);
        scenario->Step(2);
        EXPECT_EQ(Zabka().touchVstupHorizontalni, 0.f);
        EXPECT_EQ(Zabka().touchVstupVertikalni, -1.f) << "the depth button is not released";
        // The flag marks that the release has been done for this pause. It drops once time runs
        // again, which makes the manager ready for the next pause.
        EXPECT_TRUE(Pm().deaktivaceVolana);
        if (sPadakem) {
            EXPECT_FALSE(pondhop::PlatformOvladaniZmenaGravitace::instance->zmenaGravitace);
        }
        // The time scale has to go back to 1 before the next pass, which expects running time.
        pf::Time::SetTimeScale(1.f);
        scenario->Step(2);
        EXPECT_FALSE(Pm().deaktivaceVolana);
        EXPECT_EQ(Zabka().touchVstupHorizontalni, 0.f) << "the frog stands until pressed again";
        scenario.reset();
    }
}

TEST_F(PlatformManagerTest, TheScoreTextRoundsHalfToEvenWithItsDecimals) {
    Spust({});
    scenario->Step();
    pf::Text& text = Na<pf::Text>("/Canvas/Skore");
    const struct {
        const char* prefix;
        int mist;
        float skore;
        const char* ocekavano;
    } pripady[] = {
        {"CURRENT SCORE<br>", 2, 12.345f, "CURRENT SCORE\n12.35"},
        {"CURRENT SCORE<br>", 1, 2.25f, "CURRENT SCORE\n2.2"},
        {"CURRENT SCORE<br>", 1, 2.75f, "CURRENT SCORE\n2.8"},
        {"CURRENT SCORE<br>", 0, 12.5f, "CURRENT SCORE\n12"},
        {"CURRENT SCORE<br>", 0, 13.5f, "CURRENT SCORE\n14"},
        {"CURRENT SCORE<br>", 0, -3.2f, "CURRENT SCORE\n-3"},
        {"<br>A<br>", 2, 0.f, "\nA\n0.00"},
    };
    // One scene serves all the rows, because each call replaces the whole text.
    for (const auto& p : pripady) {
        Pm().skore.prefix = p.prefix;
        Pm().skore.desetinnychMist = p.mist;
        Pm().NastavTextSkore(p.skore);
        EXPECT_EQ(text.text, p.ocekavano);
    }
    Pm().NastavTextSkore(1.f, pf::Color{1.f, 0.f, 0.f, 1.f});
    EXPECT_EQ(text.color.g, 0.f);
    Pm().NastavTextSkore(2.f);
    EXPECT_EQ(text.color.g, 0.f) << "the plain form keeps the colour";
}

// The icons are active in the scene data, so it is the manager that hides them at the start. Each
// call may touch its own icon only, which is why both are checked every time.
TEST_F(PlatformManagerTest, PickUpIconsStartHiddenAndFollowTheirCalls) {
    UrovenNastaveni u;
    u.pmNastaveni = R"("GUI": {"dvojitySkok": "@ikonaSkok", "zmenaGravitace": "@ikonaPadak"},)";
    u.objekty = R"({"id": "ikonaSkok", "name": "Ikona Skok"}, {"id": "ikonaPadak", "name": "Ikona Padak"},)";
    Spust(u);
    EXPECT_FALSE(pf::Find("/Ikona Skok"));
    EXPECT_FALSE(pf::Find("/Ikona Padak"));
    Pm().DvojitySkokSebranoGUI(true);
    EXPECT_TRUE(pf::Find("/Ikona Skok"));
    EXPECT_FALSE(pf::Find("/Ikona Padak"));
    Pm().ZmenaGravitaceSebranoGUI(true);
    Pm().DvojitySkokSebranoGUI(false);
    EXPECT_FALSE(pf::Find("/Ikona Skok"));
    EXPECT_TRUE(pf::Find("/Ikona Padak"));
}

// Traces the order of a death: the frog stops at once, the panel follows between 0.45 and 0.55 s,
// and the effect appears between 0.55 and 1.05 s.
TEST_F(PlatformManagerTest, DeathShowsThePanelLateAndTheBackButtonIsDeadUntilThen) {
    UrovenNastaveni u;
    u.pmNastaveni = R"("smrt": {"instance": {"efekt": "template:Efekt"}},)";
    Spust(u);
    scenario->Step();
    Panely().ZobrazPanel(Panely().NajdiPanelPodleJmena("Ingame Panel"));
    // Remembered before the death, to check later that the very same button comes back.
    pf::Button* pauza = Panely().VratSoucasnyPanel()->escapeButton.Get();
    ASSERT_TRUE(pauza);

    Pm().SmrtHrace();
    EXPECT_FALSE(Zabka().Aktivni());
    // The last write has to be the death trigger. Deactivating the frog resets animator values as
    // well, so the trigger must be set after that.
    EXPECT_EQ(Zabka().komponenty.animator->ParameterWrites().back().name, "Smrt");
    // Paused or not, the delays count real time.
    pf::Time::SetTimeScale(0.f);
    scenario->StepSeconds(0.45);
    EXPECT_EQ(Panely().VratSoucasnyPanel()->panel->Name(), "Ingame Panel");
    EXPECT_FALSE(Panely().VratSoucasnyPanel()->escapeButton) << "no back action before the death panel";
    scenario->StepSeconds(0.1);
    EXPECT_EQ(Panely().VratSoucasnyPanel()->panel->Name(), "Umrel Panel");
    // The button taken away at the moment of death is handed to the death panel, so going back
    // works again from here on.
    EXPECT_EQ(Panely().VratSoucasnyPanel()->escapeButton.Get(), pauza);
    EXPECT_FALSE(pf::Find("/Efekt(Clone)"));
    scenario->StepSeconds(0.5);
    pf::GameObject* efekt = pf::Find("/Efekt(Clone)");
    ASSERT_TRUE(efekt);
    // The effect is a clone of the template, placed where the frog died.
    EXPECT_EQ(efekt->GetTransform().Position().x, Zabka().GetTransform().Position().x);
    pf::Time::SetTimeScale(1.f);
}

// Either an earlier death or the end of the level has to make the later SmrtHrace call do nothing.
TEST_F(PlatformManagerTest, ThePlayerDiesOnceAndNotAfterTheLevelEnd) {
    const struct {
        const char* popis;
        bool konecNejdriv;
    } pripady[] = {{"a second death", false}, {"a death after the goal", true}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        Spust({});
        scenario->Step();
        Panely().ZobrazPanel(Panely().NajdiPanelPodleJmena("Ingame Panel"));
        pf::Button* pauza = Panely().VratSoucasnyPanel()->escapeButton.Get();
        if (p.konecNejdriv) {
            pondhop::Engine::instance->SetKonecHry(true);
        } else {
            Pm().SmrtHrace();
            // After 0.3 s the death panel is still pending and the back button is already off the
            // current panel. A second death handled now could remember the missing button and give
            // the death panel none.
            scenario->StepSeconds(0.3);
        }
        Pm().SmrtHrace();
        // One second is longer than the panel delay, so a panel that was wrongly requested would
        // be visible by now.
        scenario->StepSeconds(1.0);
        // Counts the death triggers in the animator's log, as the current state alone could not
        // tell one death from two.
        const int smrti = [&] {
            int n = 0;
            for (const auto& w : Zabka().komponenty.animator->ParameterWrites()) {
                n += w.name == "Smrt" ? 1 : 0;
            }
            return n;
        }();
        EXPECT_EQ(smrti, p.konecNejdriv ? 0 : 1);
        const auto* soucasny = Panely().VratSoucasnyPanel();
        if (p.konecNejdriv) {
            EXPECT_NE(soucasny->panel->Name(), "Umrel Panel");
        } else {
            EXPECT_EQ(soucasny->panel->Name(), "Umrel Panel");
            EXPECT_EQ(soucasny->escapeButton.Get(), pauza) << "the death panel keeps its back action";
        }
        scenario.reset();
    }
}

}  // namespace
