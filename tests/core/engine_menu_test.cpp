// The menu and story controllers: the story's target when opened from the
// menu, the outro or its message, the all-stars effect on every load, the
// VR controller warning, the real-time wait and the VR skip of the story.

#include <gtest/gtest.h>

#include <string>

#include "core/engine_menu.h"
#include "core/engine_story.h"
#include "levels/level_manager.h"
#include "levels/level_system.h"
#include "levels/levels_test_base.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/render/timeline.h"
#include "ui/dialog_okno.h"
#include "vr/vr_kontroler.h"

namespace pondhop::test {
namespace {

// Each test writes its scenes with ZapisHru, boots Init with Spust and then moves between scenes
// with Otevri. The controllers under test are reached through their static instances once the
// scene holding them is open.
class EngineMenuTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        // These are statics and process-wide settings that outlive a test, so each one is put back
        // to a known start. A leftover introZMenu, for example, would send the next story to the
        // menu.
        DialogOkno::muzuDalsiDialog = true;
        EngineMenu::introZMenu = false;
        pf::Time::SetTimeScale(1.f);
    }
    void TearDown() override {
        // Clear what a test may have left set, even when one of its assertions failed halfway.
        EngineMenu::introZMenu = false;
        VR_System::vr = VR_System::VR::Vypnuto;
        LevelsTest::TearDown();
    }

    // Two levels (one star grade each); the menu with its controller; a
    // story whose timeline ends after 2 s in the current level.
    void ZapisHru() {
        content.WriteProject({"Init", "Menu", "Story", "Vse_Splneno", "Platform_01", "Vor_01"});
        // LevelSystem and DialogManager exist in Init alone, yet the tests use them from Menu, so
        // they have to outlive the scene they come from. EPP is the key of the saved progress:
        // "l1" holds the finished flag and "l1_skore" the time.
        content.WriteScene(
            "Init", R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [
            {"jmeno": "Platform_01", "EPP": "l1", "mety": {"stupne": [{"meta": 1, "dosazenaVzdy": true}]}},
            {"jmeno": "Vor_01", "EPP": "l2", "mety": {"stupne": [{"meta": 1, "dosazenaVzdy": true}]}}]}}]},
          {"name": "DialogManager", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "DialogManager"}]}])");
        // The order of the LevelManager list follows the LevelSystem list: t1 stands for
        // Platform_01, t2 for Vor_01. The Outro object carries both outcomes, the scene load and
        // the message "NE". The particle system has playOnAwake off, so if it plays, the menu
        // started it.
        content.WriteScene("Menu", R"([
          {"id": "t1", "name": "T1", "components": [{"type": "LevelSpousteni"}]},
          {"id": "t2", "name": "T2", "components": [{"type": "LevelSpousteni"}]},
          {"id": "lm", "name": "LM", "components": [{"type": "LevelManager", "settings": {"level": [
            {"levelSpousteni": "@t1#LevelSpousteni"}, {"levelSpousteni": "@t2#LevelSpousteni"}]}}]},
          {"id": "hvezdy", "name": "Hvezdy", "components": [{"type": "ParticleSystem", "settings": {"playOnAwake": false}}]},
          {"id": "outro", "name": "Outro", "components": [{"type": "NactiScenu", "settings": {"scenaNactena": ["Vse_Splneno"]}},
            {"type": "DialogZprava", "settings": {"text": "NE", "delkaTrvaniOverride": 3}}]},
          {"name": "Menu", "components": [{"type": "EngineMenu", "settings": {"levelManager": "@lm#LevelManager",
            "hvezdickyCastice": "@hvezdy#ParticleSystem", "outro": {"nactiScenu": "@outro#NactiScenu", "dialog": "@outro#DialogZprava"}}}]}])");
        // One loader, Konec, serves the timeline's last event, the VR skip and the switch to the
        // menu. Its "<level>" stands for the current level, and the story replaces it when it was
        // opened from the menu.
        content.WriteScene("Story", R"([
          {"id": "konec", "name": "Konec", "components": [{"type": "NactiScenu", "settings": {"scenaNactena": ["<level>"]}}]},
          {"id": "pribeh", "name": "Pribeh", "components": [
            {"type": "Timeline", "settings": {"duration": 2, "events": [{"time": 2, "actions": [{"target": "@konec#NactiScenu", "method": "Proved"}]}]}},
            {"type": "EngineStory", "settings": {"cekani": 1, "playableDirector": "@pribeh#Timeline",
              "nactiScenu": {"preskoceniVR": "@konec#NactiScenu", "nastavMenu": ["@konec#NactiScenu"]}}}]},
          {"name": "Kontroler", "components": [{"type": "VR_Kontroler"}]}])");
        // Empty scenes are enough here, since the tests check only which scene is active.
        for (const char* scena : {"Vse_Splneno", "Platform_01", "Vor_01"}) {
            content.WriteScene(scena, "[]");
        }
    }
    void Otevri(const std::string& scena) {
        pf::SceneManager::LoadScene(scena);
        scenario->Step(2);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(Aktivni(), scena);
    }
};

