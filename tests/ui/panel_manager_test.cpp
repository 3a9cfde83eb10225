// The panel manager: switching now, later and back, pausing, navigation
// selection and its sound, object sets, the pointer, the back key (also
// during the death lock and with a dialog open) and the VR forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frog/platform_manager.h"
#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/kurzor_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/cursor.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/render/audio.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_events.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "ui/panel_manager.h"
#include "vr/vr_kamera.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_system.h"

namespace {

using pondhop::PanelManager;

// One second of 8-bit mono silence at 8 kHz, as a RIFF/WAVE file.
std::string TichyWav() {
    // Appends the low `bytes` bytes of `v`, least significant first, which is the order RIFF needs
    // on any host. For example 8000 is 0x1F40, so four bytes come out as 40 1F 00 00.
    const auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
        }
    };
    // At one byte per frame this number is both the length of one second and the size in bytes of
    // the data chunk.
    const uint32_t frames = 8000;
    std::string body = "WAVEfmt ";
    // Size of the format chunk, which must equal the six fields after it: 2 + 2 + 4 + 4 + 2 + 2 =
    // 16.
    put(body, 16, 4);
    put(body, 1, 2);     // PCM
    put(body, 1, 2);     // mono
    put(body, 8000, 4);  // rate
    put(body, 8000, 4);  // bytes per second
    put(body, 1, 2);     // block
    put(body, 8, 2);     // bits
    body += "data";
    put(body, frames, 4);
    // Samples of 8-bit WAVE are unsigned, so silence is the midpoint 0x80; zero bytes would be the
    // lowest level instead.
    body.append(frames, static_cast<char>(0x80));
    std::string file = "RIFF";
    // The RIFF size leaves out the tag and the size field itself. Here it is 36 header bytes +
    // 8000 samples = 8036, in a file of 8044 bytes.
    put(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

// Raw JSON fragments that Scena pastes into the scene text, so a missing or extra comma breaks the
// parse. Tests name just the members they change, in the order declared here, and the rest keep
// their defaults.
struct ScenaNastaveni {
    std::string objekty{};  // extra objects, each preceded by ","
    // A test that sets this replaces the whole default, so it must repeat "pauza" if the game
    // panel should still resume time.
    std::string ingame =
        R"("pauza": "Deaktivace",)";  // settings of the "Ingame Panel" entry, each followed by ","
    std::string pauzaPanel{};         // extra settings of the "Pauza Panel" entry, each followed by ","
};

// Panels under "/Canvas": "Ingame Panel" (resumes; its "Pauza" button shows
// the pause panel and is its back action), "Pauza Panel" (pauses; selects
// "Resume", substitute "Restart"), "Nastaveni Panel" (hides the pointer,
// selects "Zpet", returns to the pause panel's "Nastaveni" button, back runs
// "/Zpet Metody"), "Umrel Panel", "Dohrano Panel". "Hud" shows with the game
// panel, "Pozadi" with the pause panel (which first hides the other sets).
std::string Scena(const ScenaNastaveni& s) {
    // "@id" refers to an object and "@id#Type" to a component on it. The panels all start
    // inactive, so whichever one is active later was shown by the manager. The order of "panely"
    // matters, because a test reaches the pause entry as panely[1]. "Mimo Panel" is left out of
    // that list on purpose, for the test of unlisted panels.
    return R"([
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Kurzor", "components": [{"type": "KurzorManager"}]},
      {"id": "zpetMetody", "name": "Zpet Metody", "components": [{"type": "MetodyManager", "settings": {"metoda": [
         {"target": "@level#PanelManager", "method": "ZobrazMinulyPanel", "args": [true]}]}}]},
      {"id": "level", "name": "Level", "components": [
        {"type": "AudioSource"},
        {"type": "PanelManager", "settings": {
          "prvniPanel": "@ingame",
          "audio": {"source": "@level#AudioSource", "highlight": "asset:assets/audio/vstup.wav",
                    "highlightExit": "asset:assets/audio/navrat.wav"},
          "panely": [
            {"popis": "hra", "panel": "@ingame", "escapeButton": "@pauzaTlacitko#Button",)" +
           s.ingame + R"(
             "zobrazSchovej": {"zobraz": ["@hud"]}},
            {"panel": "@pauza", "pauza": "Aktivace", "escapeButton": "@resume#Button",)" +
           s.pauzaPanel + R"(
             "GUIVyber": {"vyber": "@resume#Button", "vyberNahradni": "@restart#Button"},
             "zobrazSchovej": {"zobraz": ["@pozadi"], "ostatniSchovej": true}},
            {"panel": "@nastaveni", "schovejKurzor": true, "escapeMetody": "@zpetMetody#MetodyManager",
             "GUIVyber": {"vyber": "@zpet#Button", "vyberExit": "@nastaveniTlacitko#Button"},
             "zvuk": {"vyber": "asset:assets/audio/nastaveni.wav"}},
            {"panel": "@umrel"},
            {"panel": "@dohrano", "zvuk": {"deaktivace": true}, "GUIVyber": {"vyber": "@znovu#Button"}}]}}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": "hud", "name": "Hud", "active": false},
        {"id": "pozadi", "name": "Pozadi", "active": false},
        {"id": "ingame", "name": "Ingame Panel", "active": false, "children": [
          {"id": "pauzaTlacitko", "name": "Pauza", "components": [{"type": "Image"}, {"type": "Button", "settings": {
             "onClick": [{"target": "@level#PanelManager", "method": "ZobrazPanel", "args": ["Pauza Panel"]}]}}]}]},
        {"id": "pauza", "name": "Pauza Panel", "active": false, "children": [
          {"id": "resume", "name": "Resume", "components": [{"type": "Image"}, {"type": "Button", "settings": {
             "onClick": [{"target": "@level#PanelManager", "method": "ZobrazPanel", "args": ["Ingame Panel"]}]}}]},
          {"id": "restart", "name": "Restart", "components": [{"type": "Image"}, {"type": "Button"}]},
          {"id": "nastaveniTlacitko", "name": "Nastaveni", "components": [{"type": "Image"}, {"type": "Button"}]}]},
        {"id": "nastaveni", "name": "Nastaveni Panel", "active": false, "children": [
          {"id": "zpet", "name": "Zpet", "components": [{"type": "Image"}, {"type": "Button"}]}]},
        {"id": "umrel", "name": "Umrel Panel", "active": false},
        {"id": "dohrano", "name": "Dohrano Panel", "active": false, "children": [
          {"id": "znovu", "name": "Znovu", "components": [{"type": "Image"}, {"type": "Button"}]}]},
        {"id": "mimo", "name": "Mimo Panel", "active": false}]})" +
           s.objekty + "]";
}

