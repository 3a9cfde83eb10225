// The display-mode registry: the headset mode stored at every start, the
// mode queries, and the boot decision.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/scene/scene.h"
#include "support/scenario.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace {

using pondhop::VR_System;
using VR = VR_System::VR;
using Volba = VR_System::VolbaInitVR;

// Boots a small project only where a test needs a running scene. The tests of the mode queries and
// of the boot decision call static methods directly and never use Spust.
class VRSystemTest : public ::testing::Test {
protected:
    void SetUp() override { pondhop::test::NovyBehVR(); }
    void TearDown() override { VR_System::vr = VR::Vypnuto; }

    // A boot scene "Init" whose system object carries `komponenty`, and the scenes it may load.
    void Spust(const std::string& komponenty) {
        content.WriteProject({"Init", "Menu", "InitVR"});
        // The argument is pasted as raw JSON into the component array, so several components are
        // passed as objects separated by commas.
        content.WriteScene("Init", R"([{"name": "SYSTEM", "components": [)" + komponenty + "]}]");
        // The target scenes hold one plain object each, since the tests look only at which scene
        // became active.
        content.WriteScene("Menu", R"([{"name": "Menu Objekt"}])");
        content.WriteScene("InitVR", R"([{"name": "Uvod"}])");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Init"));
    }

    // Declared before the scenario so that the project directory outlives the runtime that was
    // opened on it.
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(VRSystemTest, EveryStartStoresTheOculusGoModeAndReadsTheStoredModesBack) {
    // A stored value of -1 means the key is left unset. Whatever VR number is stored, the start
    // replaces it, while the AR number is read back: 1 gives Zapnuto, and 2, which is no AR mode,
    // falls back to Vypnuto.
    const struct {
        const char* popis;
        int ulozenyVR;
        int ulozenyAR;
        VR_System::AR ar;
    } pripady[] = {
        {"no mode stored", -1, -1, VR_System::AR::Vypnuto},
        {"flat mode stored by an exit from VR", 0, 0, VR_System::AR::Vypnuto},
        {"a phone-viewer mode and AR stored", 1, 1, VR_System::AR::Zapnuto},
        {"a number that is no mode", 99, 2, VR_System::AR::Vypnuto},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // Each row needs empty preferences, or the "no mode stored" case would depend on what ran
        // before it.
        pondhop::test::NovyBehVR();
        if (p.ulozenyVR >= 0) {
            pf::Prefs().SetInt("VRSystem", p.ulozenyVR);
        }
        if (p.ulozenyAR >= 0) {
            pf::Prefs().SetInt("ARSystem", p.ulozenyAR);
        }
        pf::Prefs().SetInt("VRKontrolerOvladaniOffset", 7);
        pf::LogCapture log;
        // Built and initialised by hand, without a scene, so only Init itself can produce the
        // values checked below.
        VR_System system;
        system.Init();
        EXPECT_TRUE(log.Contains("VR System: Oculus Go vynuceno"));
        EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 30);
        EXPECT_EQ(VR_System::vr, VR::OculusGo);
        EXPECT_EQ(VR_System::ar, p.ar);
        EXPECT_EQ(VR_System::naklonVertikalniOffset, 7);
    }
}

TEST_F(VRSystemTest, ABootSceneSystemObjectStartsInTheOculusGoModeAndGoesToTheMenu) {
    // A stored flat mode must not win over the forced one, which is checked straight after the
    // boot, before any further step.
    pf::Prefs().SetInt("VRSystem", 0);
    Spust(R"({"type": "VR_System"}, {"type": "SystemManager"}, {"type": "NactiScenuInit"})");
    EXPECT_EQ(VR_System::vr, VR::OculusGo);
    // The scene change is not complete when Boot returns, so a few frames are given before the
    // active scene is read.
    scenario->Step(5);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu")
        << "a standalone headset skips the VR introduction";
}

