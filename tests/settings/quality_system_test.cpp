// The quality system: first-start detection and its bounds, the stored
// level kept in range, the safe-quality fall-back, resolution steps, manual
// anti-aliasing and the benchmark decision.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/xr.h"
#include "settings_test_base.h"

namespace pondhop::test {
namespace {

using G = KvalitaSystem::DefaultniGrafika;

// The rows rise from weak to strong demands on processor frequency, cores and memory. The last
// number in each row equals the row's index, so expected results can be read as rows.
std::vector<G> Tabulka() {
    return {{"", false, KvalitaSystem::PozadavkyCpu::MHZ_1000, KvalitaSystem::PozadavkyJadra::_1,
             KvalitaSystem::PozadavkyRam::MB_900, 0},
            {"", false, KvalitaSystem::PozadavkyCpu::MHZ_1400, KvalitaSystem::PozadavkyJadra::_2,
             KvalitaSystem::PozadavkyRam::MB_1400, 1},
            {"", false, KvalitaSystem::PozadavkyCpu::MHZ_2000, KvalitaSystem::PozadavkyJadra::_4,
             KvalitaSystem::PozadavkyRam::MB_2000, 2}};
}

// The arguments after the table are frequency in MHz, cores, memory in MB and the web flag. Each
// case spoils one of them and keeps the rest strong enough for the last row, so the result shows
// the effect of that one value.
TEST(KvalitaDetekceTest, TheWalkStopsAtTheFirstRowTheDeviceFails) {
    const std::vector<G> t = Tabulka();
    // 1800 meets the 1000 and 1400 of the first two rows but not the 2000 of the third, so the
    // second row, index 1, is the last one reached.
    EXPECT_EQ(KvalitaSystem::DetekujStupen(t, 1800, 8, 3072, false), 1) << "the third row fails on frequency";
    EXPECT_EQ(KvalitaSystem::DetekujStupen(t, 0, 8, 3072, false), 2) << "an unknown frequency passes";
    // 500 MB is below even the first row's 900, and the result falls to 0 rather than to an error
    // value.
    EXPECT_EQ(KvalitaSystem::DetekujStupen(t, 2400, 8, 500, false), 0) << "no row met: index 0";
    EXPECT_EQ(KvalitaSystem::DetekujStupen(t, 2400, 8, 500, true), 2) << "memory always passes on the web";
    std::vector<G> preskoc = t;
    // The device would reach the third row, so the flag on that row is the reason for the result
    // 1.
    preskoc[2].nedetekuj = true;
    EXPECT_EQ(KvalitaSystem::DetekujStupen(preskoc, 2400, 8, 4096, false), 1)
        << "a nedetekuj row is passed over";
    // An empty table is allowed and gives level 0.
    EXPECT_EQ(KvalitaSystem::DetekujStupen({}, 2400, 8, 4096, false), 0);
}

// A level above the maximum becomes maximum − 1, not the maximum: 4 in 1…3 gives 2, while 3 itself
// stays 3. A level below the minimum becomes the minimum. When both bounds are 2, a level of 5
// would give 1, so the minimum is applied last and the result is 2.
TEST(KvalitaDetekceTest, BoundsClampAsTheTableOfCases) {
    struct Pripad {
        int dosazeny, min, max, ocekavany;
    };
    const Pripad pripady[] = {{4, 1, 3, 2}, {3, 1, 3, 3}, {0, 1, 3, 1},
                              {2, 1, 3, 2}, {5, 2, 2, 2}, {0, 2, 2, 2}};
    for (const Pripad& p : pripady) {
        EXPECT_EQ(KvalitaSystem::ClampDosazenyStupen(p.dosazeny, p.min, p.max), p.ocekavany)
            << p.dosazeny << " in " << p.min << "…" << p.max;
    }
}

// Most tests here start the system several times: NovyBeh begins a new run, and System builds the
// scene again. Stored preferences carry over between the runs, which is what the tests of first
// and later starts depend on.
class KvalitaSystemTest : public SettingsTest {
protected:
    // The system object with a dialog service first; `nastaveni` are extra
    // KvalitaSystem settings, each followed by ",".
    Scenario& System(const std::string& nastaveni = "") {
        // The extra settings are put in front of defaultniGrafika, which is why each needs its
        // trailing comma. The three rows repeat Tabulka in JSON form. The Go is bound to 1…1 and
        // the TV to 0…1.
        return Spust(R"([{"name": "DialogManager", "components": [{"type": "DialogManager"}]},
          {"name": "SYSTEM", "components": [{"type": "KvalitaSystem", "settings": {)" +
                     nastaveni + R"(
            "defaultniGrafika": [
              {"pozadavkyCPU": "MHZ_1000", "pozadavkyCPUJadra": "_1", "pozadavkyRAM": "MB_900", "mobilniGrafika": 0},
              {"pozadavkyCPU": "MHZ_1400", "pozadavkyCPUJadra": "_2", "pozadavkyRAM": "MB_1400", "mobilniGrafika": 1},
              {"pozadavkyCPU": "MHZ_2000", "pozadavkyCPUJadra": "_4", "pozadavkyRAM": "MB_2000", "mobilniGrafika": 2}],
            "minimum": {"oculusGO": 1, "androidTV": 0}, "maximum": {"oculusGO": 1, "androidTV": 1}}}]}])");
    }
    // Valid after System has built the scene, since the instance is dereferenced directly.
    static KvalitaSystem& System_() { return *KvalitaSystem::instance.Get(); }
    // Overrides the three figures that detection reads, so the expected level follows from the
    // test's own numbers and not from the preset. It has to run before Init.
    void Profil(const std::string& preset, int mhz, int jadra, int ram) {
        pf::DeviceProfile d = *pf::DeviceProfile::ByName(preset);
        d.processorFrequencyMHz = mhz;
        d.processorCount = jadra;
        d.systemMemoryMB = ram;
        pf::SetDevice(d);
    }
};

