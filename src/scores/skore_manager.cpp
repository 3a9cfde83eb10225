#include "scores/skore_manager.h"

#include "platform/core/log.h"

namespace pondhop {

void SkoreManager::Tabulka::Reflect(pf::Fields<Tabulka>& f) { f.Add("klicSkore", &Tabulka::klicSkore); }

void SkoreManager::Reflect(pf::Fields<SkoreManager>& f) { f.Add("nejlepsiSkore", &SkoreManager::nejlepsiSkore); }

void SkoreManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

void SkoreManager::PosliSkore(int vynutIndex) {
    if (vynutIndex < 0 || vynutIndex >= static_cast<int>(nejlepsiSkore.size())) {
        pf::Log("<color=red>SkoreManager: tabulka " + std::to_string(vynutIndex) + " neexistuje</color>");
        return;
    }
    pf::Log("SkoreManager: posilam tabulku " + std::to_string(vynutIndex) + " (" +
            nejlepsiSkore[static_cast<size_t>(vynutIndex)].klicSkore + ")");
}

void SkoreManager::ZobrazSkore(int indexTabulky) {
    pf::Log("SkoreManager: zobrazuji tabulku " + std::to_string(indexTabulky));
}

}  // namespace pondhop