TEST_F(VRSystemTest, ModeQueriesFollowTheMode) {
    // Some columns depend on each other: no mode is both tlacitkove and beztlacitkove, MergeCube
    // is neither although it counts as VR, and each oculus mode is also standalone, while
    // DaydreamVR and PicoVR are standalone without being oculus.
    const struct {
        VR mod;
        bool vr, google, orvin, mobilni, tlacitkove, beztlacitkove, oculus, standalone;
    } pripady[] = {
        {VR::Vypnuto, false, false, false, false, false, false, false, false},
        {VR::GoogleVRTlacitkove, true, true, false, true, true, false, false, false},
        {VR::GoogleVRBezTlacitek, true, true, false, true, false, true, false, false},
        {VR::MergeCube, true, false, false, false, false, false, false, false},
        {VR::OrvinVRTlacitkove, true, false, true, true, true, false, false, false},
        {VR::OrvinVRBezTlacitek, true, false, true, true, false, true, false, false},
        {VR::DaydreamVR, true, false, false, false, true, false, false, true},
        {VR::OculusRift, true, false, false, false, true, false, true, true},
        {VR::OculusGo, true, false, false, false, true, false, true, true},
        {VR::OculusQuest, true, false, false, false, true, false, true, true},
        {VR::PicoVR, true, false, false, false, true, false, false, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(pf::EnumName(p.mod));
        VR_System::vr = p.mod;
        EXPECT_EQ(VR_System::MamVR(), p.vr);
        // With an argument the query compares modes, so it holds even for Vypnuto, where the call
        // without an argument returns false.
        EXPECT_TRUE(VR_System::MamVR(p.mod));
        EXPECT_EQ(VR_System::VratVR(), p.mod);
        EXPECT_EQ(VR_System::MamGoogleVR(), p.google);
        EXPECT_EQ(VR_System::MamOrvinVR(), p.orvin);
        EXPECT_EQ(VR_System::MamMobilniVR(), p.mobilni);
        EXPECT_EQ(VR_System::MamTlacitkoveVR(), p.tlacitkove);
        EXPECT_EQ(VR_System::MamBeztlacitkoveVR(), p.beztlacitkove);
        EXPECT_EQ(VR_System::MamOculus(), p.oculus);
        EXPECT_EQ(VR_System::MamStandaloneVR(), p.standalone);
        EXPECT_EQ(VR_System::MamMergeCube(), p.mod == VR::MergeCube);
        // Both stay false in every row, including the MergeCube one, so plain MergeCube must not
        // be taken for either variant.
        EXPECT_FALSE(VR_System::MamMergeCubePhone() || VR_System::MamMergeCubeVR());
    }
}

TEST_F(VRSystemTest, TheStandaloneModelCountsAsStandaloneWhateverTheMode) {
    // Works on a copy, so the shared "phone" preset stays unchanged and the model name is the only
    // difference from it.
    pf::DeviceProfile zarizeni = *pf::DeviceProfile::ByName("phone");
    zarizeni.model = "Lenovo VR-1541F";
    pf::SetDevice(zarizeni);
    // With the mode flat, only the device model can make the two queries below return true.
    VR_System::vr = VR::Vypnuto;
    EXPECT_TRUE(VR_System::MamStandaloneVR());
    EXPECT_TRUE(VR_System::MamTlacitkoveVR());
}

// RozhodniInitVR gets its conditions and settings as arguments, so the rules are checked without
// booting a scene or installing a device.
TEST_F(VRSystemTest, BootDecisionTakesTheFirstMatchingRule) {
    using P = VR_System::PodminkyInitVR;
    // The defaults have the warning dialog off and the introduction scene on, as the "warning off"
    // and "phone at its first start" rows rely on.
    const VR_System::Nastaveni vychozi;
    VR_System::Nastaveni sVarovanim;
    sVarovanim.dialogBezVR = true;
    VR_System::Nastaveni bezUvodu;
    bezUvodu.initVRScena = false;
    P telefon;  // a phone with a gyroscope at its first start, flat
    telefon.gyroskop = true;

    // Takes the conditions by value, so each row changes its own copy and telefon stays the common
    // starting point.
    const auto s = [](P p, auto zmena) {
        zmena(p);
        return p;
    };
    // Each row changes only what its rule needs, so a wrong result points at one rule or at its
    // place in the order. The standalone row, for example, also fits the first-start introduction,
    // yet must give PrvniScena because its rule comes earlier.
    const struct {
        const char* popis;
        P podminky;
        VR_System::Nastaveni nastaveni;
        Volba volba;
    } pripady[] = {
        {"standalone headset", s(telefon, [](P& p) { p.standaloneNeboDaydream = true; }), sVarovanim,
         Volba::PrvniScena},
        {"no gyroscope, warning on", s(telefon, [](P& p) { p.gyroskop = false; }), sVarovanim,
         Volba::VarovaniBezGyra},
        {"no gyroscope, warning already shown",
         s(telefon,
           [](P& p) {
               p.gyroskop = false;
               // Having shown the warning once only removes the warning. The missing gyroscope
               // still keeps the player from the introduction, so the first scene follows.
               p.varovaniUzZobrazeno = true;
           }),
         sVarovanim, Volba::PrvniScena},
        {"no gyroscope on a TV",
         s(telefon,
           [](P& p) {
               p.gyroskop = false;
               p.tv = true;
           }),
         sVarovanim, Volba::PrvniScena},
        {"no gyroscope, warning off", s(telefon, [](P& p) { p.gyroskop = false; }), vychozi,
         Volba::PrvniScena},
        {"no gyroscope in the editor",
         s(telefon,
           [](P& p) {
               p.gyroskop = false;
               // In the editor a missing gyroscope is ignored, so the decision goes on to the
               // first-start rule and gives the introduction.
               p.editor = true;
           }),
         sVarovanim, Volba::UvodniScena},
        {"phone at its first start", telefon, vychozi, Volba::UvodniScena},
        {"introduction scene switched off", telefon, bezUvodu, Volba::PrvniScena},
        {"introduction completed, flat", s(telefon, [](P& p) { p.uvodZobrazen = true; }), vychozi,
         Volba::PrvniScena},
        {"introduction completed, in VR",
         s(telefon,
           [](P& p) {
               p.uvodZobrazen = true;
               p.mamVR = true;
           }),
         vychozi, Volba::OrientacePakScena},
        {"desktop in VR",
         s(telefon,
           [](P& p) {
               // uvodZobrazen is still false here, so a desktop in VR must go past the
               // introduction without having completed it.
               p.desktop = true;
               p.mamVR = true;
           }),
         vychozi, Volba::OrientacePakScena},
        {"Windows Store player", s(telefon, [](P& p) { p.windowsStore = true; }), vychozi, Volba::PrvniScena},
        {"Shield", s(telefon, [](P& p) { p.shield = true; }), vychozi, Volba::PrvniScena},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        EXPECT_EQ(VR_System::RozhodniInitVR(p.podminky, p.nastaveni), p.volba);
    }
}

TEST_F(VRSystemTest, BootDecisionLoadsTheIntroductionAndASecondVisitShowsTheTroubleMessage) {
    // The phone profile matters because a standalone headset would match an earlier rule and never
    // reach the introduction.
    pondhop::test::NovyBehVR("phone");
    Spust(R"({"type": "VR_System"}, {"type": "NactiScenuInit"}, {"type": "DialogManager"})");
    VR_System::vr = VR::GoogleVRTlacitkove;  // chosen in the VR menu after the forced start
    pf::LogCapture log;
    VR_System::instance->NactiInitVR();
    scenario->Step(2);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "InitVR");
    EXPECT_TRUE(log.Contains("Init VR poprve"));
    // This stored flag is what turns the next arrival in InitVR into a second visit.
    EXPECT_EQ(pf::Prefs().GetInt("InitVR_ZobrazenoJednou", 0), 1);
    EXPECT_TRUE(log.Contains("VR System [Loaded device name]: "));

    // InitVR contains only a plain object here, so the message has to come from code still active
    // since the boot scene, not from the loaded scene.
    pf::SceneManager::LoadScene("InitVR");
    scenario->Step(2);
    EXPECT_TRUE(log.Contains("Init VR neni poprve, zobrazuji varovani"))
        << "a second visit shows the trouble message";
}

