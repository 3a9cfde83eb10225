#pragma once
// Makes a vertical list of buttons usable without touch: under button
// control (outside VR) the view follows the selected button, arrow buttons
// scroll it smoothly (ProvedPosunTlacitkem), and in VR the view's own
// dragging is switched off.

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

class GUIScrollRectOvladani : public pf::Component {
public:
    struct Posuny {
        pf::Ref<pf::GameObject> GUI;  // the button
        pf::Vector2 pozice;           // normalised scroll position that shows it
        static void Reflect(pf::Fields<Posuny>& f);
    };
    struct OmezeniNastaveni {
        bool aktivni = false;
        pf::Vector2 horizontalni{0.f, 0.f};  // minimum, maximum of the horizontal position
        pf::Vector2 vertikalni{0.f, 1.f};    // minimum, maximum of the vertical position
        static void Reflect(pf::Fields<OmezeniNastaveni>& f);
    };

    bool autoNastavPosuny = true;      // build `posuny` from the view's buttons when first enabled
    int32_t pocetSloupcuTlacitek = 1;  // buttons per row; below 1 counts as 1
    std::vector<Posuny> posuny;
    float rychlostPosunu = 2.f;          // normalised units per second of game time
    OmezeniNastaveni omezeni;            // applied after an arrow scroll
    pf::Ref<pf::ScrollRect> scrollRect;  // empty = the one on this object

    // Rebuilds `posuny` from every active selectable control under the view, in hierarchy order.
    void NastavPosuny();
    // Scrolls by `smer` (positive = up) over at most a second of real time.
    void ProvedPosunTlacitkem(float smer);

    void OnStart() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<GUIScrollRectOvladani>& f);
    static void Bind(pf::Methods<GUIScrollRectOvladani>& m);

private:
    pf::Routine Sleduj();
    pf::Routine Posun(float cil);
    pf::ScrollRect* View() const;

    pf::RoutineHandle posunRutina;
};

}  // namespace pondhop
