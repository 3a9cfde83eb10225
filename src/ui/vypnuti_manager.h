#pragma once
// Leaving the game from the menu: the back key ("Cancel"; in VR the hand
// controller's back button) opens a quit confirmation, pressing it again
// closes it and returns to the menu's first panel, the confirmation's
// confirm button quits (`Vypnuti`). Buttons in `vypnutiOkamzite` quit at once
// (those without an action of their own get `ProvedVypnuti`); in Daydream VR
// they are hidden and the back key is left alone. Quitting goes through the
// platform, so a headless run ends after the frame.

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class VypnutiManager : public pf::Component {
public:
    int32_t velikostFontConfirm = 50;   // the question's font size
    int32_t velikostFontTlacitka = 40;  // the two button labels' font size
    pf::AssetRef font;                  // of the three texts; empty = leave theirs
    pf::Color fontBarva = pf::Color::White;
    pf::Ref<pf::GameObject> dialog;                 // the confirmation
    pf::Ref<pf::GameObject> buttonZrusit;           // its cancel button, selected when it opens
    std::vector<pf::Ref<pf::Selectable>> buttonky;  // the confirmation's buttons
    std::vector<pf::Ref<pf::Text>> texty;           // [0] the question, [1] and [2] the labels
    std::vector<pf::Ref<pf::Button>> vypnutiOkamzite;

    // false: quit now; true: open or close the confirmation.
    void Vypinani(bool zobrazDialog);
    void ProvedVypnuti() { Vypinani(false); }
    // Closes the confirmation and shows the scene panel manager's first panel.
    void ZrusVypnuti();
    // Logs "Vypinam hru" and quits.
    void Vypnuti();
    void Quit();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(pf::Fields<VypnutiManager>& f);
    static void Bind(pf::Methods<VypnutiManager>& m);

private:
    pf::Routine HlidejZpet();
    pf::RoutineHandle hlidac;  // the back-key routine
    void VypinaniBound(bool zobrazDialog) { Vypinani(zobrazDialog); }
};

}  // namespace pondhop
