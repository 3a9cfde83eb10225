#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The VR camera rig: whether it is ready (`Init`), which hand holds the
// controller, the rigs' hand and controller anchors, and this frame's VR press.

#include "platform/handle.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

class VR_Kamera : public pf::Component, public pf::Singleton<VR_Kamera> {
public:
    enum class StranaOvladaceNastaveni : int32_t { Prava = 0, Leva = 1 };

    struct Kotvy {
        pf::Ref<pf::Transform> leftHandAnchor;
        pf::Ref<pf::Transform> rightHandAnchor;
        static void Reflect(pf::Fields<Kotvy>& f);
    };
    struct PicoVR {
        pf::Ref<pf::Transform> pvrController0;
        static void Reflect(pf::Fields<PicoVR>& f);
    };
    struct DebugNastaveni {
        pf::Ref<pf::Transform> otaceni;  // optional: the object the editor pitch turns
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    Kotvy oculusGO;
    Kotvy oculusRift;
    PicoVR picoVR;
    DebugNastaveni debug;
    StranaOvladaceNastaveni stranaOvladace = StranaOvladaceNastaveni::Prava;

    StranaOvladaceNastaveni StranaOvladace() const { return stranaOvladace; }
    bool Init() const { return init; }  // the rig is ready (true once first enabled)
    // The controller's trigger or touchpad button went down this frame.
    bool StisknutiVRTlacitkaDolu() const { return stisknutiVRTlacitka; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<VR_Kamera>& f);

private:
    bool init = false;
    bool stisknutiVRTlacitka = false;
};

inline constexpr pf::EnumEntry<VR_Kamera::StranaOvladaceNastaveni> kStranaOvladaceNames[] = {
    {"Prava", VR_Kamera::StranaOvladaceNastaveni::Prava}, {"Leva", VR_Kamera::StranaOvladaceNastaveni::Leva}};
constexpr std::span<const pf::EnumEntry<VR_Kamera::StranaOvladaceNastaveni>> EnumNames(
    VR_Kamera::StranaOvladaceNastaveni) {
    return kStranaOvladaceNames;
}

}  // namespace pondhop
