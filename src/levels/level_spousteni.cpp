#include "levels/level_spousteni.h"

#include "levels/level_manager.h"
#include "levels/level_system.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void LevelSpousteni::MetaZobrazeni::Reflect(pf::Fields<MetaZobrazeni>& f) {
    f.Add("meta", &MetaZobrazeni::meta).Add("zobraz", &MetaZobrazeni::zobraz);
}

void LevelSpousteni::Reflect(pf::Fields<LevelSpousteni>& f) {
    f.Add("metaZobrazeni", &LevelSpousteni::metaZobrazeni)
        .Add("cisloLevelu", &LevelSpousteni::cisloLevelu)
        .Add("skoreText", &LevelSpousteni::skoreText);
}

void LevelSpousteni::Bind(pf::Methods<LevelSpousteni>& m) {
    m.Add("Proved", &LevelSpousteni::Proved)
        .Add("RewardOdemknutiLevelu", &LevelSpousteni::RewardOdemknutiLevelu)
        .Add("SpustLevelPoRewardu", &LevelSpousteni::SpustLevelPoRewardu);
}

int LevelSpousteni::LevelSystemIndex() const {
    const LevelManager* lm = LevelManager::instance.Get();
    if (!lm) {
        return 0;
    }
    int index = 0;
    for (size_t i = 0; i < lm->level.size(); ++i) {
        if (lm->level[i].levelSpousteni.Get() == this) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

int LevelSpousteni::NastavStavTlacitka(int predchoziStav) {
    LevelSystem* ls = LevelSystem::instance.Get();
    const int index = LevelSystemIndex();
    if (!ls || index >= static_cast<int>(ls->level.size())) {
        pf::Log("<color=red>LS: tlacitko " + Name() + " nema zaznam levelu</color>");
        return 0;
    }
    const LevelSystem::Level& zaznam = ls->level[static_cast<size_t>(index)];
    int stav = LevelSystem::VratStav(zaznam);
    if (stav == 0 && predchoziStav == 1) {
        stav = -1;
    }
    if (stav == -1) {
        levelOdemcen = true;
    } else if (stav == 1) {
        levelSplnen = true;
    }
    if (pf::Text* text = skoreText.Get()) {
        const float r = zaznam.DosazeneSkore();
        text->text = r > 0.f ? pf::FloatToText(static_cast<float>(pf::TruncateToInt(r * 10.f)) / 10.f) : "";
    }
    return stav;
}

void LevelSpousteni::NastavStavMety(int dosazenaMeta) {
    for (const MetaZobrazeni& m : metaZobrazeni) {
        if (pf::GameObject* objekt = m.zobraz.Get()) {
            objekt->SetActive(m.meta == dosazenaMeta);
        }
    }
}

void LevelSpousteni::Proved() {
    if (!levelSplnen && !levelOdemcen) {
        LevelManager::LevelZamcenDialog();
        return;
    }
    LevelSystem* ls = LevelSystem::instance.Get();
    if (!ls) {
        pf::Log("<color=red>LS: chybi LevelSystem, level nespoustim</color>");
        return;
    }
    ls->SetSoucasnyLevelIndex(LevelSystemIndex());
    const LevelSystem::Level* zaznam = ls->SoucasnyLevel();
    if (!zaznam) {
        return;
    }
    pf::Log("LS Nastavuji soucasny level: " + zaznam->jmeno);
    pf::SceneManager::LoadScene(zaznam->jmeno);
}

void LevelSpousteni::RewardOdemknutiLevelu() {
    LevelSystem* ls = LevelSystem::instance.Get();
    const int index = LevelSystemIndex();
    if (!ls || index >= static_cast<int>(ls->level.size())) {
        pf::Log("<color=red>LS: tlacitko " + Name() + " nema zaznam levelu</color>");
        return;
    }
    const LevelSystem::Level& zaznam = ls->level[static_cast<size_t>(index)];
    if (LevelSystem::VratStav(zaznam) != 1) {
        LevelSystem::UlozStav(zaznam, -1);
    }
    NastavStavTlacitka(-2);
    DialogManager* dm = DialogManager::instance.Get();
    if (!dm) {
        pf::Log("<color=red>LS: chybi DialogManager pro zpravu o odemceni</color>");
        return;
    }
    pf::Ref<LevelSpousteni> ja(this);
    dm->ZobrazOkDialog(GUILokalizaceManager::LokalizaceLMRewardOdemknuti(), [ja] {
        if (LevelSpousteni* spousteni = ja.Get()) {
            spousteni->SpustLevelPoRewardu();
        }
    });
}

void LevelSpousteni::SpustLevelPoRewardu() {
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->SchovejDialogyOkamzite();
    }
    Proved();
}

}  // namespace pondhop