TEST_F(VRSystemTest, WithoutAGyroscopeTheWarningComesOnceAndTheMenuAfterTwelveSeconds) {
    pondhop::test::NovyBehVR("tv");
    // Installed after NovyBehVR, which sets a device of its own and would overwrite this one.
    // Turning off gyroSupported is what leads to the warning.
    pf::DeviceProfile zarizeni = *pf::DeviceProfile::ByName("phone");
    zarizeni.gyroSupported = false;
    pf::SetDevice(zarizeni);
    Spust(
        R"({"type": "VR_System", "settings": {"nastaveni": {"dialogBezVR": true}}}, {"type": "NactiScenuInit"},
             {"type": "DialogManager"})");
    // Set after Spust, because the start forces OculusGo, and a standalone mode would skip the
    // gyroscope check.
    VR_System::vr = VR::GoogleVRTlacitkove;
    pf::LogCapture log;
    VR_System::instance->NactiInitVR();
    // Checked before any frame has run, so the flag must be stored within NactiInitVR itself and
    // not when the delay ends.
    EXPECT_EQ(pf::Prefs().GetInt("vrNemamGyroHlaska", 0), 1);
    EXPECT_TRUE(log.Contains("DialogManager: " + pondhop::GUILokalizaceManager::LokalizaceVarovaniBezGyra()));
    // The two steps enclose the twelve-second delay: at 11.5 s the boot scene must still be
    // active, and at 12.5 s the menu must have replaced it.
    scenario->StepSeconds(11.5);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Init");
    scenario->StepSeconds(1.0);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(VRSystemTest, ModeObjectsShowOnlyTheFirstEntryOfTheMode) {
    // Writes the scene itself, since Spust can place only the system object and this test also
    // needs two logos and a template.
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([
      {"id": "go", "name": "Logo Go"}, {"id": "jine", "name": "Logo Jine"},
      {"name": "SYSTEM", "components": [{"type": "VR_System", "settings": {"objekty": [
         {"typVR": ["OculusGo"], "zobraz": ["@go"], "instance": ["template:Znak"]},
         {"typVR": ["OculusGo", "Vypnuto"], "zobraz": ["@jine"]}]}}]}])",
                       R"("templates": {"Znak": {"name": "Znak"}})");
    scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Init"));
    EXPECT_NE(pf::Find("Logo Go"), nullptr);
    // Both entries list OculusGo, the mode forced at the start, so the second would show this logo
    // too if matching went on after the first hit. Find returns null for a hidden object.
    EXPECT_EQ(pf::Find("Logo Jine"), nullptr) << "hidden: only the first matching entry is shown";
    EXPECT_NE(pf::Find("Znak(Clone)"), nullptr);
}

}  // namespace

