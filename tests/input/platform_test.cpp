// Platform flags from the device profile, the platform label and its
// analytics event.

#include <string>

#include "input/input_test_base.h"
#include "input/platformy_manager.h"
#include "levels/nacti_scenu_init.h"
#include "platform/core/log.h"

namespace pondhop::test {
namespace {

using VR = VR_System::VR;
using Web = PlatformyManager::WebPlatforma;

// Checks how a device profile and a VR mode turn into platform flags, a text label and an
// analytics event. The label is computed from four plain arguments and needs no scene, while the
// other tests boot a SYSTEM object with PlatformyManager through Spust. The event goes out while
// frames are stepped after the boot, so whatever decides its sending or its label has to be in
// place before those steps.
TEST(PlatformLabel, EachVrModeAndFlatPlatformHasItsLabel) {
    // The rows also fix the precedence. A TV wins over the web when both are set, and a VR mode
    // wins over the TV flag, as the Daydream row shows. The last two modes share one common label.
    const struct {
        VR vr;
        bool gearVR;
        bool tv;
        bool web;
        const char* oznaceni;
    } pripady[] = {
        {VR::Vypnuto, false, true, true, "TV"},
        {VR::Vypnuto, false, false, true, "WebGL"},
        {VR::Vypnuto, false, false, false, "Normal"},
        {VR::DaydreamVR, false, true, false, "VR Daydream"},
        {VR::OculusGo, false, false, false, "VR Oculus Go"},
        {VR::OculusGo, true, false, false, "VR Oculus Gear"},
        {VR::OculusRift, false, false, false, "VR Oculus Rift"},
        {VR::PicoVR, false, false, false, "VR Pico"},
        {VR::GoogleVRTlacitkove, false, false, false, "VR Google | Tlacitkove"},
        {VR::GoogleVRBezTlacitek, false, false, false, "VR Google | Beztlacitkove"},
        {VR::OrvinVRTlacitkove, false, false, false, "VR Orvin | Tlacitkove"},
        {VR::OrvinVRBezTlacitek, false, false, false, "VR Orvin | Beztlacitkove"},
        {VR::OculusQuest, false, false, false, "VR Jina"},
        {VR::MergeCube, false, false, false, "VR Jina"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.oznaceni);
        EXPECT_EQ(PlatformyManager::OznaceniPlatformy(p.vr, p.gearVR, p.tv, p.web), p.oznaceni);
    }
}

class PlatformTest : public InputTest {};

TEST_F(PlatformTest, TheDeviceProfileAnswersThePlatformQuestions) {
    // The two Android TV rows differ only in the model string, so the model decides `shield`. The
    // web row still counts as desktop, and it is the one row where the portal test holds although
    // every scene is set to the same portal.
    const struct {
        const char* popis;
        const char* zarizeni;
        pf::RuntimePlatform platforma;
        const char* model;
        bool tv;
        bool shield;
        bool desktop;
        bool portal;
    } pripady[] = {
        {"phone", "phone", pf::RuntimePlatform::Android, "Handset", false, false, false, false},
        {"headset", "headset", pf::RuntimePlatform::Android, "Pacific", false, false, false, false},
        {"android tv", "tv", pf::RuntimePlatform::Android, "TV Box", true, false, false, false},
        {"shield tv", "tv", pf::RuntimePlatform::Android, "NVIDIA SHIELD Android TV", true, true, false,
         false},
        {"apple tv", "phone", pf::RuntimePlatform::TvOS, "AppleTV", true, false, false, false},
        {"desktop", "desktop", pf::RuntimePlatform::LinuxDesktop, "PC", false, false, true, false},
        {"web", "desktop", pf::RuntimePlatform::WebPlayer, "PC", false, false, true, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // The profile is copied because its platform and model are changed for the case.
        pf::DeviceProfile zarizeni = *pf::DeviceProfile::ByName(p.zarizeni);
        zarizeni.platform = p.platforma;
        zarizeni.model = p.model;
        // The Apple TV case starts from the phone profile, so its device type has to be changed as
        // well.
        if (p.platforma == pf::RuntimePlatform::TvOS) {
            zarizeni.deviceType = pf::DeviceType::Console;
        }
        Spust(
            zarizeni, VR::Vypnuto,
            R"([{"name": "SYSTEM", "components": [{"type": "PlatformyManager", "settings": {"webPlatforma": "Kongregate"}}]}])");
        EXPECT_EQ(PlatformyManager::MamTV(), p.tv);
        EXPECT_EQ(PlatformyManager::MamShield(), p.shield);
        EXPECT_EQ(PlatformyManager::MamDesktop(), p.desktop);
        EXPECT_EQ(PlatformyManager::TestPlatformy(Web::Kongregate), p.portal);
        // Stays false even on the web, because the scene is configured for the other portal.
        EXPECT_FALSE(PlatformyManager::TestPlatformy(Web::IDNet));
        scenario.reset();
    }
}

TEST_F(PlatformTest, InitLogsTheTvModeAndTheDevice) {
    pf::LogCapture log;
    Spust("tv", VR::Vypnuto, R"([{"name": "SYSTEM", "components": [{"type": "PlatformyManager"}]}])");
    // Init is called by hand, so its messages can be checked without stepping further frames.
    Na<PlatformyManager>("/SYSTEM").Init();
    EXPECT_TRUE(log.Contains("TV aktivovan, gamepad je vynuceny"));
    EXPECT_TRUE(log.Contains("\n[Device Model] TV Box\n[Device Name] Living Room\n[Device Type] Console"));
    EXPECT_EQ(pf::Find("/SYSTEM")->SceneName(), "DontDestroyOnLoad");
}

TEST_F(PlatformTest, TheStatisticWaitsForTheBootLoadersSceneAndIsSkippedWithoutAnalytics) {
    Spust("headset", VR::OculusQuest, R"([
        {"name": "SYSTEM", "components": [{"type": "PlatformyManager"}, {"type": "AnalyticsManager"}]}])");
    // The loader names Menu while the running scene is Level. As long as the two differ the event
    // is held back, and once they match it is sent within two frames.
    NactiScenuInit& zavadec = pf::GameObject::Create("Zavadec").AddComponent<NactiScenuInit>();
    zavadec.nacitanaScena = "Menu";
    scenario->Step(3);
    EXPECT_TRUE(pf::Analytics::Events().empty());
    zavadec.nacitanaScena = "Level";
    scenario->Step(2);
    ASSERT_EQ(pf::Analytics::Events().size(), 1u);
    EXPECT_EQ(pf::Analytics::Events()[0].name, "Platforma");
    EXPECT_EQ(pf::Analytics::Events()[0].values.at("Typ"), pf::AnalyticsValue("VR Jina"));
    scenario.reset();

    // The event of the first run is still in the shared list, so it has to go before the second
    // run can prove that nothing is sent without an AnalyticsManager.
    pf::Analytics::ClearEvents();
    Spust("phone", VR::Vypnuto, R"([{"name": "SYSTEM", "components": [{"type": "PlatformyManager"}]}])");
    scenario->Step(3);
    EXPECT_TRUE(pf::Analytics::Events().empty());
}

TEST_F(PlatformTest, AnOculusGoOnAGearVrHeadsetReportsTheGearLabel) {
    Spust("headset", VR::OculusGo, R"([
        {"name": "SYSTEM", "components": [{"type": "VR_System"}, {"type": "PlatformyManager"}, {"type": "AnalyticsManager"}]}])");
    // Spust resets the XR state from the device profile, so the changed headset type must be
    // installed after it. It must also precede the steps, or the event would carry the plain
    // Oculus Go label.
    pf::XrProfile gear = pf::XrProfile::For(pf::Device());
    gear.headsetType = pf::HeadsetType::GearVR;
    pf::detail::ResetXr(gear);
    scenario->Step(2);
    ASSERT_EQ(pf::Analytics::Events().size(), 1u);
    EXPECT_EQ(pf::Analytics::Events()[0].values.at("Typ"), pf::AnalyticsValue("VR Oculus Gear"));
}

}  // namespace
}  // namespace pondhop::test