// Runs each test on a freshly booted scene. SetUp puts the global state in order and writes the
// sounds, then the test sets a VR mode if it needs one and calls Spust, which builds the scene
// text and boots it. After that the test drives the manager directly through Pm() or through input
// with Stiskni, and reads the outcome with Soucasny, Vybrany and Zvuky.
class PanelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        pf::SetDevice(*pf::DeviceProfile::ByName("desktop"));
        pf::Time::SetTimeScale(1.f);
        // The VR mode and the time scale are statics that outlive a scenario, so they are set here
        // and put back in TearDown. A VR test changes the mode after this and before Spust.
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        for (const char* zvuk : {"vstup", "navrat", "nastaveni"}) {
            // The scene refers to these three files by path: two are the manager's default sounds
            // and one belongs to the settings panel.
            content.Write(std::string("assets/audio/") + zvuk + ".wav", TichyWav());
        }
    }
    void TearDown() override {
        // The scene goes first, while the content folder still exists and before the globals are
        // restored, so no scene object is alive when they change back.
        scenario.reset();
        pf::Time::SetTimeScale(1.f);
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
    }

    // Must be called before any helper below, as they read objects of the booted scene. The final
    // Step lets the manager show its first panel. A failed ASSERT here leaves just this method,
    // not the calling test.
    void Spust(const ScenaNastaveni& s = {}) {
        content.WriteProject({"Init", "Panely"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Panely", Scena(s));
        // The new Scenario is constructed before the assignment drops an old one, so a test that
        // calls Spust again must reset `scenario` first.
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Panely"));
        scenario->Step();
    }
    // Applies `udalost` (a timeline event without its frame, e.g. "button": "Cancel", "press": true)
    // `za` frames from now, stepping `snimku` frames.
    void Stiskni(const std::string& udalost, int za, int snimku) {
        // Timeline frames are absolute, hence the offset from the current count: at frame 40 with
        // `za` 1 the event lands on frame 41.
        const std::string snimek = std::to_string(pf::Time::FrameCount() + static_cast<uint64_t>(za));
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": [{"frame": )" + snimek + ", " +
                            udalost + "}]}"),
            "vstup.json");
        ASSERT_TRUE(load.timeline) << (load.errors.empty() ? "" : load.errors[0]);
        // The timeline is a local variable, so it is unregistered again before the method returns.
        // `snimku` has to be large enough to reach the event's frame, or the source is removed
        // before the event plays.
        scenario->Runtime().GetInput().AddSource(*load.timeline);
        scenario->Step(snimku);
        scenario->Runtime().GetInput().RemoveSource(*load.timeline);
    }
    // The press comes one frame ahead and three frames are stepped, which leaves time for the
    // resulting switch before the test looks.
    void Zpet() { Stiskni(R"("button": "Cancel", "press": true)", 1, 3); }

    // Reads the static instance on every call, so after a scene reload it gives the new scene's
    // manager. Keeping the reference across a reload would leave it pointing at the old one.
    PanelManager& Pm() { return *PanelManager::instance; }
    // The name of the panel the manager has on record, or "" if there is none. This can differ
    // from what is visible: after a request for an unlisted panel the recorded one is inactive.
    std::string Soucasny() {
        const PanelManager::Panely* p = Pm().VratSoucasnyPanel();
        return p && p->panel ? p->panel->Name() : "";
    }
    // Below "/Canvas", inactive objects included.
    pf::GameObject& Objekt(const std::string& cesta) {
        // The path is relative to "/Canvas" and must exist, because the result is dereferenced
        // without a check.
        return pf::Find("/Canvas")->GetTransform().Find(cesta)->GetGameObject();
    }
    std::string Vybrany() {
        // Gives "" when nothing is selected, so tests can compare with an empty name.
        const pf::GameObject* o = pf::EventSystem::Current()->CurrentSelectedGameObject();
        return o ? o->Name() : "";
    }
    // A running total for the "Level" source; tests compare it with an earlier reading or count
    // switches from the start.
    int Zvuky() { return pf::Find("/Level")->GetComponent<pf::AudioSource>()->OneShotCount(); }

    // Declared before `scenario` so that it is destroyed after it; the scenario runs from this
    // folder.
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(PanelManagerTest, TheFirstPanelShowsAtStartWithoutSound) {
    Spust();
    EXPECT_EQ(Soucasny(), "Ingame Panel");
    EXPECT_TRUE(Objekt("Ingame Panel").ActiveSelf());
    EXPECT_TRUE(Objekt("Hud").ActiveSelf());
    EXPECT_EQ(Pm().PrvniPanelZobrazen(), std::optional<bool>(true));
    EXPECT_EQ(Zvuky(), 0);

    Pm().ZobrazPanel("Umrel Panel");
    // With false the call does nothing while some panel is shown; with true it switches
    // regardless.
    Pm().ZobrazPrvniPanel(false);
    EXPECT_EQ(Soucasny(), "Umrel Panel") << "a panel is already shown";
    Pm().ZobrazPrvniPanel(true);
    EXPECT_EQ(Soucasny(), "Ingame Panel");
}

