#pragma once
// The scene's on-screen control sets and menu highlights (one per scene that
// has menus): the touch controls and the button hints that the control scheme
// shows or hides, and the buttons whose selection highlight is removed while
// the game is touch-controlled and restored for button control.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class KonfigurujJoysticky : public pf::Component, public pf::Singleton<KonfigurujJoysticky> {
public:
    std::vector<pf::Ref<pf::GameObject>> dotykoveGUI;         // shown only under touch control
    std::vector<pf::Ref<pf::GameObject>> tlacitkoveGUI;       // shown only under button control
    std::vector<pf::Ref<pf::Selectable>> schovaneSelectable;  // highlight removed under touch control

    // Saved highlight of each non-empty entry of schovaneSelectable, in order.
    std::vector<pf::SpriteState> spriteState;
    std::vector<pf::ColorBlock> colorBlock;
    std::vector<std::string> animationTrigger;
    bool higlightUlozen = false;   // the highlight states have been saved
    bool highlightZrusen = false;  // the highlights are currently removed

    // Saves the highlights the first time, then removes or restores them for
    // the current control scheme. Restoring re-shows the current panel so its
    // default button is selected again.
    void NastavHighlight();
    void UlozHighlight();
    // Not (in VR with a VR scene set-up present) and the scheme is not buttons.
    bool MamZrusitHighlight() const;

    void OnCreate() override;
    static void Reflect(pf::Fields<KonfigurujJoysticky>& f);

private:
    // The selectable each saved entry belongs to, so that an entry destroyed
    // since the save does not shift the others.
    std::vector<pf::Ref<pf::Selectable>> ulozene;
};

}  // namespace pondhop
