// Level start: the music collection and the VR steering of the mode, the VR
// follow tag, the hazard hold, the first tutorial and the TV borders.

#include <gtest/gtest.h>

#include <memory>

#include "characters/nav_mesh_postava_v2.h"
#include "characters/nav_mesh_zmena_chovani.h"
#include "core/engine.h"
#include "frog/platform_ovladani.h"
#include "frog/platform_ovladani_aktivator.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "settings/hudba_spoustec.h"
#include "support/game_types_once.h"
#include "support/level_scene.h"
#include "ui/panel_manager.h"
#include "vehicles/animace_transform.h"
#include "vehicles/animace_transform_v2.h"
#include "vehicles/orientace_transform.h"
#include "vr/vr_nastaveni.h"
#include "vr/vr_system.h"

namespace {

using pondhop::test::UrovenNastaveni;

// Deletes every listed entry. The seen marks of the tutorials and the smooth motion setting live
// in this store and would carry over between tests.
void SmazPreference(pf::PrefStore& store) {
    for (const pf::PrefEntry& e : store.List()) {
        store.DeleteKey(e.key);
    }
}

// Spust boots the level but steps no frame, and several tests rely on that gap: they look at what
// the boot alone has set, or change the scene before the first frame runs.
class LevelStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        SmazPreference(pf::Prefs());
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
    }
    // Restored here and not at the end of the TV test, so that it also happens when an assertion
    // stops that test early.
    void TearDown() override { pf::SetDevice(*pf::DeviceProfile::ByName("headset")); }

    void Spust(const UrovenNastaveni& u) {
        pondhop::test::ZapisUroven(content, u);
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
    }
    template <class T>
    T& Na(const char* cesta) {
        // The path must lead to an active object with a T on it, as neither result is checked for
        // null.
        return *pf::Find(cesta)->GetComponent<T>();
    }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(LevelStartTest, TheModeNamesTheMusicAndPicksItsVrOverride) {
    for (const char* mod : {"Platform", "Auticko", "Bludiste", "Run", "Vor"}) {
        SCOPED_TRACE(mod);
        UrovenNastaveni u;
        u.mod = mod;
        // The capture is opened before the boot so that lines logged while the level starts are
        // included.
        pf::LogCapture log;
        Spust(u);
        // The collection is named during the boot, so it is checked before any step. The override
        // reports only once a frame has run.
        EXPECT_EQ(Na<pondhop::HudbaSpoustec>("/Hudba").kolekce, mod);
        scenario->Step();
        // Exactly one line in total, and that one for this mode, means that the overrides of the
        // other modes stayed silent.
        EXPECT_EQ(log.Count("VROO: "), 1);
        EXPECT_TRUE(log.Contains(std::string("VROO: Override ") + mod));
        // Destroyed before the next round, because Spust would otherwise build the new scenario
        // while this one still runs.
        scenario.reset();
    }
}

TEST_F(LevelStartTest, MissingMusicTriggerAndOverrideAreSkippedWithALogLine) {
    UrovenNastaveni u;
    u.hudba = false;
    pf::LogCapture log;
    Spust(u);
    // This must happen between the boot and the first step, since the override is looked up when
    // the frames run.
    pondhop::Engine::instance->VROvladani.platform = nullptr;  // as a scene that leaves the slot empty
    scenario->Step(2);
    EXPECT_TRUE(log.Contains("EngineLevel: the scene has no HudbaSpoustec"));
    EXPECT_TRUE(log.Contains("EngineLevel: no VR_OvladaniOverride for mode Platform"));
    EXPECT_FALSE(log.Contains("VROO: "));
}

TEST_F(LevelStartTest, TheVrRigFollowTagComesFromTheSmoothMotionPreference) {
    // With the preference at 1 the tag is MainCamera, with 0 it is VRKamera. The third row repeats
    // the first with VR_Nastaveni placed later in the file, so the result must not depend on the
    // order of the objects.
    const struct {
        int plynulyPohyb;
        bool vrNastaveniPrvni;
        const char* tag;
    } pripady[] = {{1, true, "MainCamera"}, {0, true, "VRKamera"}, {1, false, "MainCamera"}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.tag);
        // Saved before the boot because the tag is decided during it: the check below runs without
        // a single step.
        pf::Prefs().SetInt("VRPlynulyPohyb", p.plynulyPohyb);
        UrovenNastaveni u;
        u.vrNastaveni = p.vrNastaveniPrvni;
        if (!p.vrNastaveniPrvni) {  // after the control object in the file: created first all the same
            u.objekty = R"({"name": "VR", "components": [{"type": "VR_Nastaveni"}]},)";
        }
        Spust(u);
        EXPECT_EQ(pondhop::VR_Nastaveni::instance->sledovani.tag, p.tag);
        scenario.reset();
    }
}

