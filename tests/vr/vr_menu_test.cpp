// The VR menu: the phone test, taking a mode (store, warning, reload, the VR
// introduction), the one-button switch, the VR button, icon and markers, AR.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "levels/nacti_scenu_init.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_widgets.h"
#include "support/scenario.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_menu.h"
#include "vr/vr_system.h"
#include "vr_test_support.h"

namespace pondhop::test {
namespace {

using VR = VR_System::VR;
using L = GUILokalizaceManager;

// The menu scene: dialogs (unless `bezDialogu`), a panel manager, the VR menu
// with its button, icon, markers and kinds panel, and buttons for the clicks.
std::string Menu(const std::string& nastaveni, bool bezDialogu = false) {
    // nastaveni is pasted in front of further VR_Menu settings, so it has to be empty or end with
    // a comma. Without dialogs the array opens with the bare bracket and VR Menu becomes its first
    // object.
    return std::string(bezDialogu ? "["
                                  : R"([{"name": "Dialogy", "components": [{"type": "DialogManager"}]},)") +
           R"({"id": "vrmenu", "name": "VR Menu", "components": [
                 {"type": "PanelManager", "settings": {"panely": [{"panel": "@hlavni"}, {"panel": "@typy"}]}},
                 {"type": "VR_Menu", "settings": {)" +
           nastaveni + R"("typyVRPanel": "@typy",
                     "VRMenuTlacitko": "@tlacitko", "VRIkonka": "@ikonka#Image", "loadingPanel": "@loading",
                     "VRAktivni": "@vrZap", "VRNeaktivni": "@vrVyp", "ARAktivni": "@arZap"}}]},
               {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
                 {"id": "hlavni", "name": "Hlavni Panel", "children": [
                   {"id": "tlacitko", "name": "VR Tlacitko", "components": [{"type": "Image"}, {"type": "Button",
                      "settings": {"onClick": [{"target": "@vrmenu#VR_Menu", "method": "ProvedZobrazPanelVRsVypinacem"}]}}]},
                   {"id": "ikonka", "name": "Ikonka", "components": [{"type": "Image", "settings": {"color": "#00FF00"}}]}]},
                 {"id": "typy", "name": "Typy Panel", "active": false, "children": [
                   {"name": "Cardboard", "components": [{"type": "Image"}, {"type": "Button",
                      "settings": {"onClick": [{"target": "@vrmenu#VR_Menu", "method": "ProvedGoogleVRTlacitkove"}]}}]}]},
                 {"id": "loading", "name": "Loading", "active": false},
                 {"id": "vrZap", "name": "VR Zapnuto"},
                 {"id": "vrVyp", "name": "VR Vypnuto"},
                 {"id": "arZap", "name": "AR Zapnuto"}]}])";
}

class VRMenuTest : public ::testing::Test {
protected:
    void SetUp() override { NovyBehVR("phone"); }
    void TearDown() override {
        // The scenario goes before the modes are reset. Both modes are statics and would otherwise
        // carry over into the next test.
        scenario.reset();
        VR_System::vr = VR::Vypnuto;
        VR_System::ar = VR_System::AR::Vypnuto;
    }

    // Boots `menu` as the scene "Menu" (the build list also holds "Init",
    // "InitVR" and "Jina") with `udalosti` as the input timeline.
    // `scena` "InitVR" boots the VR introduction holding `menu` instead.
    void Spust(const std::string& menu, const std::string& udalosti = "[]",
               const std::string& scena = "Menu") {
        scenario.reset();
        content.WriteProject({"Init", "InitVR", "Menu", "Jina"});
        content.WriteScene("Init", "[]");
        content.WriteScene("InitVR", menu);
        // With scena "InitVR" the given menu goes into the introduction and Menu holds a plain
        // one, so there is a scene to continue to.
        content.WriteScene("Menu", scena == "Menu" ? menu : Menu(""));
        content.WriteScene("Jina", R"([{"name": "Jina"}])");
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": )" + udalosti + "}"), "vstup.json");
        ASSERT_TRUE(load.timeline) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot(scena));
        scenario->Runtime().GetInput().AddSource(*timeline);
        // Two frames let the components start and the frame-0 events arrive; a test's own steps
        // begin with frame 3.
        scenario->Step(2);
    }
    // Looked up anew on each call, because a reload replaces the menu and a reference kept from
    // before would belong to the old scene.
    VR_Menu& M() { return *VR_Menu::instance; }
    static pf::GameObject& Dite(const char* rodic, const char* jmeno) {
        // Goes through the parent's transform so that children switched off in the scene can be
        // read too.
        return pf::Find(rodic)->GetTransform().Find(jmeno)->GetGameObject();
    }
    static std::string Drzeni(const char* orientace) {
        return std::string(R"([{"frame": 0, "deviceOrientation": ")") + orientace + "\"}]";
    }

    TempContent content;
    std::optional<pf::InputTimeline> timeline;
    std::unique_ptr<Scenario> scenario;
};