namespace {

TEST_F(VRSystemTest, LockingTheOrientationForbidsAutoRotationAndUnlockingRestoresIt) {
    // Auto-rotating: the permissions found at boot come back, landscape right stays forbidden.
    pf::Screen::autorotateToLandscapeRight = false;
    Spust(R"({"type": "VR_System", "settings": {"autoOrientace": true}})");
    VR_System& s = *VR_System::instance;
    s.OmezOrientaci(true);
    EXPECT_EQ(pf::Screen::Orientation(), pf::ScreenOrientation::LandscapeLeft);
    // The lock must clear all four permissions, not only those for the directions it leaves.
    EXPECT_FALSE(pf::Screen::autorotateToLandscapeLeft || pf::Screen::autorotateToLandscapeRight ||
                 pf::Screen::autorotateToPortrait || pf::Screen::autorotateToPortraitUpsideDown);
    s.OmezOrientaci(false);
    EXPECT_EQ(pf::Screen::Orientation(), pf::ScreenOrientation::AutoRotation);
    EXPECT_TRUE(pf::Screen::autorotateToLandscapeLeft && pf::Screen::autorotateToPortrait &&
                pf::Screen::autorotateToPortraitUpsideDown);
    // Unlocking restores what was recorded and does not simply allow everything, so the direction
    // forbidden before the boot stays forbidden.
    EXPECT_FALSE(pf::Screen::autorotateToLandscapeRight);

    // A fixed orientation: it comes back, the permissions are left alone.
    scenario.reset();
    pondhop::test::NovyBehVR();
    pf::Screen::SetOrientation(pf::ScreenOrientation::Portrait);
    Spust(R"({"type": "VR_System"})");
    VR_System::instance->OmezOrientaci(true);
    // Checked while still locked. In the auto-rotating case above, this permission was cleared at
    // the same point.
    EXPECT_TRUE(pf::Screen::autorotateToPortrait);
    VR_System::instance->OmezOrientaci(false);
    EXPECT_EQ(pf::Screen::Orientation(), pf::ScreenOrientation::Portrait);
}

}  // namespace