TEST_F(PanelManagerTest, ADelayedSwitchByNameCountsRealTimeWhilePaused) {
    Spust();
    Pm().ZobrazPanel("Pauza Panel");
    EXPECT_EQ(pf::Time::TimeScale(), 0.f);
    // Taken after the pause, so the exact comparison below holds just if not a single step adds to
    // game time.
    const double hra = pf::Time::GameTime();
    Pm().ZobrazPanel("Umrel Panel", 0.5f);
    // 0.4 s is short of the 0.5 s delay and the next 0.2 s passes it at 0.6 s. A delay measured in
    // game time would not run out, as the scale is 0.
    scenario->StepSeconds(0.4);
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    scenario->StepSeconds(0.2);
    EXPECT_EQ(Soucasny(), "Umrel Panel");
    EXPECT_FALSE(Objekt("Pauza Panel").ActiveSelf());
    EXPECT_EQ(pf::Time::GameTime(), hra) << "game time stood still";

    // An explicit delay of 0 is not the same as leaving the argument out: the switch is still
    // deferred, so the old panel is current until the next Step.
    Pm().ZobrazPanel("Dohrano Panel", 0.f);
    EXPECT_EQ(Soucasny(), "Umrel Panel") << "a zero delay waits for the end of the frame";
    scenario->Step();
    EXPECT_EQ(Soucasny(), "Dohrano Panel");
}

