#include "ui/panel_manager.h"

#include "platform/log.h"

namespace pondhop {

void PanelManager::Panely::Reflect(pf::Fields<Panely>& f) {
    f.Add("popis", &Panely::popis).Add("panel", &Panely::panel).Add("escapeButton", &Panely::escapeButton);
}

void PanelManager::Reflect(pf::Fields<PanelManager>& f) { f.Add("panely", &PanelManager::panely); }

void PanelManager::ZobrazPanel(pf::GameObject* panel) {
    StopRoutine(cekajiciZobrazeni);
    ProvedZobrazeniPanelu(panel);
}

void PanelManager::ZobrazPanel(pf::GameObject* panel, float zaJakDlouhoZobrazit) {
    StopRoutine(cekajiciZobrazeni);
    cekajiciZobrazeni = StartRoutine(ZobrazPanelCekej(panel, zaJakDlouhoZobrazit));
}

pf::Routine PanelManager::ZobrazPanelCekej(pf::Ref<pf::GameObject> panel, float zpozdeni) {
    if (zpozdeni > 0.f) {
        co_await pf::WaitRealSeconds{zpozdeni};
    } else {
        co_await pf::EndOfFrame{};
    }
    ProvedZobrazeniPanelu(panel.Get());
}

void PanelManager::ProvedZobrazeniPanelu(pf::GameObject* panel) {
    if (!panel) {
        pf::Log("<color=red>PanelManager: Zadny panel nebyl prepnut</color>");
        return;
    }
    for (size_t i = 0; i < panely.size(); ++i) {
        pf::GameObject* objekt = panely[i].panel.Get();
        if (objekt != panel) {
            if (objekt) {
                objekt->SetActive(false);
            }
            continue;
        }
        soucasnyPanel = static_cast<int>(i);
        objekt->SetActive(true);
        // The entry stays where it is while its handlers run: they may not resize `panely`.
        panely[i].metodaZobrazPanel.Invoke();
    }
}

PanelManager::Panely* PanelManager::VratSoucasnyPanel() {
    return soucasnyPanel >= 0 && soucasnyPanel < static_cast<int>(panely.size()) ? &panely[soucasnyPanel] : nullptr;
}

pf::GameObject* PanelManager::NajdiPanelPodleJmena(const std::string& jmeno) const {
    if (jmeno.empty()) {
        pf::Log("<color=red>PanelManager: Nebylo zadano jmeno panelu</color>");
    }
    for (const Panely& p : panely) {
        if (p.panel && p.panel->Name() == jmeno) {
            return p.panel.Get();
        }
    }
    pf::Log("<color=red>PanelManager: Panel " + jmeno + " nebyl nalezen</color>");
    return nullptr;
}

void PanelManager::NastavMetoduPriZobrazeni(const std::function<void()>& metoda, bool pridejMetodu) {
    for (Panely& p : panely) {
        if (pridejMetodu) {
            p.metodaZobrazPanel.Add(metoda);
        } else {
            p.metodaZobrazPanel.Set(metoda);
        }
    }
}

void PanelManager::NastavMetoduPriZobrazeni(const std::string& jmenoPanelu, const std::function<void()>& metoda,
                                            bool pridejMetodu) {
    for (Panely& p : panely) {
        if (p.panel && p.panel->Name() == jmenoPanelu) {
            if (pridejMetodu) {
                p.metodaZobrazPanel.Add(metoda);
            } else {
                p.metodaZobrazPanel.Set(metoda);
            }
            return;
        }
    }
    pf::Log("<color=red>PanelManager: Panel " + jmenoPanelu + " nebyl nalezen. Metoda neprirazena</color>");
}

}  // namespace pondhop