// 1800 MHz fails the third row, so detection gives 1. The stored mark prvniSpusteni_grafika is
// what tells a later run that detection has been done.
TEST_F(KvalitaSystemTest, TheFirstStartDetectsOnceAndLogsTheHardware) {
    Profil("phone", 1800, 8, 3072);
    System();
    pf::LogCapture log;
    System_().Init();
    EXPECT_TRUE(log.Contains("KvalitaSystem CPU: 1800"));
    EXPECT_TRUE(log.Contains("KvalitaSystem CPU Jadra: 8"));
    EXPECT_TRUE(log.Contains("KvalitaSystem RAM: 3072"));
    EXPECT_TRUE(log.Contains("KvalitaSystem: Nastavuji defaultni grafiku, stupen: 1"));
    EXPECT_EQ(System_().StupenGrafiky(), 1);
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 1);
    EXPECT_EQ(pf::Prefs().GetInt("prvniSpusteni_grafika"), 1);
    EXPECT_TRUE(KvalitaSystem::init);

    // Stores a level that detection would not give on this device. If the second run detected
    // again, the level would be back at 1.
    pf::Prefs().SetInt("grafika", 2);
    NovyBeh();
    System();
    log.Clear();
    System_().Init();
    EXPECT_FALSE(log.Contains("KvalitaSystem CPU: "));
    EXPECT_EQ(System_().StupenGrafiky(), 2) << "a later start keeps the stored level";
}

TEST_F(KvalitaSystemTest, TheGoAndTheTvAreBoundByTheirOwnRange) {
    VR_System::vr = VR_System::VR::OculusGo;  // the headset preset's controller is a Go
    // Frequency 0 counts as unknown and passes, so detection reaches 2. That is above the Go's
    // maximum 1 and would become 0, but the minimum raises it to 1.
    Profil("headset", 0, 8, 6144);
    System();
    System_().Init();
    EXPECT_EQ(System_().StupenGrafiky(), 1) << "the Go's minimum equals its maximum";

    // Without the first-start mark the next Init detects again, this time for the TV. Its figures
    // meet all three rows, with 4 cores exactly at the limit, so detection reaches 2.
    pf::Prefs().DeleteKey("prvniSpusteni_grafika");
    NovyBeh();
    Profil("tv", 2400, 4, 2048);
    System();
    System_().Init();
    EXPECT_EQ(System_().StupenGrafiky(), 0) << "2 is above the TV maximum 1: maximum − 1";
}

TEST_F(KvalitaSystemTest, AStoredLevelOutOfRangeIsBroughtBack) {
    for (const int ulozeny : {-3, 99}) {
        pf::Prefs().SetInt("grafika", ulozeny);
        // Marks the first start as done, so that the level under test is the stored one and not a
        // detected one. Init is not called: loading the scene has to be enough to correct the
        // value.
        pf::Prefs().SetInt("prvniSpusteni_grafika", 1);
        NovyBeh();
        System();
        EXPECT_GE(System_().StupenGrafiky(), 0) << ulozeny;
        // PocetStupnuGrafiky is the highest selectable index, 2 for three rows, so a level equal
        // to it is still in range.
        EXPECT_LE(System_().StupenGrafiky(), System_().PocetStupnuGrafiky()) << ulozeny;
    }
}

