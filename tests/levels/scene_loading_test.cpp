// Scene loading: the boot sequence, the loader's once-per-run and
// once-per-install rules, the next scene in build order, and a scene opened
// on its own.

#include <gtest/gtest.h>

#include "levels/level_system.h"
#include "levels/levels_test_base.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop::test {
namespace {

// The full system object of a normal start. NactiScenuInit takes the boot decision, so tests that
// leave it out or give it settings write their own version of this object.
constexpr const char* kSystem =
    R"({"name": "SYSTEM", "components": [{"type": "SystemManager"}, {"type": "VR_System"},
    {"type": "PlatformyManager"}, {"type": "KvalitaSystem"}, {"type": "NactiScenuInit"}]})";

// Runs the loaders in small projects of mostly empty scenes and judges them by the active scene,
// the log and the stored flags. ZapisBoot has to come first, because it writes the project list
// and would overwrite a "B" that a test has filled itself.
class SceneLoadingTest : public LevelsTest {
protected:
    void ZapisBoot(const std::string& system = kSystem) {
        // The order matters: "B" directly follows "A" and is the last scene, which the next-scene
        // test relies on. "A" is listed but not written here; the tests that open it write it
        // themselves.
        content.WriteProject({"Init", "Menu", "Tutorial", "Benchmark", "A", "B"});
        content.WriteScene("Init", "[" + system + "]");
        for (const char* jmeno : {"Menu", "Tutorial", "Benchmark", "B"}) {
            content.WriteScene(jmeno, "[]");
        }
    }
    // Scene "A" with one loader named "Loader" (settings as given).
    void ZapisA(const std::string& nastaveni, const std::string& dalsi = "") {
        // `dalsi` holds further objects and goes right behind the loader, so it has to begin with
        // a comma.
        content.WriteScene("A", R"([{"name": "Loader", "components": [{"type": "NactiScenu", "settings": {)" +
                                    nastaveni + "}}]}" + dalsi + "]");
    }
    // Looks the loader up on each call, since loading a scene replaces the object. A reference
    // kept across a scene change would be stale.
    NactiScenu& Loader() { return *pf::Find("Loader")->GetComponent<NactiScenu>(); }
};

TEST_F(SceneLoadingTest, BootReachesTheMenuTwoFramesAfterTheDecision) {
    ZapisBoot();
    pf::LogCapture log;
    Spust();
    scenario->Step(1);  // first enables: the boot decision
    EXPECT_TRUE(NactiScenuInit::init);
    EXPECT_TRUE(KvalitaSystem::init);
    // NovyBeh switched VR off before the boot, so this value was set during the first frame, from
    // the headset profile chosen in the base set-up.
    EXPECT_EQ(VR_System::vr, VR_System::VR::OculusGo);
    // The decision has been taken, but its load is still pending. The menu becomes active with the
    // second frame.
    EXPECT_EQ(Aktivni(), "Init");
    scenario->Step(1);
    EXPECT_EQ(Aktivni(), "Menu");
    EXPECT_NE(pf::Find("SYSTEM"), nullptr);  // the system object lives on
    EXPECT_TRUE(log.Contains("VR System [Loaded device name]: Oculus"));
}

TEST_F(SceneLoadingTest, TheOneTimeFirstSceneIsLoadedOncePerInstall) {
    ZapisBoot(R"({"name": "SYSTEM", "components": [{"type": "SystemManager"}, {"type": "VR_System"},
        {"type": "PlatformyManager"}, {"type": "KvalitaSystem"},
        {"type": "NactiScenuInit", "settings": {"scena": {"nactenaJednou": "Tutorial"}}}]})");
    Spust();
    scenario->Step(2);
    EXPECT_EQ(Aktivni(), "Tutorial");
    EXPECT_EQ(pf::Prefs().GetInt("nactiScenuInit_jednou"), 1);
    // The running scenario is dropped before the database is closed and opened again. The second
    // boot can then reach the menu only if the flag was really written to the file.
    NovyBeh();
    OpenPrefs();  // a restart: the database is read again from its file
    Spust();
    scenario->Step(2);
    EXPECT_EQ(Aktivni(), "Menu");
}

TEST_F(SceneLoadingTest, ADueBenchmarkReplacesTheBootLoad) {
    // Without VR_System on the system object the stored mode stays as set.
    ZapisBoot(R"({"name": "SYSTEM", "components": [{"type": "SystemManager"}, {"type": "PlatformyManager"},
        {"type": "KvalitaSystem", "settings": {"benchmark": {"aktivni": true, "VR": true}}}, {"type": "NactiScenuInit"}]})");
    VR_System::vr = VR_System::VR::OculusRift;
    Spust();
    scenario->Step(1);
    // The flag is stored as soon as the benchmark is requested, before its scene is active.
    EXPECT_EQ(pf::Prefs().GetInt("benchmarkProveden"), 1);
    scenario->Step(3);
    EXPECT_EQ(Aktivni(), "Benchmark");

    NovyBeh();
    // NovyBeh has switched VR off again. Without this line the benchmark's VR condition would
    // change as well, and the test wouldn't show that the stored flag holds it back.
    VR_System::vr = VR_System::VR::OculusRift;
    Spust();
    scenario->Step(2);
    EXPECT_EQ(Aktivni(), "Menu");  // run once: not due any more
}

