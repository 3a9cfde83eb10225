/*
 * Runs a set of scene actions once and remembers that in a preference flag. OnStart calls Proved
 * when autoProved is set, and Proved is also bound by name so that it can be called from
 * elsewhere. Proved checks the debug switches and the stored flag, performs the configured steps
 * in a fixed order and writes the flag last.
 */
#include "ui/proved_jednou_manager.h"

#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void ProvedJednouManager::PanelManagerNastaveni::Reflect(pf::Fields<PanelManagerNastaveni>& f) {
    f.Add("panel", &PanelManagerNastaveni::panel).Add("komponenta", &PanelManagerNastaveni::komponenta);
}

void ProvedJednouManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("proved", &DebugNastaveni::proved).Add("neprovadej", &DebugNastaveni::neprovadej);
}

void ProvedJednouManager::Reflect(pf::Fields<ProvedJednouManager>& f) {
    f.Add("popis", &ProvedJednouManager::popis)
        .Add("autoProved", &ProvedJednouManager::autoProved)
        .Add("tlacitka", &ProvedJednouManager::tlacitka)
        .Add("panelManager", &ProvedJednouManager::panelManager)
        .Add("zobraz", &ProvedJednouManager::zobraz)
        .Add("metody", &ProvedJednouManager::metody)
        .Add("debug", &ProvedJednouManager::debug);
}

void ProvedJednouManager::Bind(pf::Methods<ProvedJednouManager>& m) {
    m.Add("Proved", &ProvedJednouManager::Proved);
}

void ProvedJednouManager::OnCreate() {
    ClaimInstance(this);
    // Runs before OnStart, so flags saved with the scene cannot reach Proved outside the editor.
    if (!pf::Device().isEditor) {
        debug = {};
    }
}

void ProvedJednouManager::OnStart() {
    if (autoProved) {
        Proved();
    }
}

void ProvedJednouManager::Proved() {
    // Tested first, so it wins when both debug flags are set; the preference stays unwritten and
    // the actions remain due.
    if (debug.neprovadej) {
        return;
    }
    if (pf::Prefs().GetInt(Klic(), 0) == 1 && !debug.proved) {
        return;
    }
    for (const pf::Ref<pf::Button>& tlacitko : tlacitka) {
        if (tlacitko) {
            tlacitko->onClick.Invoke();
        }
    }
    if (PanelManager* pm = panelManager.komponenta.Get()) {
        pm->ZobrazPanel(panelManager.panel.Get());
    }
    if (metody.HasEntries()) {
        metody.Invoke();
    }
    for (const pf::Ref<pf::GameObject>& o : zobraz) {
        if (o) {
            o->SetActive(true);
        }
    }
    // The key holds only the object's name: objects with equal names share one flag, and a renamed
    // object runs its actions again.
    pf::Prefs().SetInt(Klic(), 1);
}

}  // namespace pondhop
