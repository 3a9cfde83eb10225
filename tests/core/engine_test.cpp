// The level play state: the clock and the stopwatch against the best time,
// the goal, the level end and the after-level difference, the VR fly count.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/engine.h"
#include "core/engine_ukazatel.h"
#include "frog/platform_manager.h"
#include "frog/platform_ovladani.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"
#include "services/everyplay_manager.h"
#include "support/game_types_once.h"
#include "support/level_scene.h"
#include "vr/vr_system.h"

namespace {

using pondhop::test::UrovenNastaveni;

// Empties a store by listing its entries, so the tests need not know which keys the game writes.
void SmazPreference(pf::PrefStore& store) {
    for (const pf::PrefEntry& e : store.List()) {
        store.DeleteKey(e.key);
    }
}

// Counts the recorded writes of one parameter instead of reading its value. That is how a trigger
// fired twice is told from one fired once.
int Zapisy(const pf::Animator& animator, const std::string& jmeno) {
    int n = 0;
    for (const pf::ParameterWrite& w : animator.ParameterWrites()) {
        n += w.name == jmeno ? 1 : 0;
    }
    return n;
}

// Compares exactly, so a faded or blended colour counts as a different one.
bool StejnaBarva(pf::Color a, pf::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

const pf::Color kCervena{1.f, 0.f, 0.f, 1.f};
const pf::Color kZelena{0.f, 1.f, 0.f, 1.f};

// Holds one level at a time. Spust writes the level and boots it, the test then steps frames, and
// the short accessors below look objects up afresh in the running scene.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        // The stores outlive a test. A best time left over from an earlier one would change the
        // score text and the stopwatch.
        SmazPreference(pf::Prefs());
        SmazPreference(pf::SecurePrefs());
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
    }
    void TearDown() override { pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto; }

    // The best time is saved before the boot so that the level finds it when it starts. With
    // nejlepsi at 0 no key is written, which means there is no record yet.
    void Spust(const UrovenNastaveni& u = {}, float nejlepsi = 0.f) {
        if (nejlepsi > 0.f) {
            pf::SecurePrefs().SetFloat("test_skore", nejlepsi);
        }
        pondhop::test::ZapisUroven(content, u);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
    }

    pondhop::Engine& Hra() { return *pondhop::Engine::instance; }
    // The path must name an active object that has the component. Find returns null for a hidden
    // one, and the accessors dereference without a check.
    pf::Text& Text(const char* cesta) { return *pf::Find(cesta)->GetComponent<pf::Text>(); }
    pf::Image& Stopky() { return *pf::Find("/Canvas/Stopky")->GetComponent<pf::Image>(); }
    pf::Animator& StopkyAnimator() { return *pf::Find("/Canvas/Stopky")->GetComponent<pf::Animator>(); }
    // Moves the frog's capsule and lets a physics step see it.
    void PosunZabku(pf::Vector3 kam) {
        pf::CharacterController& kapsle = *pondhop::PlatformOvladani::instance->komponenty.controller;
        // Move takes an offset, not a target: from x = 2 to x = 4 it is given 2. The two steps
        // afterwards let the triggers report the new position.
        kapsle.Move(kam - kapsle.GetTransform().Position());
        scenario->Step(2);
    }