TEST_F(SceneLoadingTest, AnAutomaticOncePerRunKeyRunsOnceUntilARestart) {
    ZapisBoot();
    ZapisA(R"("provedPouzeJednou": true, "scenaNactena": ["B", "<current>"])");
    Spust("A");
    pf::LogCapture log;
    Loader().Proved();
    Loader().Proved();
    // Two calls give one load: the first call records the key and the second finds it.
    EXPECT_EQ(log.Count("Nacitam scenu: B"), 1);
    // The automatic key joins the scene list, the loader's name and its scene. It is made before
    // "<current>" is replaced, so the placeholder stays in the key although the list already holds
    // "A".
    EXPECT_EQ(Loader().klicProvedeniJednou, "B_<current>_SYSTEMLoader_A");
    EXPECT_EQ(Loader().scenaNactena, (std::vector<std::string>{"B", "A"}));
    scenario->Step(1);
    EXPECT_EQ(Aktivni(), "A");  // B, then A again, at the end of the frame

    // The used keys live in a class-wide list that NovyBeh clears. Reopening the database isn't
    // needed, as this rule lasts for one run and not for the installation.
    NovyBeh();
    Spust("A");
    pf::LogCapture poRestartu;
    Loader().Proved();
    EXPECT_EQ(poRestartu.Count("Nacitam scenu: B"), 1);
}

TEST_F(SceneLoadingTest, AOncePerInstallLoaderLoadsItsSceneOnlyTheFirstTime) {
    ZapisBoot();
    ZapisA(R"("nactiJednou": {"aktivni": true}, "scenaNactena": ["B"])");
    Spust("A");
    Loader().Proved();
    scenario->Step(1);
    // The first call goes to the one-time scene, which the settings leave at its default, and not
    // to the list. Its flag is stored under the scene's and the loader's names, "A_Loader", and
    // later calls use the list.
    EXPECT_EQ(Aktivni(), "Tutorial");
    EXPECT_EQ(pf::Prefs().GetInt("A_Loader"), 1);

    NovyBeh();
    OpenPrefs();
    Spust("A");
    Loader().Proved();
    scenario->Step(1);
    EXPECT_EQ(Aktivni(), "B");
}

TEST_F(SceneLoadingTest, TheNextSceneOfTheLastSceneIsTheLastSceneSetting) {
    ZapisBoot();
    // This replaces the empty "B" from ZapisBoot. The list is left empty in both loaders, so the
    // target can come only from the build order or, after the last scene, from the default
    // last-scene setting.
    content.WriteScene("B", R"([{"name": "Loader", "components": [{"type": "NactiScenu",
        "settings": {"nactiDalsiScenu": true, "scenaNactena": []}}]}])");
    content.WriteScene("A", R"([{"name": "Loader", "components": [{"type": "NactiScenu",
        "settings": {"nactiDalsiScenu": true, "scenaNactena": []}}]}])");
    Spust("A");
    Loader().Proved();
    scenario->Step(1);
    EXPECT_EQ(Aktivni(), "B");
    Loader().Proved();  // B is the last scene of the build
    scenario->Step(1);
    EXPECT_EQ(Aktivni(), "Menu");
}

TEST_F(SceneLoadingTest, ALoaderWaitingForAMissingObjectStaysWhileItExists) {
    ZapisBoot();
    // The second object carries the name the loader waits for by default. While it exists, the
    // loader isn't even allowed to ask for a scene, which the missing log line confirms.
    ZapisA(R"("provedPouzeKdyzChybi": true, "scenaNactena": ["B"])", R"(, {"name": "SYSTEM"})");
    Spust("A");
    pf::LogCapture log;
    Loader().Proved();
    scenario->Step(1);
    EXPECT_EQ(Aktivni(), "A");
    EXPECT_FALSE(log.Contains("Nacitam scenu"));
}

TEST_F(SceneLoadingTest, ADelayedLoadWaitsRealTimeEvenWhilePaused) {
    ZapisBoot();
    ZapisA(R"("provedSeSpozdenim": true, "casSpozdeni": 0.5, "scenaNactena": ["B"])");
    Spust("A");
    pf::Time::SetTimeScale(0.f);
    Loader().Proved();
    // 0.4 s is short of the 0.5 s delay and the next step brings it to 0.6 s. With game time
    // stopped, only a wait in real time can end.
    scenario->StepSeconds(0.4);
    EXPECT_EQ(Aktivni(), "A");
    scenario->StepSeconds(0.2);
    EXPECT_EQ(Aktivni(), "B");
    // This fixture doesn't reset the time scale, so the test has to. The line is reached after a
    // failed check too, because EXPECT doesn't stop the test.
    pf::Time::SetTimeScale(1.f);
}

