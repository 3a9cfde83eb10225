#pragma once
// The registry of the display mode for the whole run: which VR kind is on and
// whether AR is on (class-wide: they survive scene loads and reset only when
// the program restarts), the boot decision, and the mode queries the rest of
// the game asks. Lives on the boot scene's system object.
//
// Plain preference keys: "VRSystem" (mode number), "ARSystem" (1 = AR on),
// "VRKontrolerOvladaniOffset" (tilt trim, degrees), "InitVR_Zobrazeno",
// "InitVR_ZobrazenoJednou", "vrNemamGyroHlaska" (flags 1/0).

#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/render/screen.h"

namespace pondhop {

class VR_System : public pf::Component, public pf::Singleton<VR_System> {
public:
    enum class VR : int32_t {
        Vypnuto = 0,
        GoogleVRTlacitkove = 1,
        GoogleVRBezTlacitek = 4,
        MergeCube = 5,
        OrvinVRTlacitkove = 6,
        OrvinVRBezTlacitek = 7,
        DaydreamVR = 8,
        OculusRift = 20,
        OculusGo = 30,
        OculusQuest = 35,
        PicoVR = 40,
    };
    enum class AR : int32_t { Vypnuto = 0, Zapnuto = 1 };

    struct Nastaveni {
        bool dialogBezVR = false;      // warn devices without a gyroscope at the first start
        bool initVRScena = true;       // the VR introduction scene is used
        std::string scena = "InitVR";  // its name
        static void Reflect(pf::Fields<Nastaveni>& f);
    };
    // Objects shown, and templates created, in the listed modes.
    struct ObjektyNastaveni {
        std::string popis;
        std::vector<VR> typVR;
        std::vector<pf::Ref<pf::GameObject>> zobraz;
        std::vector<pf::TemplateRef> instance;
        static void Reflect(pf::Fields<ObjektyNastaveni>& f);
    };

    // Where the boot decision sends the game first.
    enum class VolbaInitVR {
        PrvniScena,         // the normal first scene at once
        VarovaniBezGyra,    // the no-gyroscope warning, then the first scene after 12 s
        UvodniScena,        // the VR introduction scene (`nastaveni.scena`)
        OrientacePakScena,  // lock landscape-left over 3 s of real time, then the first scene
    };
    // What the boot decision looks at.
    struct PodminkyInitVR {
        bool standaloneNeboDaydream = false;
        bool varovaniUzZobrazeno = false;  // "vrNemamGyroHlaska" is 1
        bool gyroskop = false;
        bool editor = false;
        bool tv = false;
        bool shield = false;
        bool desktop = false;
        bool windowsStore = false;
        bool uvodZobrazen = false;  // "InitVR_Zobrazeno" is 1
        bool mamVR = false;
    };

    static inline VR vr = VR::Vypnuto;  // the current VR mode
    static inline AR ar = AR::Vypnuto;  // the current AR state
    static inline const std::string ulozeneOvladaniKey = "VRKontrolerOvladani";
    static inline const std::string naklonVertikalniOffsetKey = "VRKontrolerOvladaniOffset";
    static inline int naklonVertikalniOffset = 0;  // tilt trim (degrees), read by Init

    Nastaveni nastaveni;
    std::vector<ObjektyNastaveni> objekty;
    // The allowed auto-rotations before VR.
    struct AutoOrientace {
        bool autorotateToLandscapeLeft = true;
        bool autorotateToLandscapeRight = true;
        bool autorotateToPortrait = true;
        bool autorotateToPortraitUpsideDown = true;
    };

    bool autoOrientace = false;  // the screen normally auto-rotates
    pf::ScreenOrientation puvodniOrientace = pf::ScreenOrientation::Portrait;  // before VR
    AutoOrientace puvodniAutoOrientace;

