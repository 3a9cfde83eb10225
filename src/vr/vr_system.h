#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The registry of the display mode. The mode is class-wide: it survives scene
// loads and resets only when the program restarts. `Init` (once at boot)
// stores this build's headset mode and reads the stored modes back.

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"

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

    static inline VR vr = VR::Vypnuto;  // the current VR mode
    static inline AR ar = AR::Vypnuto;  // the current AR state

    static bool MamVR() { return vr != VR::Vypnuto; }
    static bool MamOculusRift() { return vr == VR::OculusRift; }
    static bool MamOculusGo() { return vr == VR::OculusGo; }
    static bool MamPicoVR() { return vr == VR::PicoVR; }

    // Stores the headset build's mode (Oculus Go) under "VRSystem" and reads
    // "VRSystem" and "ARSystem" (plain store) into `vr` and `ar`.
    void Init();

    // Registers as `instance` and, standing in for the boot system object, runs `Init`.
    void OnCreate() override;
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
constexpr std::span<const pf::EnumEntry<VR_System::VR>> EnumNames(VR_System::VR) { return kVRNames; }

}  // namespace pondhop
