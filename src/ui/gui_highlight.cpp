/*
 * Moves or clears the selection of the current event system, either right away or after a wait in
 * real time. The public requests share the flag provedeno: with provedJednou set, once one request
 * has been accepted the later ones return without effect. Enabling can issue such a request for
 * the component's own object.
 */
#include "ui/gui_highlight.h"

#include "platform/core/type_registry.h"
#include "platform/ui/ui_events.h"

namespace pondhop {

void GUIHighlight::Reflect(pf::Fields<GUIHighlight>& f) {
    f.Add("provedJednou", &GUIHighlight::provedJednou)
        .Add("highlightSoucasnemuObjektu", &GUIHighlight::highlightSoucasnemuObjektu)
        .Add("cekani", &GUIHighlight::cekani);
}

void GUIHighlight::Bind(pf::Methods<GUIHighlight>& m) {
    m.Add("ZrusHighlightOkamzite", &GUIHighlight::ZrusHighlightOkamzite)
        .Add("ZmenHighlightOkamzite", &GUIHighlight::ZmenHighlightOkamzite)
        .Add("ZmenHighlightCekej", &GUIHighlight::ZmenHighlightCekej);
}

void GUIHighlight::OnEnable() {
    if (!highlightSoucasnemuObjektu) {
        return;
    }
    if (cekani > 0.f) {
        ZmenHighlightCekej(&GetGameObject());
    } else {
        ZmenHighlightOkamzite(&GetGameObject());
    }
}

void GUIHighlight::Vyber(pf::GameObject* objekt) {
    if (pf::EventSystem* es = pf::EventSystem::Current()) {
        es->SetSelectedGameObject(objekt);
    }
}

void GUIHighlight::ZrusHighlightOkamzite() {
    if (provedJednou && provedeno) {
        return;
    }
    Vyber(nullptr);
    provedeno = true;
}

void GUIHighlight::ZmenHighlightOkamzite(pf::GameObject* objekt) {
    if (provedJednou && provedeno) {
        return;
    }
    Vyber(objekt);
    provedeno = true;
}

void GUIHighlight::ZmenHighlightCekej(pf::GameObject* objekt) {
    if (provedJednou && provedeno) {
        return;
    }
    // Set before the wait starts, so with provedJednou a second request made during the wait is
    // already turned down.
    provedeno = true;
    StartRoutine(Cekej(pf::Ref<pf::GameObject>(objekt)));
}

pf::Routine GUIHighlight::Cekej(pf::Ref<pf::GameObject> objekt) {
    co_await pf::WaitRealSeconds{cekani};
    // The target can be gone when the wait ends; an empty handle leaves the selection as it is.
    if (objekt) {
        Vyber(objekt.Get());
    }
}

}  // namespace pondhop
