#pragma once
// Platform flags of the device the game runs on (one for the whole run, on
// the boot scene's system object): TV, Shield, desktop, web portal and,
// through the VR registry, the VR kind. The flags come from the device
// profile, which is fixed for a run, so they never change during one.
// Reports the platform once to analytics when the first real scene is active.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "vr/vr_system.h"

namespace pondhop {

class PlatformyManager : public pf::Component, public pf::Singleton<PlatformyManager> {
public:
    enum class WebPlatforma : int32_t { Vypnuto = 0, IDNet = 1, Kongregate = 2, SuperHry = 3, GameArter = 4 };

    // The web portal a web build is published on (from the scene).
    WebPlatforma webPlatforma = WebPlatforma::Vypnuto;

    // A TV: tvOS, or an Android television.
    static bool MamTV();
    // The device model contains "SHIELD".
    static bool MamShield();
    static bool MamVR() { return VR_System::MamVR(); }
    static bool MamStandaloneVR() { return VR_System::MamStandaloneVR(); }
    // A desktop or web target; false on handheld, TV and headset targets.
    static bool MamDesktop();
    // The game runs in that web portal: a web target whose instance names it.
    // False on other targets and without an instance.
    static bool TestPlatformy(WebPlatforma web);

    // The analytics label of a platform, first match of: no VR on a TV "TV",
    // on the web "WebGL", else "Normal"; then by VR mode ("VR Oculus Gear"
    // for an Oculus Go with the Gear VR extension, "VR Jina" for modes
    // without their own label).
    static std::string_view OznaceniPlatformy(VR_System::VR vr, bool gearVR, bool tv, bool web);

    // Keeps the object across scene loads and logs the TV mode and the device.
    void Init();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<PlatformyManager>& f);

private:
    // Waits until the boot loader's scene is active, then sends "Platforma".
    pf::Routine StatistikaPlatformy();
};

inline constexpr pf::EnumEntry<PlatformyManager::WebPlatforma> kWebPlatformaNames[] = {
    {"Vypnuto", PlatformyManager::WebPlatforma::Vypnuto},
    {"IDNet", PlatformyManager::WebPlatforma::IDNet},
    {"Kongregate", PlatformyManager::WebPlatforma::Kongregate},
    {"SuperHry", PlatformyManager::WebPlatforma::SuperHry},
    {"GameArter", PlatformyManager::WebPlatforma::GameArter}};
constexpr std::span<const pf::EnumEntry<PlatformyManager::WebPlatforma>> EnumNames(
    PlatformyManager::WebPlatforma) {
    return kWebPlatformaNames;
}

}  // namespace pondhop
