#include "levels/level_spousteni_ingame.h"

namespace pondhop {

void LevelSpousteniIngame::Panely::Reflect(pf::Fields<Panely>& f) {
    f.Add("dohranoPanel", &Panely::dohranoPanel)
        .Add("dohranoPanelCas", &Panely::dohranoPanelCas)
        .Add("panelManager", &Panely::panelManager);
}

void LevelSpousteniIngame::Reflect(pf::Fields<LevelSpousteniIngame>& f) { f.Add("panely", &LevelSpousteniIngame::panely); }

void LevelSpousteniIngame::LevelSplnen(float /*skoreProMetu*/) {
    if (!panely.panelManager) {
        panely.panelManager = pf::FindObjectOfType<PanelManager>();
    }
    if (panely.dohranoPanel && panely.panelManager) {
        panely.panelManager->ZobrazPanel(panely.dohranoPanel.Get(), panely.dohranoPanelCas);
    }
}

}  // namespace pondhop