TEST_F(SceneLoadingTest, ASceneOpenedOnItsOwnLoadsTheStandInsAndItselfWithoutLooping) {
    content.WriteProject({"Init", "InitMenu", "InitLevel", "Menu", "Level"});
    content.WriteScene("Init", std::string("[") + kSystem + "]");
    content.WriteScene("InitMenu", R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem",
        "settings": {"level": [{"jmeno": "Level", "EPP": "Level"}]}}]}])");
    // This system object has no NactiScenuInit. The boot decision is therefore not taken, and the
    // run returns to "Level" and not to the menu.
    content.WriteScene("InitLevel",
                       R"([{"name": "SYSTEM", "components": [{"type": "SystemManager"}, {"type": "VR_System"},
        {"type": "PlatformyManager"}, {"type": "KvalitaSystem"}]}])");
    content.WriteScene("Menu", "[]");
    // The loader acts on creation, but only while the system object is missing. The first copy of
    // the scene finds none and loads the default list; the second copy finds the one from
    // "InitLevel" and stops, which is what prevents a loop.
    content.WriteScene("Level", R"([{"name": "Nacteni Vyvoj", "components": [{"type": "NactiScenu",
        "settings": {"autoProvadeni": "PriVytvoreni", "provedPouzeKdyzChybi": true}}]},
        {"name": "Start", "components": [{"type": "StartMessage", "settings": {"text": "Level: hraji"}}]}])");
    pf::LogCapture log;
    Spust("Level");
    // Thirty frames are far more than the three loads need, so a loop would show up as further
    // loads in the count.
    scenario->Step(30);
    EXPECT_EQ(Aktivni(), "Level");
    EXPECT_EQ(log.Count("Nacitam scenu: "), 3);
    const auto& radky = log.Lines();
    std::vector<std::string> nacteni;
    for (const auto& r : radky) {
        // rfind with position 0 tests only the start of the line, so messages that merely contain
        // the text are left out. The list then checks the order of the loads, which the count
        // alone can't.
        if (r.rfind("Nacitam scenu: ", 0) == 0) {
            nacteni.push_back(r);
        }
    }
    EXPECT_EQ(nacteni, (std::vector<std::string>{"Nacitam scenu: InitMenu", "Nacitam scenu: InitLevel",
                                                 "Nacitam scenu: Level"}));
    EXPECT_EQ(log.Count("Level: hraji"), 1);  // the first copy was replaced before its first enable
    EXPECT_TRUE(log.Contains("SM: NactiScenuInit chybi"));
    EXPECT_FALSE(NactiScenuInit::init);
    ASSERT_NE(LevelSystem::instance.Get(), nullptr);
    // "Level" was opened directly and no launcher was pressed, yet the registry must name its
    // record as the current level.
    EXPECT_EQ(LevelSystem::instance->SoucasnyLevel()->jmeno, "Level");
}

}  // namespace
}  // namespace pondhop::test

namespace pondhop::test {
namespace {

// A button's action may name the scene: the one-argument Proved replaces the
// list; the plain Proved keeps it; "<level>" is the registry's current level.
TEST_F(SceneLoadingTest, AnActionLoadsTheSceneItNamesAndLevelMeansTheCurrentLevel) {
    struct Pripad {
        std::string akce;
        std::string cil;
    };
    const Pripad pripady[] = {
        {R"({"target": "@loader#NactiScenu", "method": "Proved", "args": ["B"]})", "B"},
        {R"({"target": "@loader#NactiScenu", "method": "Proved"})", "Menu"},
        {R"({"target": "@loader#NactiScenu", "method": "Proved", "args": ["<level>"]})", "B"},
    };
    for (const Pripad& p : pripady) {
        // Each row starts as a fresh program run, so nothing class-wide from the previous click
        // affects it. The stored preferences are kept.
        NovyBeh();
        ZapisBoot();
        content.WriteScene(
            "A", R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [
            {"jmeno": "A", "EPP": "a"}, {"jmeno": "B", "EPP": "b"}]}}]},
          {"id": "loader", "name": "Loader", "components": [{"type": "NactiScenu", "settings": {"scenaNactena": ["Menu"]}}]},
          {"name": "Tlacitko", "components": [{"type": "Button", "settings": {"onClick": [)" +
                     p.akce + "]}}]}]");
        Spust("A");
        // Index 1 is the second record, "B", while the open scene is "A". The "<level>" row can
        // therefore pass only if the placeholder is taken from the registry and not from the open
        // scene.
        LevelSystem::instance->SetSoucasnyLevelIndex(1);
        pf::Find("Tlacitko")->GetComponent<pf::Button>()->Click();
        scenario->Step();
        EXPECT_EQ(Aktivni(), p.cil) << p.akce;
    }
}

}  // namespace
}  // namespace pondhop::test