TEST_F(LevelStartTest, ASceneWithoutVrSetUpNeverWritesAStaleOne) {
    content.WriteProject({"Init", "S VR", "Bez VR"});
    content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
    content.WriteScene("S VR", R"([{"name": "VR", "components": [{"type": "VR_Nastaveni"}]}])");
    content.WriteScene("Bez VR", R"([{"name": "Level", "components": [{"type": "Engine"}]}])");
    pondhop::test::Scenario s(content.Dir());
    // Booting the scene with VR_Nastaveni first gives the instance a value, which must be gone
    // when the next scene starts. Booting "Bez VR" directly would not test that.
    ASSERT_TRUE(s.Boot("S VR"));
    ASSERT_TRUE(pondhop::VR_Nastaveni::instance);
    pf::LogCapture log;
    ASSERT_TRUE(pf::SceneManager::LoadScene("Bez VR"));
    s.Step();
    EXPECT_TRUE(
        log.Contains("Engine: scene \"Bez VR\" has no VR_Nastaveni; the VR follow tag is left unset"));
    // The instance is cleared with its scene, so code that runs after a load has to check it
    // before use.
    EXPECT_FALSE(pondhop::VR_Nastaveni::instance);
}

// Hazards in file order: A waits for a target, B moves once, C is a
// second creature, and a behaviour switch that is not a hazard.
const char* kNepratele =
    R"({"name": "A", "tag": "Nepritel", "components": [{"type": "NavMesh_Postava_V2"}, {"type": "OrientaceTransform"}]},
       {"name": "B", "tag": "Nepritel", "components": [{"type": "AnimaceTransform", "settings": {"typPosunu": "Jednou"}},
                                                       {"type": "AnimaceTransform_V2", "settings": {"pozice": {"aktivni": true}}}]},
       {"name": "C", "tag": "Nepritel", "components": [{"type": "NavMesh_Postava_V2"}]},
       {"name": "Prepinac", "components": [{"type": "NavMesh_ZmenaChovani"}]},)";

TEST_F(LevelStartTest, HazardsAreHeldUntilPlayThenReleasedBackAndForth) {
    UrovenNastaveni u;
    // The frog starts inactive, which is the state in which the hazards are held.
    u.aktivace = "Neaktivni";
    u.objekty = kNepratele;
    Spust(u);
    scenario->Step();
    auto& animace = Na<pondhop::AnimaceTransform>("/B");
    auto& animaceV2 = Na<pondhop::AnimaceTransform_V2>("/B");
    auto& orientace = Na<pondhop::OrientaceTransform>("/A");
    auto& prepinac = Na<pondhop::NavMesh_ZmenaChovani>("/Prepinac");
    // The file gives B a once-only motion and an active V2 position, so these values show that the
    // hold changed them.
    EXPECT_EQ(animace.typPosunu, pondhop::TypPosunu::Vypnuto);
    EXPECT_FALSE(animaceV2.pozice.aktivni);
    EXPECT_FALSE(orientace.aktivni);
    EXPECT_FALSE(prepinac.zapnuto);

    // A never picks a target: play starts, yet nothing is released.
    pondhop::PlatformOvladani::instance->SetAktivni(true);
    // A full second of play without a release rules out a plain delay: the routine waits for the
    // creatures' targets.
    scenario->StepSeconds(1.0);
    EXPECT_EQ(animace.typPosunu, pondhop::TypPosunu::Vypnuto);
    // A picks one; C still keeps the routine waiting.
    Na<pondhop::NavMesh_Postava_V2>("/A").cilNastaven = true;
    scenario->Step(3);
    EXPECT_EQ(animace.typPosunu, pondhop::TypPosunu::Vypnuto);
    // C was the last creature without a target. Setting it completes the condition, and all four
    // held components are checked for the release.
    Na<pondhop::NavMesh_Postava_V2>("/C").cilNastaven = true;
    scenario->Step(3);
    EXPECT_EQ(animace.typPosunu, pondhop::TypPosunu::PingPong)
        << "a once-only motion comes back as back-and-forth";
    EXPECT_TRUE(animaceV2.pozice.aktivni);
    EXPECT_TRUE(orientace.aktivni);
    EXPECT_TRUE(prepinac.zapnuto);
}

TEST_F(LevelStartTest, WithAutostartTheHazardsAreLeftAlone) {
    UrovenNastaveni u;
    // The same hazards as above, but autostart is on, so the hold must not touch them and B keeps
    // the Jednou written in the file.
    u.levelNastaveni = R"("autospousteniNepratel": true)";
    u.objekty = kNepratele;
    Spust(u);
    scenario->Step(2);
    EXPECT_EQ(Na<pondhop::AnimaceTransform>("/B").typPosunu, pondhop::TypPosunu::Jednou);
    EXPECT_TRUE(Na<pondhop::NavMesh_ZmenaChovani>("/Prepinac").zapnuto);
}

