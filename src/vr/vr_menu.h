#pragma once
// The VR menu of the menu scenes and of the VR introduction: buttons switch
// VR on (the default or a chosen phone-viewer mode) or off and AR on or off.
// A viewer mode is taken only when the phone can do it (gamepad when
// required, gyroscope, landscape left); what is missing is explained in a
// dialog. A taken mode is stored ("VRSystem") and a scene is reloaded so
// every object comes up in the new form, after an optional warning text.
// Also keeps the VR button, its icon tint and the markers in step with the
// mode when first enabled. One per scene.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "vr/vr_system.h"

namespace pondhop {

class VR_Menu : public pf::Component, public pf::Singleton<VR_Menu> {
public:
    enum class VROrientace : int32_t { LandscapeLeft = 0, LandscapeRight = 1 };

    // A warning text per phone platform.
    struct OS {
        float casZobrazeni = 10.f;  // s of real time
        bool aktivniAndroid = false;
        std::string android;
        bool aktivniIOS = false;
        std::string iOS;
        static void Reflect(pf::Fields<OS>& f);
    };
    struct Varovani {
        OS GoogleVR;
        OS MergeCube;
        static void Reflect(pf::Fields<Varovani>& f);
    };
    // Custom dialog windows of the orientation messages; empty: the default window.
    struct VlastniDialog {
        pf::TemplateRef potrebujiLandscape;        // turn to landscape (portrait held)
        pf::TemplateRef potrebujiLandscapeOpacny;  // turn the other way round
        static void Reflect(pf::Fields<VlastniDialog>& f);
    };

    static inline const std::string kAktualniScena = "<current>";

    bool nactiScenu = true;                   // after a mode is taken, load `jmenoSceny`
    std::string jmenoSceny = kAktualniScena;  // "<current>": the active scene, resolved when first enabled
    Varovani varovani;
    VlastniDialog vlastniDialog;
    bool vyzadujeOvladac = false;                                   // VR needs a gamepad
    VR_System::VR defaultniVR = VR_System::VR::GoogleVRTlacitkove;  // taken by the one-button switch
    pf::Ref<pf::GameObject> loadingPanel;
    pf::Ref<pf::GameObject> typyVRPanel;
    pf::Ref<pf::GameObject> VRMenuTlacitko;
    pf::Ref<pf::Image> VRIkonka;
    pf::Color barvaAktivniho = pf::Color::Red;
    pf::Color barvaNeaktivniho = pf::Color::White;  // replaced by the icon's own colour when first enabled
    pf::Ref<pf::GameObject> VRAktivni;
    pf::Ref<pf::GameObject> VRNeaktivni;
    pf::Ref<pf::GameObject> ARAktivni;
    VROrientace vrOrientace = VROrientace::LandscapeLeft;

    // Button operations.
    void ProvedZobrazPanelVRsVypinacem();
    void ProvedVypnutiVR();
    void ProvedNastavDefaultniVRsVypinacem();
    void ProvedGoogleVRBezTlacitek();
    void ProvedGoogleVRTlacitkove();
    void ProvedOrvinVRBezTlacitek();
    void ProvedOrvinVRTlacitkove();
    void ProvedDaydreamVR();
    void ProvedMergeCube();
    void ProvedBezTlacitekVR();
    void ProvedCardboardVR();
    void ProvedARPrepnuti();
    void ProvedARZapnuti();
    void ProvedARVypnuti();

    // Takes `typVR`: stores it, then continues from the VR introduction to the
    // first scene (storing "InitVR_Zobrazeno" 1, so later starts skip the
    // introduction), or reloads `jmenoSceny` after the warning, or (without
    // `nactiScenu`) tints the icon and shows the warning.
    void NastavVR(VR_System::VR typVR);
    // Whether the phone can take a viewer mode held in `orientace`; the first
    // failing rule explains itself in a 6 s dialog (none without the dialog service).
    bool TestVR(VROrientace orientace);

    void OnCreate() override { ClaimInstance(this); }
    void OnStart() override;
    static void Reflect(pf::Fields<VR_Menu>& f);
    static void Bind(pf::Methods<VR_Menu>& m);

private:
    void NastavAR(VR_System::AR stav);
    void NastavPoTestu(VR_System::VR typVR);
    void ObarviIkonku() const;
    // The warning of the current mode for `cas` seconds; 0 when there is none.
    float ZobrazVarovani() const;
    pf::Routine NactiPoVarovani();
};

inline constexpr pf::EnumEntry<VR_Menu::VROrientace> kVROrientaceNames[] = {
    {"LandscapeLeft", VR_Menu::VROrientace::LandscapeLeft},
    {"LandscapeRight", VR_Menu::VROrientace::LandscapeRight}};
constexpr std::span<const pf::EnumEntry<VR_Menu::VROrientace>> EnumNames(VR_Menu::VROrientace) {
    return kVROrientaceNames;
}

}  // namespace pondhop