TEST_F(EngineMenuTest, TheStoryFromTheMenuEndsInTheMenuOtherwiseInTheLevel) {
    ZapisHru();
    Spust("Init");
    Otevri("Menu");
    // Index 1 is Vor_01. A level other than the first shows that the second half of the test
    // really follows the index.
    LevelSystem::instance->SetSoucasnyLevelIndex(1);
    EngineMenu::instance->Intro();
    Otevri("Story");
    EXPECT_FALSE(EngineMenu::introZMenu) << "consumed by the story";
    // The story needs 1 + 2 = 3 s. Checking at about 2.8 s and again at 3.2 s brackets that moment
    // with a margin for the frames Otevri uses.
    scenario->StepSeconds(2.8);
    EXPECT_EQ(Aktivni(), "Story") << "1 s wait, then 2 s of timeline";
    scenario->StepSeconds(0.4);
    EXPECT_EQ(Aktivni(), "Menu");

    // Intro is not called this time and the first story used the flag up, so the loader keeps its
    // "<level>" target.
    Otevri("Story");
    scenario->StepSeconds(3.2);
    EXPECT_EQ(Aktivni(), "Vor_01") << "not from the menu: the current level";
}

TEST_F(EngineMenuTest, TheStoryWaitsInRealTimeAndTheVrBackButtonSkipsIt) {
    ZapisHru();
    Spust("Init");
    Otevri("Story");
    // With the time scale at 0 a wait in game time would never finish, so a playing timeline after
    // 1.1 s proves that the 1 s wait runs on real time.
    pf::Time::SetTimeScale(0.f);
    scenario->StepSeconds(1.1);
    const pf::Timeline* t = pf::Find("/Pribeh")->GetComponent<pf::Timeline>();
    EXPECT_TRUE(t->IsPlaying()) << "the wait counts real time";
    pf::Time::SetTimeScale(1.f);
    // The timeline has barely begun its 2 s, so a scene change in the very next frame can come
    // only from the back button.
    VR_Kontroler::instance->zpetDolu = true;
    scenario->Step();
    EXPECT_EQ(Aktivni(), "Platform_01");
}

TEST_F(EngineMenuTest, TheOutroNeedsEveryLevelOtherwiseItsMessageShows) {
    ZapisHru();
    // Only the first of the two levels is finished, which must bring up the message and keep the
    // menu open.
    pf::SecurePrefs().SetInt("l1", 1);
    pf::SecurePrefs().SetFloat("l1_skore", 20.f);
    Spust("Init");
    Otevri("Menu");
    pf::LogCapture log;
    EngineMenu::instance->Outro();
    scenario->Step();
    EXPECT_TRUE(log.Contains("DialogManager: NE"));
    EXPECT_EQ(Aktivni(), "Menu");

    pf::SecurePrefs().SetInt("l2", 1);
    pf::SecurePrefs().SetFloat("l2_skore", 30.f);
    // The menu is loaded again after the second level is saved, so the next Outro runs on a menu
    // that started with both levels done.
    Otevri("Menu");
    EngineMenu::instance->Outro();
    scenario->Step();
    EXPECT_EQ(Aktivni(), "Vse_Splneno");
}

TEST_F(EngineMenuTest, AllStarsLightTheEffectOnEveryLoad) {
    ZapisHru();
    pf::SecurePrefs().SetInt("l1", 1);
    pf::SecurePrefs().SetFloat("l1_skore", 20.f);
    Spust("Init");
    Otevri("Menu");
    EXPECT_FALSE(pf::Find("/Hvezdy")->GetComponent<pf::ParticleSystem>()->IsPlaying()) << "one star of two";
    pf::SecurePrefs().SetInt("l2", 1);
    pf::SecurePrefs().SetFloat("l2_skore", 30.f);
    // Two loads in a row show that the effect belongs to the state and is not a reward given once.
    for (int nacteni = 0; nacteni < 2; ++nacteni) {
        Otevri("Menu");
        EXPECT_TRUE(pf::Find("/Hvezdy")->GetComponent<pf::ParticleSystem>()->IsPlaying())
            << "load " << nacteni;
    }
}

TEST_F(EngineMenuTest, InVrWithoutAControllerOrGamepadTheMenuSaysSo) {
    ZapisHru();
    Spust("Init");
    Otevri("Menu");
    pf::LogCapture log;
    EngineMenu::instance->VRKontrolerTest();
    // The same log covers both calls, so this check has to come before VR is switched on.
    EXPECT_FALSE(log.Contains("DialogManager:")) << "not in VR";
    VR_System::vr = VR_System::VR::GoogleVRTlacitkove;
    EngineMenu::instance->VRKontrolerTest();
    EXPECT_TRUE(log.Contains("DialogManager: YOU NEED A CONTROLLER TO PLAY"));
}

}  // namespace
}  // namespace pondhop::test