// Each case with a dialog lacks one thing, and the dialog names it. The number in the text is the
// turn still needed: 90 from either portrait hold, 180 from the opposite landscape. Lying flat is
// refused without a dialog.
TEST_F(VRMenuTest, ThePhoneTestExplainsTheFirstMissingThing) {
    const struct {
        const char* popis;
        // A device name, except "bez gyra", which is the phone profile with its gyroscope switched
        // off below.
        const char* zarizeni;
        const char* drzeni;
        VR_Menu::VROrientace chtena;
        bool ovladacNutny;
        bool vysledek;
        std::string dialog;  // "" = none
    } pripady[] = {
        {"no gamepad listed", "phone", "landscapeLeft", VR_Menu::VROrientace::LandscapeLeft, true, false,
         L::LokalizacePotrebujesGamepad()},
        {"no gyroscope", "bez gyra", "landscapeLeft", VR_Menu::VROrientace::LandscapeLeft, false, false,
         L::LokalizacePotrebujesGyroscope()},
        {"portrait", "phone", "portrait", VR_Menu::VROrientace::LandscapeLeft, false, false,
         L::LokalizaceLandscapeLeft("90")},
        {"upside down, right wanted", "phone", "portraitUpsideDown", VR_Menu::VROrientace::LandscapeRight,
         false, false, L::LokalizaceLandscapeRight("90")},
        {"landscape right, left wanted", "phone", "landscapeRight", VR_Menu::VROrientace::LandscapeLeft,
         false, false, L::LokalizaceLandscapeLeft("180")},
        {"landscape left, right wanted", "phone", "landscapeLeft", VR_Menu::VROrientace::LandscapeRight,
         false, false, L::LokalizaceLandscapeRight("180")},
        {"landscape left taken", "phone", "landscapeLeft", VR_Menu::VROrientace::LandscapeLeft, false, true,
         ""},
        {"landscape right taken", "phone", "landscapeRight", VR_Menu::VROrientace::LandscapeRight, false,
         true, ""},
        {"flat", "phone", "faceUp", VR_Menu::VROrientace::LandscapeLeft, false, false, ""},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        NovyBehVR("phone");
        if (std::string(p.zarizeni) == "bez gyra") {
            pf::DeviceProfile bezGyra = pf::Device();
            bezGyra.gyroSupported = false;
            pf::SetDevice(bezGyra);
        }
        Spust(Menu(p.ovladacNutny ? R"("vyzadujeOvladac": true, )" : ""), Drzeni(p.drzeni));
        // Capturing starts after the boot, so the log holds just what TestVR writes and can be
        // compared as a whole: one dialog line and nothing else.
        pf::LogCapture log;
        EXPECT_EQ(M().TestVR(p.chtena), p.vysledek);
        if (p.dialog.empty()) {
            EXPECT_EQ(log.Count("DialogManager: "), 0);
        } else {
            EXPECT_EQ(log.Lines(), std::vector<std::string>{"DialogManager: " + p.dialog});
        }
    }
}

// Both holds bring up a dialog in the test above. With no DialogManager in the scene the answer is
// still false, and no line is logged, not even an error.
TEST_F(VRMenuTest, WithoutTheDialogServiceTheTestFailsSilently) {
    for (const char* drzeni : {"portrait", "landscapeRight"}) {
        SCOPED_TRACE(drzeni);
        Spust(Menu("", true), Drzeni(drzeni));
        pf::LogCapture log;
        EXPECT_FALSE(M().TestVR(VR_Menu::VROrientace::LandscapeLeft));
        EXPECT_TRUE(log.Lines().empty());
    }
}

