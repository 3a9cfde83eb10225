/*
 * Switches between panels so that one of a group is visible. OnStart shows the first panel
 * directly through Zobraz, while Proved adds a sound from the second call on, with `prehrano`
 * remembering that the first has happened.
 */
#include "ui/gui_subpanel.h"

#include "platform/core/type_registry.h"
#include "platform/render/audio.h"

namespace pondhop {

void GUISubpanel::Reflect(pf::Fields<GUISubpanel>& f) {
    f.Add("prvniPanel", &GUISubpanel::prvniPanel)
        .Add("prvniToggle", &GUISubpanel::prvniToggle)
        .Add("subpanel", &GUISubpanel::subpanel);
}

void GUISubpanel::Bind(pf::Methods<GUISubpanel>& m) {
    m.Add("Proved", &GUISubpanel::Proved);
}

void GUISubpanel::OnStart() {
    panelManager = PanelManager::instance.Get();
    if (pf::Toggle* toggle = prvniToggle.Get()) {
        // If switching the toggle on calls Proved, that call is the silent first one.
        toggle->SetIsOn(true);
    }
    Zobraz(prvniPanel.Get());
}

void GUISubpanel::Proved(pf::GameObject* panel) {
    Zobraz(panel);
    if (prehrano) {
        const PanelManager* pm = panelManager.Get();
        pf::AudioSource* zdroj = pm ? pm->audio.source.Get() : nullptr;
        if (zdroj && pm->audio.highlight) {
            zdroj->PlayOneShot(pf::LoadClip(pm->audio.highlight.path));
        }
    }
    prehrano = true;
}

// Hiding comes before showing, so two panels of the group are not active together. A null panel,
// or one outside `subpanel`, leaves the whole group hidden.
void GUISubpanel::Zobraz(const pf::GameObject* panel) {
    for (const pf::Ref<pf::GameObject>& objekt : subpanel) {
        if (objekt && objekt.Get() != panel) {
            objekt->SetActive(false);
        }
    }
    for (const pf::Ref<pf::GameObject>& objekt : subpanel) {
        if (objekt && objekt.Get() == panel) {
            objekt->SetActive(true);
        }
    }
}

}  // namespace pondhop