    static bool MamVR() { return vr != VR::Vypnuto; }
    static bool MamVR(VR typVR) { return vr == typVR; }
    static VR VratVR() { return vr; }
    static bool MamAR() { return ar != AR::Vypnuto; }
    static bool MamGoogleVR() { return vr == VR::GoogleVRTlacitkove || vr == VR::GoogleVRBezTlacitek; }
    static bool MamOrvinVR() { return vr == VR::OrvinVRTlacitkove || vr == VR::OrvinVRBezTlacitek; }
    static bool MamMobilniVR() { return MamGoogleVR() || MamOrvinVR(); }
    static bool MamTlacitkoveVR() {
        return MamStandaloneVR() || vr == VR::GoogleVRTlacitkove || vr == VR::OrvinVRTlacitkove;
    }
    static bool MamBeztlacitkoveVR() { return vr == VR::GoogleVRBezTlacitek || vr == VR::OrvinVRBezTlacitek; }
    static bool MamDaydreamVR() { return vr == VR::DaydreamVR; }
    static bool MamOculusRift() { return vr == VR::OculusRift; }
    static bool MamOculusGo() { return vr == VR::OculusGo; }
    static bool MamOculusQuest() { return vr == VR::OculusQuest; }
    static bool MamPicoVR() { return vr == VR::PicoVR; }
    static bool MamOculus() { return MamOculusRift() || MamOculusGo() || MamOculusQuest(); }
    // OculusRift/Go/Quest, DaydreamVR or PicoVR, or the device model "Lenovo VR-1541F" whatever the mode.
    static bool MamStandaloneVR();
    static bool MamMergeCube() { return vr == VR::MergeCube; }
    static bool MamMergeCubePhone() { return false; }
    static bool MamMergeCubeVR() { return false; }

    // Mode OculusGo on a headset whose runtime type name contains "GearVR".
    bool RozsireniGearVR() const;
    // A right-hand or left-hand controller is connected.
    bool MamKontroler() const;
    // The control scheme reports a gamepad in use, or a gamepad is connected (a named joystick slot).
    bool MamGamepad() const;
    // The build supports the "DAYDREAM" XR device only ("DAYDREAM" once, or
    // twice, compared in upper case): leaving VR then quits.
    bool ExkluzivniDaydream() const;

    // Once at boot: reads the tilt trim, remembers the screen orientation,
    // stores this build's mode (OculusGo, 30) under "VRSystem", reads
    // "VRSystem" and "ARSystem" back and shows the mode objects.
    void Init();
    // The boot decision (once, from the boot loader); logs the loaded XR device.
    void NactiInitVR();
    // First matching rule of the boot decision.
    static VolbaInitVR RozhodniInitVR(const PodminkyInitVR& p, const Nastaveni& nastaveni);
    // The conditions as the device, the preferences and the mode give them now.
    static PodminkyInitVR AktualniPodminky();
    // true: lock to landscape-left (with `autoOrientace`, every auto-rotation
    // forbidden first); false: restore the orientation from before VR (with
    // `autoOrientace`, auto-rotation with the remembered permissions).
    void OmezOrientaci(bool stav);
    // Stores "InitVR_Zobrazeno" = 1: the VR introduction is skipped at later starts.
    static void UlozZobrazeniInitVR();

    // Registers as `instance`; without a SystemManager on its object (a
    // stand-in system object) it runs `Init` itself.
    void OnCreate() override;
    static void Reflect(pf::Fields<VR_System>& f);

private:
    void NastavVRLogo();
    void PoNacteniSceny(const std::string& scena);
    pf::Routine VarovaniPakScena();
    pf::Routine OrientacePakScena();
};

inline constexpr pf::EnumEntry<VR_System::VR> kVRNames[] = {
    {"Vypnuto", VR_System::VR::Vypnuto},
    {"GoogleVRTlacitkove", VR_System::VR::GoogleVRTlacitkove},
    {"GoogleVRBezTlacitek", VR_System::VR::GoogleVRBezTlacitek},
    {"MergeCube", VR_System::VR::MergeCube},
    {"OrvinVRTlacitkove", VR_System::VR::OrvinVRTlacitkove},
    {"OrvinVRBezTlacitek", VR_System::VR::OrvinVRBezTlacitek},
    {"DaydreamVR", VR_System::VR::DaydreamVR},
    {"OculusRift", VR_System::VR::OculusRift},
    {"OculusGo", VR_System::VR::OculusGo},
    {"OculusQuest", VR_System::VR::OculusQuest},
    {"PicoVR", VR_System::VR::PicoVR}};
constexpr std::span<const pf::EnumEntry<VR_System::VR>> EnumNames(VR_System::VR) {
    return kVRNames;
}

// The mode stored under a number, or nullopt when no mode has that number.
std::optional<VR_System::VR> VRZCisla(int32_t cislo);

}  // namespace pondhop
