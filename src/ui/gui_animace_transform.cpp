/*
 * Moves or scales an element around the state it had at the start. Zachyt stores that state once,
 * and each update writes the stored value plus the current offset, so offsets never add up from
 * frame to frame. The wave modes compute the offset straight from the clock, while the curve mode
 * keeps its own running time.
 */
#include "ui/gui_animace_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_canvas.h"

namespace pondhop {

void GUIAnimaceTransform::Reflect(pf::Fields<GUIAnimaceTransform>& f) {
    f.Add("aktivni", &GUIAnimaceTransform::aktivni)
        .Add("unscaledTime", &GUIAnimaceTransform::unscaledTime)
        .Add("vratTranslate", &GUIAnimaceTransform::vratTranslate)
        .Add("vratScale", &GUIAnimaceTransform::vratScale)
        .Add("typAnimace", &GUIAnimaceTransform::typAnimace)
        .Add("rychlostAnimace", &GUIAnimaceTransform::rychlostAnimace)
        .Add("rozsahAnimace", &GUIAnimaceTransform::rozsahAnimace)
        .Add("krivkaX", &GUIAnimaceTransform::krivkaX)
        .Add("krivkaY", &GUIAnimaceTransform::krivkaY)
        .Add("offsetHodnoty", &GUIAnimaceTransform::offsetHodnoty)
        .Add("offsetAnimace", &GUIAnimaceTransform::offsetAnimace);
}

void GUIAnimaceTransform::OnStart() {
    Zachyt();
}

void GUIAnimaceTransform::Zachyt() {
    // Called from OnStart and from every update, but only the first call stores anything; a later
    // capture would take an already shifted position as the base.
    if (zachyceno) {
        return;
    }
    zachyceno = true;
    if (const pf::RectTransform* rect = GetComponent<pf::RectTransform>()) {
        pocatecniPozice = rect->AnchoredPosition();
    }
    pocatecniScale = GetTransform().LocalScale();
    casKrivky = offsetAnimace;
    // The longer curve sets the length of the loop; the shorter one is evaluated past its end
    // until then.
    delkaKrivky = std::max(krivkaX.Length(), krivkaY.Length());
}

void GUIAnimaceTransform::OnUpdate() {
    Zachyt();
    pf::RectTransform* rect = GetComponent<pf::RectTransform>();
    // Switched off, the element stays where the last step left it unless a flag is set. With a
    // flag the initial value is written every frame, over anything else that moves or scales it.
    if (!aktivni) {
        if (vratTranslate && rect) {
            rect->SetAnchoredPosition(pocatecniPozice);
        }
        if (vratScale) {
            GetTransform().SetLocalScale(pocatecniScale);
        }
        return;
    }
    // Kept in double so that the sine stays smooth after a long run. The wave follows the clock
    // even while `aktivni` is off, so switching it on again continues at the clock's phase, not
    // where it stopped.
    const double t = unscaledTime ? pf::Time::RealTime() : pf::Time::GameTime();
    // With a range of 0.1 and no value offset w swings between -0.1 and 0.1, so an initial scale
    // of 1 pulses between 0.9 and 1.1. At the default speed of 6 one swing takes about 1.05 s.
    const float w =
        static_cast<float>(std::sin(t * rychlostAnimace + offsetAnimace)) * rozsahAnimace + offsetHodnoty;
    switch (typAnimace) {
        case TypAnimace::Horizontalni:
            if (rect) {
                rect->SetAnchoredPosition(pocatecniPozice + pf::Vector2{w, 0.f});
            }
            break;
        case TypAnimace::Vertikalni:
            if (rect) {
                rect->SetAnchoredPosition(pocatecniPozice + pf::Vector2{0.f, w});
            }
            break;
        case TypAnimace::Scale:
            GetTransform().SetLocalScale(pocatecniScale + pf::Vector3{w, w, 0.f});
            break;
        case TypAnimace::Krivky: {
            const float dt = unscaledTime ? pf::Time::UnscaledDeltaTime() : pf::Time::DeltaTime();
            // A 3 s loop at speed 6 takes half a second. The value offset `offsetHodnoty` plays no
            // part in this mode.
            casKrivky += dt * rychlostAnimace;
            if (casKrivky >= delkaKrivky) {
                // Restarts from 0 and drops the overshoot; the start offset applies to the first
                // pass only.
                casKrivky = 0.f;
            }
            if (rect) {
                rect->SetAnchoredPosition(pocatecniPozice +
                                          pf::Vector2{krivkaX.Evaluate(casKrivky) * rozsahAnimace,
                                                      krivkaY.Evaluate(casKrivky) * rozsahAnimace});
            }
            break;
        }
    }
}

}  // namespace pondhop