TEST_F(PanelManagerTest, ANewerRequestCancelsAPendingDelayedSwitch) {
    Spust();
    Pm().ZobrazPanel("Umrel Panel", 0.5f);
    Pm().ZobrazPanel("Dohrano Panel");
    // Twice the delay, so the cancelled switch would have shown by now.
    scenario->StepSeconds(1.0);
    EXPECT_EQ(Soucasny(), "Dohrano Panel");

    Pm().ZobrazPanel(&Objekt("Umrel Panel"), 0.2f);
    // The pending "Umrel Panel" never became current and so left no trace in the history: the
    // panel before "Dohrano Panel" is still "Ingame Panel".
    Pm().ZobrazMinulyPanel(false);  // any show request cancels it
    scenario->StepSeconds(0.5);
    EXPECT_EQ(Soucasny(), "Ingame Panel");
}

TEST_F(PanelManagerTest, ReturningSelectsTheButtonTheLeftPanelNames) {
    Spust();
    Pm().ZobrazPanel("Pauza Panel");
    EXPECT_EQ(Vybrany(), "Resume");
    EXPECT_EQ(Zvuky(), 1) << "the default entering sound";
    Pm().ZobrazPanel("Nastaveni Panel");
    EXPECT_EQ(Vybrany(), "Zpet");
    EXPECT_EQ(Zvuky(), 2) << "the panel's own sound";

    // True asks for the selection named by the panel being left, so the player lands on the button
    // that opened the settings instead of on "Resume".
    Pm().ZobrazMinulyPanel(true);
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    EXPECT_EQ(Vybrany(), "Nastaveni") << "the left panel's vyberExit";
    EXPECT_EQ(Zvuky(), 3);

    Pm().ZobrazMinulyPanel(false);
    EXPECT_EQ(Soucasny(), "Nastaveni Panel") << "no history: two returns swap";
    // With false the shown panel's own selection applies, which is why "Resume" is selected this
    // time and not "Nastaveni".
    Pm().ZobrazMinulyPanel(false);
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    EXPECT_EQ(Vybrany(), "Resume");
}