// Going back to a flat screen must not depend on the phone test, so holds that it refuses are
// tried as well. The mode is set before the boot, so the switch finds VR on and turns it off.
TEST_F(VRMenuTest, TheOneButtonSwitchTurnsVrOffInAnyOrientation) {
    for (const char* drzeni : {"portrait", "landscapeLeft", "faceDown"}) {
        SCOPED_TRACE(drzeni);
        NovyBehVR("phone");
        VR_System::vr = VR::GoogleVRTlacitkove;
        Spust(Menu(""), Drzeni(drzeni));
        M().ProvedNastavDefaultniVRsVypinacem();
        EXPECT_EQ(VR_System::vr, VR::Vypnuto);
        // -1 is the fallback for a missing key, so a 0 shows that off was really stored.
        EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 0);
        EXPECT_TRUE(pf::Find("/Canvas/Loading"));
        // Kept to compare addresses after the reload; it must not be dereferenced once the old
        // scene is gone.
        const VR_Menu* puvodni = &M();
        scenario->Step(2);
        EXPECT_NE(VR_Menu::instance.Get(), puvodni) << "the scene was reloaded";
        EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu");
    }
}

// Portrait is refused: the mode stays off and no key is written, not even a 0. Landscape left is
// accepted and stores 6. MergeCube is then taken lying flat, a hold the phone test refuses.
TEST_F(VRMenuTest, TheDefaultModeIsTakenOnlyWhenThePhoneCanDoIt) {
    Spust(Menu(R"("defaultniVR": "OrvinVRTlacitkove", )"), Drzeni("portrait"));
    M().ProvedNastavDefaultniVRsVypinacem();
    EXPECT_EQ(VR_System::vr, VR::Vypnuto);
    EXPECT_FALSE(pf::Prefs().HasKey("VRSystem"));

    Spust(Menu(R"("defaultniVR": "OrvinVRTlacitkove", )"), Drzeni("landscapeLeft"));
    M().ProvedNastavDefaultniVRsVypinacem();
    EXPECT_EQ(VR_System::vr, VR::OrvinVRTlacitkove);
    EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 6);

    // The step before left VR on, and the switch would turn that off instead of taking the
    // default.
    VR_System::vr = VR::Vypnuto;
    Spust(Menu(R"("defaultniVR": "MergeCube", )"), Drzeni("faceUp"));
    M().ProvedNastavDefaultniVRsVypinacem();
    EXPECT_EQ(VR_System::vr, VR::MergeCube) << "Merge Cube is taken without the phone test";
}

TEST_F(VRMenuTest, CurrentSceneIsResolvedAndAChosenSceneIsLoadedAfterTheWarning) {
    Spust(
        Menu(
            R"("varovani": {"GoogleVR": {"aktivniAndroid": true, "android": "PUT THE PHONE IN THE VIEWER"}}, )"),
        Drzeni("landscapeLeft"));
    // Menu() passes no scene name, so the menu has filled in its own scene by the time Spust
    // returns.
    EXPECT_EQ(M().jmenoSceny, "Menu");
    M().jmenoSceny = "Jina";
    pf::LogCapture log;
    M().ProvedGoogleVRTlacitkove();
    scenario->Step(2);
    EXPECT_TRUE(log.Contains("DialogManager: PUT THE PHONE IN THE VIEWER"));
    // The warning holds the load back for about 10 s: after two frames and 9.5 s the old scene is
    // still active, and one second later Jina is.
    scenario->StepSeconds(9.5);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu") << "still showing the warning";
    scenario->StepSeconds(1.0);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Jina");
    EXPECT_EQ(VR_System::vr, VR::GoogleVRTlacitkove);
}

// Neither warning fits: the Google one is switched on for iOS while this phone takes the Android
// texts, and the cube one belongs to another mode. The mode is still taken, so having no warning
// to show does not block the choice.
TEST_F(VRMenuTest, AWarningForAnotherPlatformOrModeIsNotShown) {
    Spust(Menu(R"("varovani": {"GoogleVR": {"aktivniIOS": true, "iOS": "IOS ONLY"},
                               "MergeCube": {"aktivniAndroid": true, "android": "CUBE"}}, )"),
          Drzeni("landscapeLeft"));
    pf::LogCapture log;
    M().ProvedGoogleVRBezTlacitek();
    scenario->Step(3);
    EXPECT_EQ(log.Count("DialogManager: "), 0);
    EXPECT_EQ(VR_System::vr, VR::GoogleVRBezTlacitek);
}

TEST_F(VRMenuTest, WithoutReloadTheIconIsTintedAndTheWarningShown) {
    Spust(Menu(
        R"("nactiScenu": false, "varovani": {"MergeCube": {"aktivniAndroid": true, "android": "CUBE"}}, )"));
    // The reference stays valid through the mode changes because nactiScenu false keeps the scene
    // loaded.
    const pf::Image& ikonka = *Dite("/Canvas/Hlavni Panel", "Ikonka").GetComponent<pf::Image>();
    EXPECT_EQ(ikonka.color, *pf::Color::Parse("#00FF00"));
    pf::LogCapture log;
    M().ProvedMergeCube();
    // Checked with no step in between, so tint and dialog must both come from the call itself.
    EXPECT_EQ(ikonka.color, pf::Color::Red);
    EXPECT_TRUE(log.Contains("DialogManager: CUBE"));
    M().ProvedVypnutiVR();
    EXPECT_EQ(ikonka.color, *pf::Color::Parse("#00FF00"));
}

