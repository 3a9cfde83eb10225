#pragma once
// Headset display rate setting of the VR settings panel: run the display at
// its highest refresh rate (on headsets that offer several) or at the rate
// found at start, and show the current rate. Applied again at every start.
//
// Plain preference keys: "VROculusNejvyssiFrekvence" (1 = the highest rate)
// and "VROculusNejvyssiFrekvence_defaultNastavena" (1 = the default choice
// was stored once).

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class VR_OculusNastaveni : public pf::Component, public pf::Singleton<VR_OculusNastaveni> {
public:
    struct FrekvenceNastaveni {
        bool defaultneNejvyssi = true;  // the highest rate is the default choice
        std::string postfix = "Hz";
        pf::Ref<pf::Toggle> toggle;
        pf::Ref<pf::Text> hodnota;  // shows the current rate
        static void Reflect(pf::Fields<FrekvenceNastaveni>& f);
    };

    FrekvenceNastaveni frekvence;
    std::string keyNejvyssiFrekvence = "VROculusNejvyssiFrekvence";
    bool toggleMuzuNastavit = true;  // false while the code sets the toggle
    // The display rate found at the first initialisation of the run (Hz; 0 = none yet).
    static inline float defaultniFrekvence = 0.f;

    // Bound to the toggle: flips the stored choice and applies it.
    void ProvedNejvyssiFrekvenciToggle();
    // Applies the stored choice to the display and shows the rate.
    void NastavFrekvenci();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    static void Reflect(pf::Fields<VR_OculusNastaveni>& f);
    static void Bind(pf::Methods<VR_OculusNastaveni>& m);

private:
    bool NejvyssiZvolena() const;
    pf::Routine Init();
};

}  // namespace pondhop