    // Members are destroyed in reverse order, so the scenario goes before the content directory it
    // was built on.
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(EngineTest, StopwatchAgainstABestOfTenSeconds) {
    Spust({}, 10.f);
    pf::Text& skore = Text("/Canvas/Skore");
    int prvniCervena = -1;
    int zmizeni = -1;
    float predchoziVypln = 1.f;
    // 12 s at 60 frames each, which is 2 s beyond the best time of 10 s.
    for (int frame = 0; frame < 12 * 60; ++frame) {
        scenario->Step();
        const float s = Hra().skore;
        const bool cervena = StejnaBarva(skore.color, kCervena);
        if (cervena && prvniCervena < 0) {
            prvniCervena = frame;
            // The last three seconds: 10 - skore <= 3 in float.
            EXPECT_GE(s, 7.f - 1e-4f);
            // The first red frame comes at most one frame after the 7 s mark, so the upper bound
            // is 7 + 1/60.
            EXPECT_LT(s, 7.f + 1.f / 60.f);
        }
        if (prvniCervena >= 0) {
            EXPECT_TRUE(cervena) << "the text stays red, frame " << frame;
        }
        const int pocetZmizeni = Zapisy(StopkyAnimator(), "Zmizeni");
        if (pocetZmizeni == 1 && zmizeni < 0) {
            zmizeni = frame;
            // predchoziVypln still holds the fill of the frame before, because it is updated only
            // at the end of the loop body. Moving that update up would compare the trigger with
            // the wrong frame.
            EXPECT_LE(predchoziVypln, 0.f) << "fires the frame after the fill ran out";
            EXPECT_GE(s, 10.f);
        }
        EXPECT_LE(pocetZmizeni, 1);
        predchoziVypln = Stopky().FillAmount();
    }
    // The checks inside the loop run only if the events happen, so make sure that both did.
    ASSERT_GE(prvniCervena, 0);
    ASSERT_GE(zmizeni, 0);
    EXPECT_TRUE(Hra().stopkySchovany);
    // Past the best time the remaining time goes negative.
    EXPECT_EQ(skore.text.rfind("CURRENT SCORE\n-", 0), 0u) << skore.text;
}

TEST_F(EngineTest, WithoutABestTheTextCountsUpAndTheStopwatchStays) {
    Spust();
    scenario->Step();
    // The fill is 0 from the first frame when there is no best time, the same value that hides the
    // stopwatch in the test above. Here it must not fire the trigger.
    EXPECT_EQ(Stopky().FillAmount(), 0.f);
    scenario->StepSeconds(12.0);
    // The text is rounded half to even at two decimals, so the expected value goes through the
    // same two functions.
    EXPECT_EQ(Text("/Canvas/Skore").text,
              "CURRENT SCORE\n" + pf::FormatFixed(pf::RoundHalfEven(Hra().skore, 2), 2));
    EXPECT_GT(Hra().skore, 11.9f);
    EXPECT_EQ(Zapisy(StopkyAnimator(), "Zmizeni"), 0);
    EXPECT_FALSE(Hra().stopkySchovany);
}

TEST_F(EngineTest, BeforePlayTheTextShowsTheBestTimeAndTheClockStandsStill) {
    UrovenNastaveni u;
    // An inactive frog keeps the level from starting to play. The label stays the same and the
    // number after it is the saved best, not the running time.
    u.aktivace = "Neaktivni";
    Spust(u, 10.f);
    scenario->StepSeconds(1.0);
    EXPECT_EQ(Hra().skore, 0.f);
    EXPECT_EQ(Text("/Canvas/Skore").text, "CURRENT SCORE\n10.00");
}

TEST_F(EngineTest, TheAfterLevelDifferenceToTheBestTime) {
    // The difference is the time minus the best. 8.5 against 10 gives -1.50 in green and is saved,
    // while 12 gives +2.00 in red and leaves 10 in place. A tie is +0.00 in red and no record.
    // With no best, the plain time shows in white and is saved.
    const struct {
        float nejlepsi;
        float cas;
        const char* text;
        pf::Color barva;
        float ulozeno;
    } pripady[] = {
        {10.f, 8.5f, "-1.50", kZelena, 8.5f},
        {10.f, 12.f, "+2.00", kCervena, 10.f},
        {10.f, 10.f, "+0.00", kCervena, 10.f},
        {0.f, 8.5f, "8.50", pf::Color::White, 8.5f},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        // Run again for each row to clear the store. Without it the last row, which expects no
        // best time, would find the 10 s of the row before.
        SetUp();
        Spust({}, p.nejlepsi);
        scenario->Step();
        pf::LogCapture log;
        // The time is written by hand and the level ended without a step in between, so the clock
        // cannot move past p.cas.
        Hra().skore = p.cas;
        Hra().SetKonecHry(true);
        pf::Text& rozdil = Text("/Canvas/Rozdil");
        EXPECT_EQ(rozdil.text, p.text);
        EXPECT_TRUE(StejnaBarva(rozdil.color, p.barva));
        EXPECT_TRUE(log.Contains("[Skore] " + pf::FormatFixed(p.cas, 2)));
        EXPECT_EQ(pondhop::EveryplayManager::instance->MetadataHodnota(), pf::FormatFixed(p.cas, 2));
        EXPECT_FLOAT_EQ(pf::SecurePrefs().GetFloat("test_skore"), p.ulozeno);
        EXPECT_FALSE(Hra().Aktivni()) << "the level end stops the frog";
        // The level-done panel follows after its delay.
        EXPECT_FALSE(pf::Find("/Canvas/Dohrano Panel"));
        // The panel was still missing right after the end, so it is the 0.6 s of waiting that
        // brings it up.
        scenario->StepSeconds(0.6);
        EXPECT_TRUE(pf::Find("/Canvas/Dohrano Panel"));
        // Destroy the old scenario now. Assigning a new one in Spust would build it while the old
        // one is still alive.
        scenario.reset();
    }
}

TEST_F(EngineTest, TheLevelEndsOnceAndTheGoalThenNoLongerReacts) {
    Spust();
    scenario->StepSeconds(1.0);
    pf::LogCapture log;
    PosunZabku({10.f, 0.f, 0.f});
    EXPECT_TRUE(Hra().KonecHry());
    const float konecnyCas = Hra().skore;
    // End the level a second time by hand, then leave the goal and enter it again. Neither may
    // save or log another result.
    Hra().SetKonecHry(true);
    PosunZabku({0.f, 0.f, 0.f});
    PosunZabku({10.f, 0.f, 0.f});
    scenario->StepSeconds(1.0);
    EXPECT_EQ(log.Count("[Skore]"), 1);
    EXPECT_EQ(log.Count("NSM: zadny predchozi rekord"), 1);
    EXPECT_EQ(Hra().skore, konecnyCas) << "the clock stops with the controllers";
}

TEST_F(EngineTest, OnlyThePlayerEndsTheLevelAtTheGoal) {
    UrovenNastaveni u;
    // Kamen has a CharacterController like the frog's, so the goal has to recognise the player by
    // something other than the component.
    u.objekty =
        R"({"name": "Kamen", "components": [{"type": "CharacterController", "settings": {"radius": 0.3, "height": 1}}]},)";
    Spust(u);
    scenario->Step();
    pf::CharacterController& kamen = *pf::Find("/Kamen")->GetComponent<pf::CharacterController>();
    kamen.Move({10.f, 0.f, 0.f});
    scenario->Step(3);
    EXPECT_FALSE(Hra().KonecHry());
    // The same goal then reacts to the frog, which shows that the trigger itself works.
    PosunZabku({10.f, 0.f, 0.f});
    EXPECT_TRUE(Hra().KonecHry());
}

TEST_F(EngineTest, AnInactiveFrogAtTheGoalDoesNothing) {
    UrovenNastaveni u;
    u.aktivace = "Neaktivni";
    Spust(u);
    scenario->Step();
    PosunZabku({10.f, 0.f, 0.f});
    EXPECT_FALSE(Hra().KonecHry());
}

// Flies at x = 2, 4 and 6, the goal at x = 10.
const char* kTriMouchy =
    R"({"name": "Moucha 1", "transform": {"position": [2, 0, 0]}, "components": [{"type": "Moucha"}, {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.3}}]},
       {"name": "Moucha 2", "transform": {"position": [4, 0, 0]}, "components": [{"type": "Moucha"}, {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.3}}]},
       {"name": "Moucha 3", "transform": {"position": [6, 0, 0]}, "components": [{"type": "Moucha"}, {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.3}}]},
       {"name": "VR Kamera", "components": [{"type": "VR_Kamera", "settings": {"oculusGO": {"rightHandAnchor": "@ruka"}}}],
        "children": [{"id": "ruka", "name": "RightHandAnchor"}]},)";