// Goes through both control schemes, since the selection falls back the same way in each but the
// message about a missing substitute depends on the scheme.
TEST_F(PanelManagerTest, AnUnusableButtonFallsBackToItsSubstitute) {
    for (const char* schema : {"Dotykove", "Tlacitkove"}) {
        SCOPED_TRACE(schema);
        Spust(
            {.objekty = R"(, {"name": "Schema", "components": [{"type": "KonfigurujJoystickyNastaveni"}]})"});
        // Has to follow Spust, because the instance comes from the "Schema" object added to the
        // scene.
        pondhop::KonfigurujJoystickyNastaveni::instance->SetOvladani(
            std::string(schema) == "Tlacitkove"
                ? pondhop::KonfigurujJoystickyNastaveni::TypOvladani::Tlacitkove
                : pondhop::KonfigurujJoystickyNastaveni::TypOvladani::Dotykove);
        // First kind of unusable button: inactive. The entry names "Restart" as its substitute, so
        // that is selected.
        Objekt("Pauza Panel/Resume").SetActive(false);
        Pm().ZobrazPanel("Pauza Panel");
        EXPECT_EQ(Vybrany(), "Restart");

        Pm().ZobrazPanel("Ingame Panel");
        // Made active again so that `interactable` alone rules the button out, the second kind of
        // unusable.
        Objekt("Pauza Panel/Resume").SetActive(true);
        Objekt("Pauza Panel/Resume").GetComponent<pf::Button>()->interactable = false;
        // Index 1 is the pause entry. Without a substitute nothing is selected, and the message is
        // expected for "Tlacitkove" but not for "Dotykove".
        Pm().panely[1].GUIVyber.vyberNahradni = nullptr;
        pf::LogCapture log;
        Pm().ZobrazPanel("Pauza Panel");
        EXPECT_EQ(Vybrany(), "");
        EXPECT_EQ(
            log.Contains("<color=red>Nahradni tlacitko nebylo nastaveno, ale je volano! </color>Pauza Panel"),
            std::string(schema) == "Tlacitkove");

        Pm().ZobrazPanel("Nastaveni Panel");
        // "Nastaveni" is the vyberExit of the settings panel, and the scene gives that no
        // substitute. Here the message is expected under both schemes, and it names the panel
        // being left rather than the one shown.
        Objekt("Pauza Panel/Nastaveni").SetActive(false);
        Pm().ZobrazMinulyPanel(true);
        EXPECT_EQ(Vybrany(), "");
        EXPECT_TRUE(log.Contains(
            "<color=red>Nahradni Exit tlacitko nebylo nastaveno, ale je volano! </color>Nastaveni Panel"));
        // Ends this scene before the next pass boots another one.
        scenario.reset();
    }
}

TEST_F(PanelManagerTest, PanelsWithoutASelectionClearItAndMutedPanelsPlayNothing) {
    Spust();
    Pm().ZobrazPanel("Pauza Panel");
    ASSERT_EQ(Vybrany(), "Resume");
    // This entry has no GUIVyber, so the old selection is dropped rather than left on a button of
    // a hidden panel.
    Pm().ZobrazPanel("Umrel Panel");
    EXPECT_EQ(Vybrany(), "");
    // Read after the earlier switches, so the comparison covers the muted one alone. Muting
    // affects the sound and not the selection, as "Znovu" is still chosen.
    const int zvuky = Zvuky();
    Pm().ZobrazPanel("Dohrano Panel");
    EXPECT_EQ(Vybrany(), "Znovu");
    EXPECT_EQ(Zvuky(), zvuky);
}

TEST_F(PanelManagerTest, PausingPanelsSetTheTimeScaleAndCallTheirLists) {
    Spust();
    int pauzy = 0;
    int obnoveni = 0;
    // Added after Spust, so that the start of the scene cannot add to the counts and each click
    // accounts for exactly one call.
    Pm().metodaPauzaAktivace.Add([&pauzy] { ++pauzy; });
    Pm().metodaPauzaDeaktivace.Add([&obnoveni] { ++obnoveni; });
    // Clicking the buttons, not calling the manager, also covers the onClick calls written in the
    // scene.
    pf::ui::ClickByPath("/Canvas/Ingame Panel/Pauza");
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    EXPECT_EQ(pf::Time::TimeScale(), 0.f);
    EXPECT_EQ(pauzy, 1);
    pf::ui::ClickByPath("/Canvas/Pauza Panel/Resume");
    EXPECT_EQ(pf::Time::TimeScale(), 1.f);
    EXPECT_EQ(obnoveni, 1);
}

