#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// A help panel shown once per install. Until the device-specific variants
// come, the generic variant `ostatni` is the one shown; it is remembered as
// seen under the plain preference key
// <this object's name> + "_" + <variant object's name> + "_tutorial" (int 1).

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "ui/panel_manager.h"

namespace pondhop {

class TutorialManager : public pf::Component {
public:
    pf::Ref<pf::GameObject> ostatni;        // the generic variant
    pf::Ref<pf::GameObject> panelTutorial;  // panel shown with the tutorial, may be empty
    pf::Ref<PanelManager> panelManager;     // the scene's panel manager

    // Shows the tutorial unless it was seen before and `vynutZobrazeni` is
    // false; `panelTutorial` follows after `casZobrazeni` seconds of real time.
    // Returns whether it was shown.
    bool SpustTutorial(float casZobrazeni, bool vynutZobrazeni);
    void SpustTutorial() { SpustTutorial(0.f, false); }

    static void Reflect(pf::Fields<TutorialManager>& f);
};

}  // namespace pondhop