TEST_F(EngineTest, InVrTheGoalWaitsForTheLastFly) {
    // The mode is set before the boot, so the level starts in VR, counts its flies and creates the
    // HUD.
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    UrovenNastaveni u;
    u.objekty = kTriMouchy;
    Spust(u);
    // The HUD does not come with the scene file but is created a few frames in, so wait before
    // using its instance.
    scenario->Step(4);
    ASSERT_TRUE(pondhop::EngineUkazatel::instance);
    pondhop::EngineUkazatel& hud = *pondhop::EngineUkazatel::instance;
    EXPECT_EQ(Hra().PocetMuch(), 3);
    EXPECT_EQ(hud.mouchy.pocet->text, "3");
    EXPECT_EQ(hud.GetTransform().Parent(), &pf::Find("/VR Kamera/RightHandAnchor")->GetTransform())
        << "the HUD sits on the hand holding the controller";

    // Two of the three flies are eaten, and the one at x = 6 is left.
    PosunZabku({2.f, 0.f, 0.f});
    PosunZabku({4.f, 0.f, 0.f});
    EXPECT_EQ(Hra().PocetMuch(), 1);
    EXPECT_EQ(hud.mouchy.pocet->text, "1");

    pf::LogCapture log;
    // The capsule goes from x = 4 to x = 10 without eating the fly at 6, because the triggers see
    // it where it stands in the physics step and not along the way.
    PosunZabku({10.f, 0.f, 0.f});
    EXPECT_TRUE(log.Contains("Potrebujes mouchu"));
    // The bubble's animator is held at speed 0 until it is needed, so speed 1 means that it was
    // shown.
    EXPECT_EQ(pf::Find("/Rodina/Bublina")->GetComponent<pf::Animator>()->speed, 1.f) << "the bubble shows";
    EXPECT_FALSE(Hra().KonecHry());

    PosunZabku({6.f, 0.f, 0.f});
    EXPECT_EQ(Hra().PocetMuch(), 0);
    EXPECT_FALSE(hud.mouchy.pocet->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud.mouchy.panel->ActiveSelf());
    PosunZabku({10.f, 0.f, 0.f});
    EXPECT_TRUE(Hra().KonecHry());
    // The log runs over both arrivals, so a count of 1 means the second one, with no flies left,
    // raised no complaint.
    EXPECT_EQ(log.Count("Potrebujes mouchu"), 1);
}