TEST_F(LevelStartTest, TheControlsTutorialComesFirstThenTheModeOrFlyTutorial) {
    const char* moucha =
        R"({"name": "Moucha", "transform": {"position": [3, 0, 0]}, "components": [{"type": "Moucha"}]},)";
    // The first two rows use the same level and differ only in whether the controls tutorial was
    // seen. In the Auticko row there is a fly as well, and the tutorial of the mode wins over the
    // fly one.
    const struct {
        const char* mod;
        bool ovladaniVidel;
        bool mouchy;
        const char* ukazany;  // the tutorial object shown, "" = the controls one
        const char* logLine;
    } pripady[] = {
        {"Platform", false, true, "/Tutorial tutOvladani/Ostatni", ""},
        {"Platform", true, true, "/Tutorial tutMouchy/Ostatni", ""},
        {"Auticko", true, true, "/Tutorial tutAuticko/Ostatni", "Auticko tutorial"},
        {"Vor", true, false, "/Tutorial tutVor/Ostatni", "Vor tutorial"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.mod) + " " + p.ukazany);
        // Each row starts without seen marks, otherwise those of an earlier row could hide the
        // tutorial it expects.
        SmazPreference(pf::Prefs());
        if (p.ovladaniVidel) {
            // The key is put together from the tutorial object's name, its child's name and a
            // suffix. Renaming either object in the scene changes the key, and the tutorial would
            // show again.
            pf::Prefs().SetInt("Tutorial tutOvladani_Ostatni_tutorial", 1);
        }
        UrovenNastaveni u;
        u.mod = p.mod;
        u.objekty = p.mouchy ? moucha : "";
        pf::LogCapture log;
        Spust(u);
        scenario->Step();
        int ukazano = 0;
        for (const char* id :
             {"tutOvladani", "tutMouchy", "tutSlowFall", "tutDoubleJump", "tutAuticko", "tutVor"}) {
            // Find returns only active objects, so the sum is the number of tutorials on screen.
            ukazano += pf::Find(std::string("/Tutorial ") + id + "/Ostatni") ? 1 : 0;
        }
        EXPECT_EQ(ukazano, 1) << "one tutorial at a time";
        EXPECT_TRUE(pf::Find(p.ukazany));
        // Tests the first character, so a row with an empty string skips the log check.
        if (*p.logLine) {
            EXPECT_TRUE(log.Contains(p.logLine));
        }
        scenario.reset();
    }
}

TEST_F(LevelStartTest, PickUpsOpenTheirTutorialAndGravityChangeWins) {
    UrovenNastaveni u;
    // "Obe" keeps the default settings, with the gravity change on, and must open the slow fall
    // tutorial alone. "Skok" turns the gravity change off, which leaves the double jump.
    u.objekty = R"({"name": "Obe", "components": [{"type": "PlatformOvladaniAktivator"}]},
                   {"name": "Skok", "components": [{"type": "PlatformOvladaniAktivator", "settings": {"aktivujZmenuGravitace": false}}]},)";
    Spust(u);
    scenario->Step();
    // The activator is called directly, so the frog does not have to travel to the pick-up.
    Na<pondhop::PlatformOvladaniAktivator>("/Obe").metodaAktivator();
    EXPECT_TRUE(pf::Find("/Tutorial tutSlowFall/Ostatni"));
    EXPECT_FALSE(pf::Find("/Tutorial tutDoubleJump/Ostatni"));
    Na<pondhop::PlatformOvladaniAktivator>("/Skok").metodaAktivator();
    EXPECT_TRUE(pf::Find("/Tutorial tutDoubleJump/Ostatni"));
}

TEST_F(LevelStartTest, OnTvTheBordersShowOnEveryPanelButTheIngameOne) {
    // The device is chosen before the boot so that the level starts as on a TV.
    pf::SetDevice(*pf::DeviceProfile::ByName("tv"));
    Spust({});
    scenario->Step();
    auto& pm = Na<pondhop::PanelManager>("/Level");
    // The borders are shown by one panel switch and hidden by the next, so both directions are
    // checked in the same scene.
    pm.ZobrazPanel(pm.NajdiPanelPodleJmena("Pauza Panel"));
    EXPECT_TRUE(pf::Find("/Canvas/TV Kraje"));
    pm.ZobrazPanel(pm.NajdiPanelPodleJmena("Ingame Panel"));
    EXPECT_FALSE(pf::Find("/Canvas/TV Kraje"));
}

TEST_F(LevelStartTest, OffTvThePanelsLeaveTheBordersHidden) {
    Spust({});
    scenario->Step();
    auto& pm = Na<pondhop::PanelManager>("/Level");
    // The same panel that brings up the borders on a TV. Only the device differs, here the headset
    // from SetUp.
    pm.ZobrazPanel(pm.NajdiPanelPodleJmena("Pauza Panel"));
    EXPECT_FALSE(pf::Find("/Canvas/TV Kraje"));
}

}  // namespace
