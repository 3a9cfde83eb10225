/*
 * Moves a scroll view from code through two routines. Sleduj, started by OnEnable, looks up the
 * selected object in `posuny` every frame and glides to the position stored for it.
 * ProvedPosunTlacitkem starts Posun, a single eased scroll that replaces the one before. Both find
 * the view through View() and write its normalised position.
 */
#include "ui/gui_scroll_rect_ovladani.h"

#include <algorithm>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_events.h"
#include "vr/vr_system.h"

namespace pondhop {

void GUIScrollRectOvladani::Posuny::Reflect(pf::Fields<Posuny>& f) {
    f.Add("GUI", &Posuny::GUI).Add("pozice", &Posuny::pozice);
}

void GUIScrollRectOvladani::OmezeniNastaveni::Reflect(pf::Fields<OmezeniNastaveni>& f) {
    f.Add("aktivni", &OmezeniNastaveni::aktivni)
        .Add("horizontalni", &OmezeniNastaveni::horizontalni)
        .Add("vertikalni", &OmezeniNastaveni::vertikalni);
}

void GUIScrollRectOvladani::Reflect(pf::Fields<GUIScrollRectOvladani>& f) {
    f.Add("autoNastavPosuny", &GUIScrollRectOvladani::autoNastavPosuny)
        .Add("pocetSloupcuTlacitek", &GUIScrollRectOvladani::pocetSloupcuTlacitek)
        .Add("posuny", &GUIScrollRectOvladani::posuny)
        .Add("rychlostPosunu", &GUIScrollRectOvladani::rychlostPosunu)
        .Add("omezeni", &GUIScrollRectOvladani::omezeni)
        .Add("scrollRect", &GUIScrollRectOvladani::scrollRect);
}

void GUIScrollRectOvladani::Bind(pf::Methods<GUIScrollRectOvladani>& m) {
    m.Add("NastavPosuny", &GUIScrollRectOvladani::NastavPosuny)
        .Add("ProvedPosunTlacitkem", &GUIScrollRectOvladani::ProvedPosunTlacitkem);
}

pf::ScrollRect* GUIScrollRectOvladani::View() const {
    // A set `scrollRect` takes precedence over the component on this object. The result may be
    // null, so callers check it.
    return scrollRect ? scrollRect.Get() : GetComponent<pf::ScrollRect>();
}

void GUIScrollRectOvladani::OnStart() {
    if (autoNastavPosuny) {
        NastavPosuny();
    }
    pf::ScrollRect* view = View();
    // A Merge Cube phone is exempted, so its view keeps the dragging it was set up with.
    if (view && VR_System::MamVR() && !VR_System::MamMergeCubePhone()) {
        view->horizontal = false;
        view->vertical = false;
    }
}

void GUIScrollRectOvladani::OnEnable() {
    // While `posuny` is still empty the routine finds no match and just waits for the next frame.
    StartRoutine(Sleduj());
}

// Rows share a target: the first row shows the top (1), the last row the
// bottom (0), and each row in between steps down by c / (n - 1).
void GUIScrollRectOvladani::NastavPosuny() {
    // Cleared before the view is looked up, so a missing view leaves an empty list and no stale
    // targets.
    posuny.clear();
    const pf::ScrollRect* view = View();
    if (!view) {
        return;
    }
    const std::vector<pf::Selectable*> ovladace =
        view->GetGameObject().GetComponentsInChildren<pf::Selectable>();
    const int n = static_cast<int>(ovladace.size());
    // `i % c` below needs a divisor other than 0.
    const int c = std::max(1, pocetSloupcuTlacitek);
    float y = 1.f;
    for (int i = 0; i < n; ++i) {
        // With n = 6 and c = 2 the targets are 1, 1, 0.6, 0.6, 0, 0. A single button takes this
        // first branch, so the division by n - 1 never meets 0.
        if (i == 0) {
            y = 1.f;
        } else if (i >= n - c) {
            y = 0.f;
        } else if (i % c == 0) {
            y -= static_cast<float>(c) / static_cast<float>(n - 1);
        }
        posuny.push_back(
            {pf::Ref<pf::GameObject>(&ovladace[static_cast<size_t>(i)]->GetGameObject()), {0.f, y}});
    }
}

pf::Routine GUIScrollRectOvladani::Sleduj() {
    while (true) {
        // Read anew every frame, so a change of control scheme or selection takes effect without
        // restarting the routine.
        const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
        pf::ScrollRect* view = View();
        const pf::EventSystem* es = pf::EventSystem::Current();
        const pf::GameObject* vybrany = es ? es->CurrentSelectedGameObject() : nullptr;
        if (view && vybrany && schema && schema->MamTlacitkoveOvladani() && !VR_System::MamVR()) {
            for (const Posuny& p : posuny) {
                if (p.GUI.Get() == vybrany) {
                    // At the default speed of 2 a frame of 0.02 s moves the view by at most 0.04.
                    // With game time stopped the step is 0 and the view stays put.
                    view->SetNormalizedPosition(pf::Vector2::MoveTowards(
                        view->NormalizedPosition(), p.pozice, pf::Time::DeltaTime() * rychlostPosunu));
                    break;
                }
            }
        }
        // Outside the condition on purpose: every pass has to yield, or the loop would hang the
        // frame.
        co_await pf::NextFrame{};
    }
}

void GUIScrollRectOvladani::ProvedPosunTlacitkem(float smer) {
    // Two scrolls at once would pull the view towards different targets. The old one is stopped
    // even if the checks below then prevent a new one.
    StopRoutine(posunRutina);
    const pf::ScrollRect* view = View();
    if (!view || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    posunRutina = StartRoutine(Posun(view->VerticalNormalizedPosition() + smer));
}

// The view's positions are clamped to 0…1, so a target past an end stops there.
pf::Routine GUIScrollRectOvladani::Posun(float cil) {
    float pozice = View() ? View()->VerticalNormalizedPosition() : 0.f;
    float uplynulo = 0.f;
    while (true) {
        co_await pf::NextFrame{};
        pf::ScrollRect* view = View();
        if (!view) {
            co_return;
        }
        uplynulo += pf::Time::UnscaledDeltaTime();
        // Each frame covers a share of the distance left, 8% at 0.02 s, so the scroll slows near
        // its target and may never equal it. The one-second limit below ends it then.
        pozice = pf::Mathf::Lerp(pozice, cil, 4.f * pf::Time::UnscaledDeltaTime());
        view->SetNormalizedPosition({0.f, pf::Mathf::Clamp01(pozice)});
        // `pozice` itself is not clamped: heading from 0.9 to 1.2 it passes 1, which ends the loop
        // at the top.
        if (uplynulo >= 1.f || pozice == cil || pozice <= 0.f || pozice >= 1.f) {
            break;
        }
    }
    // The limits act once, after the loop: with a vertical maximum of 0.9, a scroll that reached 1
    // is set back to 0.9. A scroll stopped by a newer one does not get here.
    if (omezeni.aktivni) {
        if (pf::ScrollRect* view = View()) {
            const pf::Vector2 p = view->NormalizedPosition();
            view->SetNormalizedPosition(
                {pf::Mathf::Clamp(p.x, omezeni.horizontalni.x, omezeni.horizontalni.y),
                 pf::Mathf::Clamp(p.y, omezeni.vertikalni.x, omezeni.vertikalni.y)});
        }
    }
}

}  // namespace pondhop