TEST_F(EngineTest, OutsideVrTheGoalEndsTheLevelWithFliesLeft) {
    UrovenNastaveni u;
    u.objekty = kTriMouchy;
    Spust(u);
    scenario->Step(4);
    EXPECT_FALSE(pondhop::EngineUkazatel::instance) << "no VR HUD outside VR";
    // Outside VR the flies are not counted at the start, so the count begins at 0 and the first
    // fly takes it to 0 - 1 = -1. The goal must therefore not take a count other than 0 as a
    // reason to wait.
    EXPECT_EQ(Hra().PocetMuch(), 0);
    PosunZabku({2.f, 0.f, 0.f});
    EXPECT_EQ(Hra().PocetMuch(), -1) << "an eaten fly takes the count below 0";
    pf::LogCapture log;
    PosunZabku({10.f, 0.f, 0.f});
    EXPECT_TRUE(Hra().KonecHry());
    EXPECT_FALSE(log.Contains("Potrebujes mouchu"));
}

TEST_F(EngineTest, InTheEditorTheDebugSwitchCountsTheFliesAtOnce) {
    pf::DeviceProfile editor = *pf::DeviceProfile::ByName("headset");
    // The profile is copied before it is changed, so the shared "headset" profile stays as it is.
    editor.isEditor = true;
    pf::SetDevice(editor);
    UrovenNastaveni u;
    u.objekty = kTriMouchy;
    // With the switch on, the count is there after one frame, without VR and without waiting for a
    // HUD.
    u.engineNastaveni = R"("debugZakazUkazatel": true,)";
    Spust(u);
    scenario->Step();
    EXPECT_EQ(Hra().PocetMuch(), 3);
    // TearDown resets only the VR mode, so the device is put back here.
    pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
}

}  // namespace
