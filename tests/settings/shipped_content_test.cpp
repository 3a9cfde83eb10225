// The shipped content: a first boot detects the quality and starts the
// menu's music, the safe-quality fall-back across real runs, and the menu's
// master-volume slider driven by a scripted click.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/moucha.h"
#include "core/zabka_holcicka.h"
#include "frog/platform_smrt_v2.h"
#include "levels/level_spousteni_ingame.h"
#include "levels/nacti_scenu.h"
#include "levels/nacti_scenu_init.h"
#include "platform/render/animator.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "settings/zvuk_event.h"
#include "settings_test_base.h"
#include "support/run_pondhop.h"

namespace pondhop::test {
namespace {

// Plays the content in PONDHOP_CONTENT_DIR inside the test process. The tests fill `scenario`
// themselves instead of calling Spust, and TearDown still releases it.
class ObsahTest : public SettingsTest {
protected:
    // Adds the class-wide flags of the level loading to those NovyBeh resets. NovyBeh destroys the
    // old scenario first, so call this before building the next one. The stored preferences stay.
    void NovyBehHry() {
        NovyBeh();
        NactiScenuInit::init = false;
        NactiScenu::provedPouzeJednouProvedeno.clear();
        LevelSpousteniIngame::restartDalsiVolej = false;
    }
};

TEST_F(ObsahTest, AFirstBootDetectsTheQualityAndTheMenuPlaysItsCollection) {
    // The edited figures come back in the expected log lines below: 1800, 8 and 3072. The profile
    // has to be set before the boot, which reads it to choose the quality.
    pf::DeviceProfile d = *pf::DeviceProfile::ByName("phone");
    d.processorFrequencyMHz = 1800;
    d.processorCount = 8;
    d.systemMemoryMB = 3072;
    pf::SetDevice(d);
    // Rebuilds the XR state from the phone profile, so it has to follow SetDevice.
    pf::detail::ResetXr(pf::XrProfile::For(pf::Device()));
    NovyBehHry();
    pf::LogCapture log;
    scenario = std::make_unique<Scenario>(PONDHOP_CONTENT_DIR);
    ASSERT_TRUE(scenario->Boot());
    scenario->Step(4);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu");
    const char* const poradi[] = {
        "KvalitaSystem CPU: 1800",  "KvalitaSystem CPU Jadra: 8",
        "KvalitaSystem RAM: 3072",  "KvalitaSystem: Nastavuji defaultni grafiku, stupen: 1",
        "KvalitaManager: Stupen [", "HM: Spoustim novou hudbu"};
    // `od` is carried over from one entry to the next and stops just past the matching line, so
    // each text must be found on a later line than the one before it. If one is missing, the
    // search runs to the end of the log and the entries after it fail too.
    size_t od = 0;
    for (const char* radek : poradi) {
        bool nalezen = false;
        for (; od < log.Lines().size() && !nalezen; ++od) {
            nalezen = log.Lines()[od].find(radek) != std::string::npos;
        }
        EXPECT_TRUE(nalezen) << radek << " (in this order)";
    }
    EXPECT_EQ(HudbaManager::posledniKolekce, "Menu");
    EXPECT_TRUE(HudbaManager::instance.Get()->Zdroj()->IsPlaying());
    // The fallback -1 differs from each real level, so a key that was never stored cannot pass for
    // a detected one.
    EXPECT_EQ(pf::Prefs().GetInt("grafika", -1), 1);
    EXPECT_EQ(pf::Prefs().GetInt("prvniSpusteni_grafika"), 1);
    EXPECT_FLOAT_EQ(pf::Prefs().GetFloat("hudbaHlasitost"), 1.f);
    EXPECT_EQ(pf::Prefs().GetInt("hudbaNastavena"), 1);
    EXPECT_EQ(pf::Screen::QualityLevel(), 1);
    EXPECT_EQ(pf::Screen::AntiAliasing(), 2);
    // Four frames are too short for a good start, so the mark must still be absent; the 5.5
    // seconds below then pass the five-second limit.
    EXPECT_FALSE(pf::Prefs().HasKey("bezpecnaKvalita_prosla"));
    scenario->StepSeconds(5.5);
    EXPECT_TRUE(pf::Prefs().HasKey("bezpecnaKvalita_prosla")) << "five seconds in the menu mark a good start";
}

TEST_F(ObsahTest, EveryShippedLevelWiresItsSoundsAndPlaysItsModeCollection) {
    for (const char* level : {"Platform_01"}) {
        // Runs for each level, so class-wide values left by one level cannot decide the next. The
        // preference database is shared by the whole test.
        NovyBehHry();
        scenario = std::make_unique<Scenario>(PONDHOP_CONTENT_DIR);
        ASSERT_TRUE(scenario->Boot(level));
        scenario->Step(6);
        // The checks below search the active scene, so a wrong scene ends the test here.
        ASSERT_EQ(pf::SceneManager::ActiveSceneName(), level);
        EXPECT_EQ(HudbaManager::posledniKolekce, "Platform") << level;
        EXPECT_TRUE(HudbaManager::instance.Get()->Zdroj()->IsPlaying()) << level;
        for (const PlatformSmrt_V2* smrt : pf::FindObjectsOfType<PlatformSmrt_V2>()) {
            EXPECT_TRUE(smrt->zvuk.aktivni && smrt->zvuk.zvuk) << level << ": " << smrt->Name();
        }
        for (const ZabkaHolcicka* rodina : pf::FindObjectsOfType<ZabkaHolcicka>()) {
            EXPECT_TRUE(rodina->zvukKonec) << level;
        }
        for (const Moucha* moucha : pf::FindObjectsOfType<Moucha>()) {
            EXPECT_TRUE(moucha->audioSource && moucha->audioSource->IsPlaying())
                << level << ": " << moucha->Name();
        }
        pf::GameObject* zabka = pf::FindWithTag("Player");
        ASSERT_NE(zabka, nullptr) << level;
        auto* zdroj = zabka->GetComponent<pf::AudioSource>();
        ASSERT_NE(zdroj, nullptr) << level;
        // Other sounds may already be playing on the frog's source, so the jump is measured
        // against this count.
        const int pred = zdroj->OneShotCount();
        // Only the animator is told to jump. The sound has to come from the animation itself,
        // within the three frames that follow.
        zabka->GetComponent<pf::Animator>()->SetTrigger("Skok");
        scenario->Step(3);
        EXPECT_EQ(zdroj->OneShotCount(), pred + 1) << level << ": the jump animation plays the jump sound";
        EXPECT_NE(KvalitaManager::instance.Get(), nullptr) << level;
    }
}

// Runs the program through RunPondhop instead of booting scenes in the test process. What one run
// leaves for the next passes through the data directory, which is new for each test because gtest
// builds a new fixture each time.
class ObsahBehTest : public ::testing::Test {
protected:
    TempContent data;
    // Starts with a space so that it can be appended straight to other arguments.
    std::string DataDir() const { return " --data-dir " + data.Dir(); }
};

TEST_F(ObsahBehTest, ABootStoppedBeforeTheSuccessMarkLowersTheNextBoot) {
    // Thirty frames end before the success mark is stored. A fresh directory must not count as a
    // failed start, so this run may not log the lowering; the second run, on the same directory,
    // must.
    const RunResult prvni = RunPondhop("--headless --frames 30" + DataDir());
    ASSERT_EQ(prvni.exitCode, 0) << prvni.output;
    EXPECT_EQ(prvni.output.find("snizuji kvalitu"), std::string::npos) << prvni.output;
    const RunResult druhy = RunPondhop("--headless --frames 30" + DataDir());
    EXPECT_NE(druhy.output.find("KvalitaSystem: Nastal nejaky problem, snizuji kvalitu na minimum"),
              std::string::npos)
        << druhy.output;
    const RunResult stav = RunPondhop("prefs list" + DataDir());
    // The list prints key, type and value separated by tabs. Level 0 is the minimum that the
    // second run fell back to.
    EXPECT_NE(stav.output.find("grafika\tint\t0"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("prvniSpusteni_grafika\tint\t1"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("hudbaHlasitost\tfloat\t1"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("hudbaNastavena\tint\t1"), std::string::npos) << stav.output;
}

TEST_F(ObsahBehTest, AScriptedClickOnTheMasterVolumeSliderStoresIt) {
    // The first click goes to the settings entry of the main menu, the second, ten frames later,
    // to the slider in the settings panel. The run of 40 frames leaves time after it for the value
    // to be stored.
    data.Write("klik.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 20, "click": "/Canvas/Hlavni menu Panel/Nastaveni"},
        {"frame": 30, "click": "/Canvas/Nastaveni Panel/Hlasitost"}]})");
    const RunResult beh =
        RunPondhop("--headless --frames 40 --input " + data.Dir() + "/klik.json" + DataDir());
    ASSERT_EQ(beh.exitCode, 0) << beh.output;
    // The text stops before the value, because the number depends on where the click lands on the
    // slider.
    EXPECT_NE(beh.output.find("GUISlider ukladam: globalniZvukHlasitost | "), std::string::npos)
        << beh.output;
    EXPECT_EQ(beh.output.find("UI click"), std::string::npos) << beh.output;
    // Asks a new process, so the answer comes from the data directory and not from the memory of
    // the run that was clicked.
    const RunResult stav = RunPondhop("prefs get globalniZvukHlasitost" + DataDir());
    EXPECT_EQ(stav.exitCode, 0) << stav.output;
}

}  // namespace
}  // namespace pondhop::test
