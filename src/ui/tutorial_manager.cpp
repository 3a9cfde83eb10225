#include "ui/tutorial_manager.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void TutorialManager::Reflect(pf::Fields<TutorialManager>& f) {
    f.Add("ostatni", &TutorialManager::ostatni)
        .Add("panelTutorial", &TutorialManager::panelTutorial)
        .Add("panelManager", &TutorialManager::panelManager);
}

bool TutorialManager::SpustTutorial(float casZobrazeni, bool vynutZobrazeni) {
    if (!ostatni) {
        pf::Log("<color=red>TM: Zadny panel nesplnil podminku, nastav alespon Ostatni! (Null objekt)</color>");
        return false;
    }
    const std::string klic = Name() + "_" + ostatni->Name() + "_tutorial";
    if (pf::Prefs().GetInt(klic, 0) == 1 && !vynutZobrazeni) {
        return false;
    }
    if (panelTutorial && panelManager) {
        panelManager->ZobrazPanel(panelTutorial.Get(), casZobrazeni);
    }
    ostatni->SetActive(true);
    pf::Prefs().SetInt(klic, 1);
    return true;
}

}  // namespace pondhop