TEST_F(VRMenuTest, AModeChosenInTheVrIntroductionContinuesToTheFirstScene) {
    // substr(1) drops the opening bracket of Menu's array, so its objects continue the array begun
    // here by SYSTEM.
    const std::string uvod =
        R"([{"name": "SYSTEM", "components": [{"type": "VR_System"}, {"type": "NactiScenuInit"}]},)" +
        Menu("").substr(1);
    Spust(uvod, Drzeni("landscapeLeft"), "InitVR");
    M().ProvedGoogleVRTlacitkove();
    scenario->Step(5);
    EXPECT_EQ(pf::SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 1);
}

// Device and mode decide together: the phone offers the button with VR off and in
// OrvinVRBezTlacitek but not in GoogleVRTlacitkove, while the desktop, tv and headset cases do not
// offer it.
TEST_F(VRMenuTest, TheVrButtonIsOfferedOnlyWhereAViewerCanBeUsed) {
    const struct {
        const char* zarizeni;
        VR vr;
        bool tlacitko;
    } pripady[] = {
        {"phone", VR::Vypnuto, true},
        {"phone", VR::OrvinVRBezTlacitek, true},
        {"phone", VR::GoogleVRTlacitkove, false},
        {"desktop", VR::Vypnuto, false},
        {"tv", VR::Vypnuto, false},
        {"headset", VR::OculusGo, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.zarizeni) + " " + std::to_string(static_cast<int>(p.vr)));
        NovyBehVR(p.zarizeni);
        VR_System::vr = p.vr;
        Spust(Menu(""));
        EXPECT_EQ(Dite("/Canvas/Hlavni Panel", "VR Tlacitko").ActiveSelf(), p.tlacitko);
        // Compared as std::string, since == on two char pointers would compare addresses. The
        // markers are not checked in the headset case.
        if (p.zarizeni != std::string("headset")) {
            const bool mamVR = p.vr != VR::Vypnuto;
            EXPECT_EQ(Dite("/Canvas", "VR Zapnuto").ActiveSelf(), mamVR);
            EXPECT_EQ(Dite("/Canvas", "VR Vypnuto").ActiveSelf(), !mamVR);
        }
    }
}

TEST_F(VRMenuTest, VrWithoutTheRequiredGamepadIsSwitchedOff) {
    VR_System::vr = VR::GoogleVRTlacitkove;
    // Capturing starts before the boot, because the menu switches VR off while it starts, before
    // Spust returns.
    pf::LogCapture log;
    Spust(Menu(R"("vyzadujeOvladac": true, )"));
    EXPECT_TRUE(log.Contains("Nemam ovladac, vypinam VR"));
    EXPECT_EQ(VR_System::vr, VR::Vypnuto);
    EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 0);

    // A listed gamepad keeps it.
    VR_System::vr = VR::GoogleVRTlacitkove;
    // Drops the line logged by the first half, which would otherwise make the check for its
    // absence fail.
    log.Clear();
    Spust(Menu(R"("vyzadujeOvladac": true, )"), R"([{"frame": 0, "joysticks": ["Pad"]}])");
    EXPECT_FALSE(log.Contains("Nemam ovladac"));
    EXPECT_EQ(VR_System::vr, VR::GoogleVRTlacitkove);
}

// ARSystem stores 1 for on and 0 for off. The marker is read after two more frames because the
// reloaded menu sets it, and the second ProvedARPrepnuti reaches that new menu through M().
TEST_F(VRMenuTest, ArIsSwitchedOnAndOffWithAReload) {
    Spust(Menu(""));
    EXPECT_FALSE(Dite("/Canvas", "AR Zapnuto").ActiveSelf());
    pf::LogCapture log;
    M().ProvedARPrepnuti();
    EXPECT_TRUE(VR_System::MamAR());
    EXPECT_EQ(pf::Prefs().GetInt("ARSystem", -1), 1);
    EXPECT_TRUE(log.Contains("VR Menu: Zapinam AR"));
    scenario->Step(2);
    EXPECT_TRUE(Dite("/Canvas", "AR Zapnuto").ActiveSelf()) << "the reloaded menu shows the marker";
    M().ProvedARPrepnuti();
    EXPECT_FALSE(VR_System::MamAR());
    EXPECT_EQ(pf::Prefs().GetInt("ARSystem", -1), 0);
    EXPECT_TRUE(log.Contains("VR Menu: Vypinam AR"));
}