// The override takes effect during the first frame. Code that asks before that still gets the
// value worked out from the table.
TEST_F(KvalitaSystemTest, AHeadsetOverrideSetsTheHighestSelectableLevel) {
    VR_System::vr = VR_System::VR::OculusGo;
    Scenario& s = System(R"("pocetStupnuOverride": {"oculusGO": 5},)");
    EXPECT_EQ(System_().PocetStupnuGrafiky(), 2);
    s.Step();
    EXPECT_EQ(System_().PocetStupnuGrafiky(), 5);
}

// Each start without a success mark counts as a possible failure. With pocetNezdaru at 1, the
// first start raises the counter to 1, and the second finds the limit reached and lowers the
// quality.
TEST_F(KvalitaSystemTest, SafeQualityCountsTheFirstStartAndLowersOnTheSecond) {
    const std::string zapnuto = R"("bezpecnaKvalita": {"aktivni": true, "pocetNezdaru": 1},
                                   "antialiasing": {"aktivni": true},)";
    // Level and manual anti-aliasing both start above 0, so that lowering either of them is
    // visible.
    pf::Prefs().SetInt("grafika", 2);
    pf::Prefs().SetInt("grafika_manualniAA", 3);
    pf::LogCapture log;
    System(zapnuto);
    EXPECT_EQ(pf::Prefs().GetInt("bezpecnaKvalita_pocetSpusteni"), 1);
    EXPECT_EQ(System_().StupenGrafiky(), 2) << "the first start changes nothing";
    EXPECT_FALSE(log.Contains("snizuji kvalitu"));

    NovyBeh();
    System(zapnuto);
    // The capture was opened before the first start and is not cleared, so the counts cover both
    // runs. The lowering and its dialog message must each come once.
    EXPECT_EQ(log.Count("KvalitaSystem: Nastal nejaky problem, snizuji kvalitu na minimum"), 1);
    EXPECT_EQ(log.Count("DialogManager: " + GUILokalizaceManager::LokalizaceBezpecnaKvalitaSnizeno()), 1);
    EXPECT_EQ(System_().StupenGrafiky(), 0);
    EXPECT_EQ(pf::Prefs().GetInt("grafika"), 0);
    EXPECT_EQ(pf::Prefs().GetInt("grafika_manualniAA"), 0);
    EXPECT_TRUE(pf::Prefs().HasKey("bezpecnaKvalita_prosla"));

    // The level is raised again, as a user might do. The stored bezpecnaKvalita_prosla key now
    // ends the counting, so the third start keeps 2.
    pf::Prefs().SetInt("grafika", 2);
    NovyBeh();
    System(zapnuto);
    EXPECT_EQ(System_().StupenGrafiky(), 2) << "settled for good";
    EXPECT_EQ(log.Count("snizuji kvalitu"), 1);
}

// Uses the same limit as the test above, where the second start lowers the quality. The mark set
// between the two starts is the difference.
TEST_F(KvalitaSystemTest, ASuccessMarkBetweenStartsPreventsTheFallBack) {
    const std::string zapnuto = R"("bezpecnaKvalita": {"aktivni": true, "pocetNezdaru": 1},)";
    System(zapnuto);
    System_().BezpecnaKvalitaProsla();
    pf::LogCapture log;
    NovyBeh();
    System(zapnuto);
    EXPECT_FALSE(log.Contains("snizuji kvalitu"));
}

