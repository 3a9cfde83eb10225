/*
 * Watches how far a scroll view has been scrolled and fades a set of graphics to match. OnCreate
 * collects the graphics once, and OnUpdate checks the position each frame. Prolni runs just when
 * the outcome differs from `zobrazeno`, so a fade is started once per change.
 */
#include "ui/gui_scroll_rect_indikator.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_canvas.h"

namespace pondhop {

void GUIScrollRectIndikator::Reflect(pf::Fields<GUIScrollRectIndikator>& f) {
    f.Add("nastavBlikani", &GUIScrollRectIndikator::nastavBlikani)
        .Add("rychlostZobrazeni", &GUIScrollRectIndikator::rychlostZobrazeni)
        .Add("scrollRect", &GUIScrollRectIndikator::scrollRect);
}

void GUIScrollRectIndikator::OnCreate() {
    for (pf::Graphic* g : GetGameObject().GetComponentsInChildren<pf::Graphic>(true)) {
        grafika.emplace_back(g);
    }
}

void GUIScrollRectIndikator::OnUpdate() {
    const pf::ScrollRect* view = scrollRect.Get();
    if (!view) {
        return;
    }
    // The position is rounded to a whole number before the comparison, so with 0 wanted 0.4
    // already counts as the end and 0.6 does not.
    const int testovanaHodnota = nastavBlikani == NastavBlikani::KdyzJsemDole ? 0 : 1;
    const bool naKonci =
        static_cast<int>(std::lround(view->VerticalNormalizedPosition())) == testovanaHodnota;
    if (naKonci && !zobrazeno) {
        zobrazeno = true;
        // A one-off nudge so the marker catches the eye as it appears.
        if (pf::RectTransform* rect = GetComponent<pf::RectTransform>()) {
            rect->SetAnchoredPosition(
                rect->AnchoredPosition() -
                pf::Vector2{0.f, static_cast<float>(std::sin(6.0 * pf::Time::GameTime()))});
        }
        Prolni(1.f);
    } else if (!naKonci && zobrazeno) {
        zobrazeno = false;
        Prolni(0.f);
    }
}

void GUIScrollRectIndikator::Prolni(float alfa) {
    for (const pf::Ref<pf::Graphic>& g : grafika) {
        // References that no longer resolve are skipped, as a graphic may be gone since OnCreate.
        if (pf::Graphic* graphic = g.Get()) {
            graphic->CrossFadeAlpha(alfa, rychlostZobrazeni, true);
        }
    }
}

}  // namespace pondhop