TEST_F(PanelManagerTest, PauseThenReloadKeepsTheTimeScale) {
    // With the default "Deaktivace" the first panel after the reload would set the scale back to 1
    // and hide what is being checked.
    Spust({.ingame = R"("pauza": "Vypnuto",)"});
    Pm().ZobrazPanel("Pauza Panel");
    ASSERT_EQ(pf::Time::TimeScale(), 0.f);
    ASSERT_TRUE(pf::SceneManager::LoadScene("Panely"));
    // The reloaded scene needs frames to start and show its first panel. The scale is global, so
    // it carries over from the old scene.
    scenario->Step(2);
    EXPECT_EQ(Soucasny(), "Ingame Panel") << "the new scene shows its first panel";
    EXPECT_EQ(pf::Time::TimeScale(), 0.f) << "that panel leaves the time alone";
    Pm().ZobrazPanel("Pauza Panel");
    // The settings entry has no "pauza" at all, which leaves the time alone just as "Vypnuto"
    // does.
    Pm().ZobrazPanel("Nastaveni Panel");
    EXPECT_EQ(pf::Time::TimeScale(), 0.f);
}

TEST_F(PanelManagerTest, APanelNotInTheListHidesTheListedOnesAndChangesNoEntry) {
    Spust();
    Pm().ZobrazPanel("Pauza Panel");
    pf::LogCapture log;
    // Passing an object that no entry holds hides the listed panels but does not show the object.
    // The current and previous entries stay as they were, so the return below goes to the game
    // panel.
    Pm().ZobrazPanel(&Objekt("Mimo Panel"));
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    EXPECT_FALSE(Objekt("Pauza Panel").ActiveSelf());
    EXPECT_FALSE(Objekt("Mimo Panel").ActiveSelf());
    Pm().ZobrazMinulyPanel(false);
    EXPECT_EQ(Soucasny(), "Ingame Panel") << "the previous entry is still the one before the pause";

    // An unknown name behaves differently from an unlisted object: it is reported and the shown
    // panel stays active.
    Pm().ZobrazPanel("Neni Panel");
    EXPECT_TRUE(log.Contains("<color=red>PanelManager: Panel Neni Panel nebyl nalezen</color>"));
    EXPECT_TRUE(log.Contains("<color=red>PanelManager: Zadny panel nebyl prepnut</color>"));
    EXPECT_TRUE(Objekt("Ingame Panel").ActiveSelf());
    Pm().ZobrazPanel("");
    EXPECT_TRUE(log.Contains("<color=red>PanelManager: Nebylo zadano jmeno panelu</color>"));
    Pm().NastavMetoduPriZobrazeni(
        &Objekt("Mimo Panel"), [] {}, true);
    EXPECT_TRUE(
        log.Contains("<color=red>PanelManager: Panel Mimo Panel nebyl nalezen. Metoda neprirazena</color>"));
}

TEST_F(PanelManagerTest, ShowHandlersRunEachTimeAndCanBeReplaced) {
    Spust();
    int umrel = 0;
    int vsechny = 0;
    // Without a panel argument the handler goes to the listed panels. The last argument true adds
    // it beside those already there.
    Pm().NastavMetoduPriZobrazeni([&vsechny] { ++vsechny; }, true);
    Pm().NastavMetoduPriZobrazeni(
        &Objekt("Umrel Panel"), [&umrel] { ++umrel; }, true);
    Pm().ZobrazPanel("Umrel Panel");
    // Showing the panel that is already current runs its handlers again, hence two calls each.
    Pm().ZobrazPanel("Umrel Panel");
    EXPECT_EQ(umrel, 2);
    EXPECT_EQ(vsechny, 2);
    // False replaces everything attached to this panel, including the handler that was added for
    // all panels, so neither count grows.
    Pm().NastavMetoduPriZobrazeni(
        "Umrel Panel", [] {}, false);
    Pm().ZobrazPanel("Umrel Panel");
    EXPECT_EQ(umrel, 2);
    EXPECT_EQ(vsechny, 2);
}