TEST_F(KvalitaSystemTest, ResolutionStepsSetFixedSizesAndStepZeroTheStartSize) {
    Scenario& s = System();
    // The first frame runs before the size is read, so sirka and vyska hold the size that step 0
    // has to restore.
    s.Step();
    const int sirka = pf::Screen::Width();
    const int vyska = pf::Screen::Height();
    pf::LogCapture log;
    System_().NastavRozliseni(-2);
    EXPECT_EQ(pf::Screen::Width(), 1280);
    EXPECT_EQ(pf::Screen::Height(), 720);
    EXPECT_EQ(pf::Screen::ResolutionStep(), -2);
    EXPECT_TRUE(log.Contains("KS: 70%"));
    EXPECT_TRUE(log.Contains("KvalitaSystem: Rozliseni [ 1280 x 720 ]"));
    System_().NastavRozliseni(0);
    EXPECT_EQ(pf::Screen::Width(), sirka);
    EXPECT_EQ(pf::Screen::Height(), vyska);
    EXPECT_TRUE(log.Contains("KS: 100%"));
    log.Clear();
    // Step 0 has just restored the start size, so an unchanged screen means that size. The
    // resolution line is still logged, although no step matched.
    System_().NastavRozliseni(-7);
    EXPECT_EQ(pf::Screen::Width(), sirka) << "an unknown step changes nothing";
    EXPECT_TRUE(log.Contains("KvalitaSystem: Rozliseni ["));

    pf::Prefs().SetInt("grafikaRozliseni", -4);
    NovyBeh();
    System().Step();
    EXPECT_EQ(pf::Screen::Width(), 800) << "a stored step applies when the system starts";
}

TEST_F(KvalitaSystemTest, ManualAntiAliasingStoresTheDeviceDefaultOnceAndMapsSteps) {
    VR_System::vr = VR_System::VR::OculusGo;
    // The Go has its own default, different from the one for other devices: x4 is stored as step
    // 2, where x2 would be step 1.
    const std::string rucni = R"("antialiasing": {"aktivni": true, "ostatni": "x2", "oculusGo": "x4"},)";
    System(rucni).Step();
    EXPECT_EQ(pf::Prefs().GetInt("grafika_manualniAA"), 2);
    EXPECT_EQ(pf::Screen::AntiAliasing(), 4);
    struct Pripad {
        int ulozeny, vzorky;
    };
    // The pairs go past both ends of the range: −1 acts as step 0 and 9 as step 3, which gives 8
    // samples.
    for (const Pripad p :
         {Pripad{-1, 0}, Pripad{0, 0}, Pripad{1, 2}, Pripad{2, 4}, Pripad{3, 8}, Pripad{9, 8}}) {
        // NastavManualniAA takes no argument and reads the stored step, so the preference has to
        // be written first.
        pf::Prefs().SetInt("grafika_manualniAA", p.ulozeny);
        System_().NastavManualniAA();
        EXPECT_EQ(pf::Screen::AntiAliasing(), p.vzorky) << p.ulozeny;
    }
    pf::Prefs().SetInt("grafika_manualniAA", 1);
    NovyBeh();
    // The headset is set again for the new run, so that a default stored a second time would be
    // step 2 and differ from the 1 chosen before.
    VR_System::vr = VR_System::VR::OculusGo;
    System(rucni).Step();
    EXPECT_EQ(pf::Prefs().GetInt("grafika_manualniAA"), 1) << "the default is stored only once";
}

TEST_F(KvalitaSystemTest, TheBenchmarkIsDueOnlyWhenOnNotDoneAndNotOnATvOrTheGo) {
    pf::SetDevice(*pf::DeviceProfile::ByName("phone"));
    // The XR state is built from the current device, so it is reset after SetDevice, here and for
    // the headset below.
    pf::detail::ResetXr(pf::XrProfile::For(pf::Device()));
    System(R"("benchmark": {"aktivni": false},)");
    EXPECT_FALSE(System_().TestProvadeniBenchmarku()) << "off";
    NovyBeh();
    System(R"("benchmark": {"aktivni": true},)");
    EXPECT_TRUE(System_().TestProvadeniBenchmarku());
    // The mark is written while the same system is running and the next call already sees it, so
    // the decision is made anew on every call.
    pf::Prefs().SetInt("benchmarkProveden", 1);
    EXPECT_FALSE(System_().TestProvadeniBenchmarku()) << "done";
    // Removes the mark so that the device is the one reason left for the refusals that follow.
    pf::Prefs().DeleteKey("benchmarkProveden");
    NovyBeh();
    pf::SetDevice(*pf::DeviceProfile::ByName("tv"));
    System(R"("benchmark": {"aktivni": true},)");
    EXPECT_FALSE(System_().TestProvadeniBenchmarku()) << "a TV";
    NovyBeh();
    pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
    pf::detail::ResetXr(pf::XrProfile::For(pf::Device()));
    VR_System::vr = VR_System::VR::OculusGo;
    // The benchmark's VR setting is on as well, and the Go is still refused.
    System(R"("benchmark": {"aktivni": true, "VR": true},)");
    EXPECT_FALSE(System_().TestProvadeniBenchmarku()) << "the Go";
}

}  // namespace
}  // namespace pondhop::test
