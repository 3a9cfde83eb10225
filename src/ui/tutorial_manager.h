#pragma once
// A help panel shown once per install, in the variant that fits the device
// and the controls in use. Variants are tried in this order, the first set
// one whose condition holds winning: mergeCube, VRGamepad (VR with a gamepad
// in use), VRDaydream, VROculusGO, VROculusRift, VRPico, VR (any VR mode),
// appleTV (tvOS); then under button control ovladac (a controller attached)
// else desktop; under touch control mobil; and finally ostatni.
//
// A shown variant is remembered under the plain preference key
// <this object's name> + "_" + <variant object's name> + "_tutorial" (int 1).
// Leaving the tutorial (by time, by the player through TutorialVypnuti, or
// because it was seen before) switches to `panelPoTutorialu`.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "ui/panel_manager.h"

namespace pondhop {

class TutorialManager : public pf::Component {
public:
    struct VypnutiNastaveni {
        bool aktivni = false;
        float cas = 10.f;  // s of real time until the tutorial is left by itself
        static void Reflect(pf::Fields<VypnutiNastaveni>& f);
    };
    // Editor aids; cleared when first enabled and never read at run time.
    struct DebugTutorial {
        bool autoSpust = false;
        bool zobraz = false;
        pf::Ref<pf::GameObject> tutorialPanel;
        static void Reflect(pf::Fields<DebugTutorial>& f);
    };

    std::string popis;
    bool autoSpust = false;  // start (forced) when first enabled
    VypnutiNastaveni autoVypnuti;
    pf::Ref<pf::GameObject> mergeCube;
    pf::Ref<pf::GameObject> VRGamepad;
    pf::Ref<pf::GameObject> VRDaydream;
    pf::Ref<pf::GameObject> VROculusGO;
    pf::Ref<pf::GameObject> VROculusRift;
    pf::Ref<pf::GameObject> VRPico;
    pf::Ref<pf::GameObject> VR;
    pf::Ref<pf::GameObject> appleTV;
    pf::Ref<pf::GameObject> ovladac;
    pf::Ref<pf::GameObject> desktop;
    pf::Ref<pf::GameObject> mobil;
    pf::Ref<pf::GameObject> ostatni;
    pf::Ref<pf::GameObject> panelTutorial;     // panel shown with the tutorial, may be empty
    pf::Ref<pf::GameObject> panelPoTutorialu;  // panel shown when the tutorial is left, may be empty
    pf::Ref<PanelManager> panelManager;        // the scene's panel manager
    DebugTutorial debug;

    // Shows the fitting variant unless it was seen before and `vynutZobrazeni`
    // is false (then the tutorial is left at once and the after-panel follows
    // after `casZobrazeni` seconds of real time). Returns whether it was shown.
    bool SpustTutorial(float casZobrazeni, bool vynutZobrazeni);
    bool SpustTutorial() { return SpustTutorial(0.f, false); }
    bool SpustTutorialVynut() { return SpustTutorial(0.f, true); }
    // Shows one variant (see SpustTutorial).
    bool NastavTutorial(pf::GameObject* tutorial, bool vynutZobrazeni);
    void OpustTutorial();
    bool TutorialOpusten() const { return tutorialOpusten; }
    // The variant SpustTutorial would choose now, or nullptr.
    pf::GameObject* VyberVariantu() const;
    std::string Klic(const pf::GameObject& varianta) const {
        return Name() + "_" + varianta.Name() + "_tutorial";
    }

    void OnStart() override;
    static void Reflect(pf::Fields<TutorialManager>& f);
    static void Bind(pf::Methods<TutorialManager>& m);

private:
    pf::Routine AutomatickeOpusteni();
    void SpustBound() { SpustTutorial(); }
    void SpustVynutBound() { SpustTutorialVynut(); }

    float casZobrazeni = 0.f;  // delay of the panel switches of the current request
    bool tutorialOpusten = false;
    pf::RoutineHandle automatickeOpusteni;
};

}  // namespace pondhop