TEST_F(PanelManagerTest, ObjectSetsAndThePointerFollowThePanel) {
    Spust();
    EXPECT_TRUE(Objekt("Hud").ActiveSelf());
    // The pause entry has ostatniSchovej, so it hides "Hud" before showing its own "Pozadi".
    Pm().ZobrazPanel("Pauza Panel");
    EXPECT_FALSE(Objekt("Hud").ActiveSelf()) << "the pause panel hides the other panels' sets";
    EXPECT_TRUE(Objekt("Pozadi").ActiveSelf());
    EXPECT_TRUE(pondhop::KurzorManager::instance->Aktivace());
    // This entry has no zobrazSchovej, so "Pozadi" is left on. Its schovejKurzor turns the pointer
    // off through KurzorManager, which the window state then follows.
    Pm().ZobrazPanel("Nastaveni Panel");
    EXPECT_TRUE(Objekt("Pozadi").ActiveSelf()) << "no set of its own: the others stay";
    EXPECT_FALSE(pondhop::KurzorManager::instance->Aktivace());
    EXPECT_TRUE(pf::Cursor::Locked()) << "the window locks and hides the pointer on this panel";
    EXPECT_FALSE(pf::Cursor::Visible());
    Pm().ZobrazPanel("Ingame Panel");
    EXPECT_TRUE(Objekt("Hud").ActiveSelf());
    EXPECT_TRUE(pondhop::KurzorManager::instance->Aktivace());
    EXPECT_FALSE(pf::Cursor::Locked());
    EXPECT_TRUE(pf::Cursor::Visible());
}

TEST_F(PanelManagerTest, TheBackKeyRunsTheEscapeButtonThenTheEscapeActions) {
    Spust();
    // The game entry's escapeButton is "Pauza", whose click shows the pause panel.
    Zpet();
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    Pm().ZobrazPanel("Nastaveni Panel");
    // The settings entry has no escapeButton, so its escapeMetody run. They call ZobrazMinulyPanel
    // with true, which is why the selection returns to "Nastaveni".
    Zpet();
    EXPECT_EQ(Soucasny(), "Pauza Panel") << "the escape actions return";
    EXPECT_EQ(Vybrany(), "Nastaveni");
}

TEST_F(PanelManagerTest, TheBackKeyIsIgnoredWhileADialogIsOpen) {
    Spust({.objekty = R"(, {"name": "Dialog", "components": [{"type": "DialogOkno"}]})"});
    Zpet();
    EXPECT_EQ(Soucasny(), "Ingame Panel");
    // Once the dialog is inactive the same back action works; it is called directly here, without
    // a key.
    pf::Find("/Dialog")->SetActive(false);
    Pm().ZobrazEscapePanel();
    EXPECT_EQ(Soucasny(), "Pauza Panel");
}

TEST_F(PanelManagerTest, TheBackKeyDoesNothingDuringTheDeathLock) {
    Spust({.objekty = R"(, {"name": "Platform Manager", "components": [{"type": "PlatformManager"}]})"});
    pondhop::PlatformManager::instance->SmrtHrace();
    // The press falls ten frames after the death, while the death panel is still waiting. Acting
    // on it would show the pause panel, and a show request cancels a pending switch.
    Stiskni(R"("button": "Cancel", "press": true)", 10, 12);
    EXPECT_EQ(Soucasny(), "Ingame Panel") << "the back key did not pause";
    EXPECT_EQ(pf::Time::TimeScale(), 1.f);
    scenario->StepSeconds(0.4);
    EXPECT_EQ(Soucasny(), "Umrel Panel") << "the death panel was not cancelled";
    // The scene gives the "Umrel Panel" entry no escapeButton, so one found here was put in while
    // running. Using it opens the pause panel, as the game panel's button does.
    ASSERT_TRUE(Pm().VratSoucasnyPanel()->escapeButton);
    Zpet();
    EXPECT_EQ(Soucasny(), "Pauza Panel") << "after the lock the death panel has the remembered back action";
}

