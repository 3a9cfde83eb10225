/*
 * Answers questions about the platform from the device profile and sends one analytics label per
 * start of the component. The flag tests are static and read the profile on every call; only
 * TestPlatformy also needs the instance, for the portal chosen in the scene. OnStart launches a
 * routine that waits for the boot loader, combines the flags with the VR mode into a label and
 * sends it.
 */
#include "input/platformy_manager.h"

#include <string>

#include "levels/nacti_scenu_init.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/scene/scene.h"
#include "services/analytics_manager.h"

namespace pondhop {

namespace {
// Values without a name of their own, Unknown included, leave the switch and get the last return.
std::string_view JmenoTypu(pf::DeviceType typ) {
    switch (typ) {
        case pf::DeviceType::Handheld:
            return "Handheld";
        case pf::DeviceType::Console:
            return "Console";
        case pf::DeviceType::Desktop:
            return "Desktop";
        case pf::DeviceType::Unknown:
            break;
    }
    return "Unknown";
}
}  // namespace

bool PlatformyManager::MamTV() {
    // Android alone proves nothing, as phones run it too, so the television flag is needed there;
    // tvOS is enough by itself.
    const pf::DeviceProfile& zarizeni = pf::Device();
    return zarizeni.platform == pf::RuntimePlatform::TvOS ||
           (zarizeni.platform == pf::RuntimePlatform::Android && zarizeni.isTelevision);
}

bool PlatformyManager::MamShield() {
    return pf::Device().model.find("SHIELD") != std::string::npos;
}

bool PlatformyManager::MamDesktop() {
    const pf::DeviceProfile& zarizeni = pf::Device();
    // The exclusions come before the platform list because a listed platform can still run on an
    // excluded device: a web build on a phone is handheld and gives false.
    if (zarizeni.deviceType == pf::DeviceType::Handheld || zarizeni.isHeadsetTarget || MamTV()) {
        return false;
    }
    switch (zarizeni.platform) {
        case pf::RuntimePlatform::LinuxDesktop:
        case pf::RuntimePlatform::WindowsStore:
        case pf::RuntimePlatform::WebPlayer:
            return true;
        // A platform outside the list gives false even if its device type is Desktop.
        default:
            return false;
    }
}

bool PlatformyManager::TestPlatformy(WebPlatforma web) {
    const PlatformyManager* manager = instance.Get();
    // Requiring MamDesktop makes this false for a web build opened on a handheld device.
    return pf::Device().platform == pf::RuntimePlatform::WebPlayer && MamDesktop() && manager &&
           manager->webPlatforma == web;
}

std::string_view PlatformyManager::OznaceniPlatformy(VR_System::VR vr, bool gearVR, bool tv, bool web) {
    using VR = VR_System::VR;
    // `tv` and `web` matter only without VR, with the TV winning if both are set, and `gearVR`
    // only for OculusGo. The labels are string literals, so the returned view stays valid.
    switch (vr) {
        case VR::Vypnuto:
            return tv ? "TV" : web ? "WebGL" : "Normal";
        case VR::DaydreamVR:
            return "VR Daydream";
        case VR::OculusGo:
            return gearVR ? "VR Oculus Gear" : "VR Oculus Go";
        case VR::OculusRift:
            return "VR Oculus Rift";
        case VR::PicoVR:
            return "VR Pico";
        case VR::GoogleVRTlacitkove:
            return "VR Google | Tlacitkove";
        case VR::GoogleVRBezTlacitek:
            return "VR Google | Beztlacitkove";
        case VR::OrvinVRTlacitkove:
            return "VR Orvin | Tlacitkove";
        case VR::OrvinVRBezTlacitek:
            return "VR Orvin | Beztlacitkove";
        case VR::MergeCube:
        case VR::OculusQuest:
            break;
    }
    return "VR Jina";
}

void PlatformyManager::OnCreate() {
    ClaimInstance(this);
}

void PlatformyManager::OnStart() {
    StartRoutine(StatistikaPlatformy());
}

void PlatformyManager::Init() {
    // Only a root object is marked to survive scene loads; a child depends on its parent for that.
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    if (MamTV()) {
        pf::Log("TV aktivovan, gamepad je vynuceny");
    }
    const pf::DeviceProfile& zarizeni = pf::Device();
    pf::Log("\n[Device Model] " + zarizeni.model + "\n[Device Name] " + zarizeni.deviceName +
            "\n[Device Type] " + std::string(JmenoTypu(zarizeni.deviceType)));
}

pf::Routine PlatformyManager::StatistikaPlatformy() {
    // A scene opened without the boot loader has nothing to wait for.
    co_await pf::WaitUntil{[] {
        // The loader is looked up again at each check, so the wait also ends if it goes away in
        // the meantime.
        const NactiScenuInit* zavadec = NactiScenuInit::instance.Get();
        return !zavadec || zavadec->nacitanaScena == pf::SceneManager::ActiveSceneName();
    }};
    const VR_System* vrSystem = VR_System::instance.Get();
    // The web flag here is the bare platform, without the desktop test, so a web build on a phone
    // is also reported as "WebGL".
    const std::string_view oznaceni =
        OznaceniPlatformy(VR_System::vr, vrSystem && vrSystem->RozsireniGearVR(), MamTV(),
                          pf::Device().platform == pf::RuntimePlatform::WebPlayer);
    // Without an analytics instance at this moment nothing is sent, and the routine ends without
    // another attempt.
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        analytika->Udalost("Platforma", "Typ", std::string(oznaceni));
    }
}

void PlatformyManager::Reflect(pf::Fields<PlatformyManager>& f) {
    f.Add("webPlatforma", &PlatformyManager::webPlatforma);
}

}  // namespace pondhop
