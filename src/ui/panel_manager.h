#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The scene's panels, one shown at a time. A panel is a scene object; its
// object name is the panel's name.

#include <functional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "platform/ui_widgets.h"

namespace pondhop {

class PanelManager : public pf::Component {
public:
    struct Panely {
        std::string popis;                   // designer's label
        pf::Ref<pf::GameObject> panel;       // the panel itself
        pf::Ref<pf::Button> escapeButton;    // its click action runs on the back key
        pf::Callbacks metodaZobrazPanel;     // run each time the panel is shown (set by code)
        static void Reflect(pf::Fields<Panely>& f);
    };

    std::vector<Panely> panely;  // the scene's panels in a fixed order

    // Shows `panel` now (every other listed panel is hidden) and runs its show
    // handlers. A newer request cancels a pending delayed one.
    void ZobrazPanel(pf::GameObject* panel);
    // Shows `panel` after `zaJakDlouhoZobrazit` seconds of real time (at the
    // end of this frame for 0).
    void ZobrazPanel(pf::GameObject* panel, float zaJakDlouhoZobrazit);
    // The current entry; nullptr before the first switch.
    Panely* VratSoucasnyPanel();
    // The first listed panel with that object name, or nullptr (logged).
    pf::GameObject* NajdiPanelPodleJmena(const std::string& jmeno) const;
    // pridejMetodu true appends `metoda` to the show handlers, false replaces them.
    void NastavMetoduPriZobrazeni(const std::function<void()>& metoda, bool pridejMetodu);
    void NastavMetoduPriZobrazeni(const std::string& jmenoPanelu, const std::function<void()>& metoda,
                                  bool pridejMetodu);

    static void Reflect(pf::Fields<PanelManager>& f);

private:
    pf::Routine ZobrazPanelCekej(pf::Ref<pf::GameObject> panel, float zpozdeni);
    void ProvedZobrazeniPanelu(pf::GameObject* panel);

    int soucasnyPanel = -1;  // index into panely, -1 = none yet
    pf::RoutineHandle cekajiciZobrazeni;
};

}  // namespace pondhop