TEST_F(PanelManagerTest, InVrTheGazeCursorFollowsThePanelAndSelectionIsCleared) {
    // Set before Spust so that the scene starts in VR.
    pondhop::VR_System::vr = pondhop::VR_System::VR::OculusGo;
    Spust(
        {.objekty =
             R"(, {"name": "VR Kamera", "components": [{"type": "VR_Kamera", "settings": {"reticle": {"canvas": "@reticle#Canvas"}}}],
                          "children": [{"id": "reticle", "name": "Reticle", "components": [{"type": "Canvas"}]}]},
                         {"name": "Kontroler", "components": [{"type": "VR_Kontroler"}]})",
         .pauzaPanel = R"("VR": {"schovejKurzor": true},)"});
    pondhop::VR_Kamera& kamera = *pondhop::VR_Kamera::instance;
    EXPECT_TRUE(kamera.KurzorZobrazen());
    // The gaze cursor obeys the entry's "VR" block, given here through pauzaPanel, which also
    // switches the reticle canvas off.
    Pm().ZobrazPanel("Pauza Panel");
    EXPECT_FALSE(kamera.KurzorZobrazen());
    EXPECT_FALSE(kamera.reticle.canvas->GetGameObject().ActiveSelf());
    EXPECT_EQ(Vybrany(), "") << "no gamepad in VR: nothing selected";

    Zpet();
    EXPECT_EQ(Soucasny(), "Pauza Panel") << "standalone VR ignores the Cancel key";
    // Set by hand for a single Step to stand for one press. The pause panel's escapeButton is
    // "Resume", so it leads back to the game panel.
    pondhop::VR_Kontroler::instance->zpetDolu = true;
    scenario->Step();
    pondhop::VR_Kontroler::instance->zpetDolu = false;
    EXPECT_EQ(Soucasny(), "Ingame Panel") << "the controller's back button";
    EXPECT_TRUE(kamera.KurzorZobrazen());
}

TEST_F(PanelManagerTest, InPhoneVrCancelLeavesVrAndTheViewerButtonCanBeTheBackKey) {
    pondhop::VR_System::vr = pondhop::VR_System::VR::GoogleVRTlacitkove;
    Spust({.objekty = R"(, {"name": "VR Kamera", "components": [{"type": "VR_Kamera"}]})",
           .ingame = R"("pauza": "Deaktivace", "VR": {"tlacitkoJeEscapeButton": true},)"});
    // The viewer's button is a touch in the middle band of the screen.
    const std::string stred =
        "[" + std::to_string(pf::Screen::Width() / 2) + ", " + std::to_string(pf::Screen::Height() / 2) + "]";
    // Touch down and touch up are sent as two timelines; together they act as the back key,
    // because the game entry sets tlacitkoJeEscapeButton.
    Stiskni(R"("touch": 0, "phase": "began", "position": )" + stred, 1, 2);
    Stiskni(R"("touch": 0, "phase": "ended", "position": )" + stred, 1, 2);
    EXPECT_EQ(Soucasny(), "Pauza Panel");
    pf::LogCapture log;
    // Stored as 1 first so that the 0 below proves a write, and reading with a default of -1 tells
    // a missing key from a stored 0.
    pf::Prefs().SetInt("VRSystem", 1);
    // An ordinary back step from the pause panel would also end on "Ingame Panel", so the log line
    // and the VR mode are what show that VR was left.
    Zpet();
    EXPECT_TRUE(log.Contains("Ukonciji VR rezim pres PM"));
    EXPECT_EQ(pondhop::VR_System::vr, pondhop::VR_System::VR::Vypnuto);
    EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 0);
    EXPECT_EQ(Soucasny(), "Ingame Panel") << "the scene was reloaded";
}

}  // namespace