// Spust has run frames 1 and 2, so the checks fall at frames 10, 13 and 22. The click at 5 leaves
// VR, the same button clicked at 12 opens the kinds panel because VR is off by then, and Cardboard
// clicked at 16 takes the viewer mode. The gap after the first click leaves time for the reload.
TEST_F(VRMenuTest, ScriptedClicksLeaveVrAndChooseAViewerMode) {
    VR_System::vr = VR::OrvinVRTlacitkove;
    Spust(Menu(""), R"([{"frame": 5, "click": "/Canvas/Hlavni Panel/VR Tlacitko"},
                       {"frame": 12, "click": "/Canvas/Hlavni Panel/VR Tlacitko"},
                       {"frame": 16, "click": "/Canvas/Typy Panel/Cardboard"}])");
    scenario->Step(8);
    EXPECT_EQ(VR_System::vr, VR::Vypnuto);
    scenario->Step(3);
    EXPECT_TRUE(pf::Find("/Canvas/Typy Panel")) << "VR off: the button offers the kinds";
    scenario->Step(9);
    EXPECT_EQ(VR_System::vr, VR::GoogleVRTlacitkove);
    EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 1);
}

// The two clicks choose a viewer mode and the scene reloads with a rig. The mode and its stored 1
// must survive that reload, with the cardboard device loaded and present and no missing-device
// message in the log.
TEST_F(VRMenuTest, AChosenViewerModePassesTheSupportCheckAfterTheReload) {
    // The menu in its VR-capable form: the scene's VR set-up with a rig for every mode.
    const std::string sVR = R"([{"name": "Nastaveni", "components": [{"type": "VR_Nastaveni", "settings": {
                                   "canvas": "@canvas#Canvas", "kamera": "@flat",
                                   "VRKomponenty": [{"popis": "vse", "typVR": [], "kameraSystem": "template:Rig"}]}}]},
                               {"id": "flat", "name": "Flat Kamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},)" +
                            Menu("").substr(1);
    std::string menu = sVR;
    const std::string canvas = R"({"name": "Canvas", "components")";  // gets an id for the VR set-up
    // Adds the id that @canvas#Canvas in the VR set-up refers to. The pattern must be found, or
    // replace throws; the set-up text in front holds no such object, so the first match is the
    // menu's own Canvas.
    menu.replace(menu.find(canvas), canvas.size(), R"({"id": "canvas", "name": "Canvas", "components")");
    content.WriteProject({"Init", "InitVR", "Menu", "Jina"});
    content.WriteScene("Init", "[]");
    // Written here and not by Spust, because this scene needs the third argument with the Rig
    // template that kameraSystem names.
    content.WriteScene("Menu", menu, R"("templates": {"Rig": {"name": "Rig",
        "components": [{"type": "VR_Kamera", "settings": {"kamera": "@hlava#Camera"}}],
        "children": [{"id": "hlava", "name": "Hlava", "components": [{"type": "Camera"}]}]}})");
    auto load = pf::InputTimeline::FromJson(
        pf::Json::parse(
            R"({"format": "pondhop-input/1", "events": [{"frame": 10, "click": "/Canvas/Hlavni Panel/VR Tlacitko"},
                                                                     {"frame": 14, "click": "/Canvas/Typy Panel/Cardboard"}]})"),
        "vstup.json");
    timeline.emplace(std::move(*load.timeline));
    scenario = std::make_unique<Scenario>(content.Dir());
    ASSERT_TRUE(scenario->Boot("Menu"));
    scenario->Runtime().GetInput().AddSource(*timeline);
    pf::LogCapture log;
    // Six seconds cover both clicks, at frames 10 and 14, and leave time after them for the reload
    // and the device.
    scenario->StepSeconds(6.0);
    EXPECT_EQ(VR_System::vr, VR::GoogleVRTlacitkove);
    EXPECT_EQ(pf::Prefs().GetInt("VRSystem", -1), 1);
    EXPECT_EQ(pf::XR::LoadedDeviceName(), "cardboard");
    EXPECT_TRUE(pf::XR::DevicePresent());
    EXPECT_FALSE(log.Contains("nema zarizeni"));
}

}  // namespace
}  // namespace pondhop::test
