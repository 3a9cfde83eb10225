/*
 * Runs one launcher button of the level list, from showing its level's state to starting the
 * level. The button holds no level number: it looks itself up in LevelManager's list and uses the
 * same index in LevelSystem's list, so the two lists must keep the same order. A press goes
 * through Proved (lock test, optional delay) to ProvedAkci, which makes the level current and then
 * runs the action. NastavStavTlacitka has to run before presses are accepted, because in this
 * class it alone sets the two flags that Proved tests. The rewarded unlock stores the new state,
 * redraws the badge and returns to Proved from the dialog's OK.
 */
#include "levels/level_spousteni.h"

#include "levels/level_manager.h"
#include "levels/level_spousteni_ingame.h"
#include "levels/level_system.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_canvas.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/panel_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr float kNejmensiZpozdeni = 0.01f;  // s; shorter delays act at once
constexpr float kNejmensiPozice = 0.1f;     // badge positions no longer than this are ignored

// The action of the press that loads the level: the story on a fresh
// install, unless the first-launch rule is off or does not apply in VR / AR.
bool PreskocPrvniNacteni(const LevelManager& lm) {
    const LevelManager::PrvniNacteni& p = lm.prvniNacteni;
    // One reason is enough to go straight to the level. With `aktivni` true, VR present and `p.VR`
    // false the result is true although the stored key is still 0, so the story stays due for a
    // later launch to which the rule applies.
    return (VR_System::MamVR() && !p.VR) || (VR_System::MamAR() && !p.AR) || !p.aktivni ||
           pf::Prefs().GetInt(LevelSpousteni::kKlicPrvniNacteni, 0) != 0 || lm.debug.ignorujPrvniNacteniScena;
}
}  // namespace

void LevelSpousteni::MetaZobrazeni::Reflect(pf::Fields<MetaZobrazeni>& f) {
    f.Add("meta", &MetaZobrazeni::meta).Add("zobraz", &MetaZobrazeni::zobraz);
}

void LevelSpousteni::LevelJmeno::Reflect(pf::Fields<LevelJmeno>& f) {
    f.Add("aktivni", &LevelJmeno::aktivni)
        .Add("text", &LevelJmeno::text)
        .Add("lokalizace", &LevelJmeno::lokalizace);
}

void LevelSpousteni::Reflect(pf::Fields<LevelSpousteni>& f) {
    f.Add("akce", &LevelSpousteni::akce)
        .Add("casNacteni", &LevelSpousteni::casNacteni)
        .Add("panel", &LevelSpousteni::panel)
        .Add("metaZobrazeni", &LevelSpousteni::metaZobrazeni)
        .Add("zamek", &LevelSpousteni::zamek)
        .Add("zamekVelikost", &LevelSpousteni::zamekVelikost)
        .Add("zamekPozice", &LevelSpousteni::zamekPozice)
        .Add("splnen", &LevelSpousteni::splnen)
        .Add("splnenVelikost", &LevelSpousteni::splnenVelikost)
        .Add("splnenPozice", &LevelSpousteni::splnenPozice)
        .Add("levelJmeno", &LevelSpousteni::levelJmeno)
        .Add("cisloLevelu", &LevelSpousteni::cisloLevelu)
        .Add("skoreText", &LevelSpousteni::skoreText)
        .Add("statusImage", &LevelSpousteni::statusImage);
}

// ProvedAkci is bound beside Proved, so a caller by name can start the level without the lock test
// and the delay.
void LevelSpousteni::Bind(pf::Methods<LevelSpousteni>& m) {
    m.Add("Proved", &LevelSpousteni::Proved)
        .Add("ProvedAkci", &LevelSpousteni::ProvedAkci)
        .Add("RewardOdemknutiLevelu", &LevelSpousteni::RewardOdemknutiLevelu)
        .Add("SpustLevelPoRewardu", &LevelSpousteni::SpustLevelPoRewardu);
}

int LevelSpousteni::LevelSystemIndex() const {
    const LevelManager* lm = LevelManager::instance.Get();
    if (!lm) {
        return 0;
    }
    // The scan has no break, so the last match wins: a launcher held by entries 2 and 5 gives 5.
    // The starting 0 also stands for "not listed", which a caller cannot tell from the first
    // entry.
    int index = 0;
    for (size_t i = 0; i < lm->level.size(); ++i) {
        if (lm->level[i].levelSpousteni.Get() == this) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

std::string LevelSpousteni::LevelSystemJmeno() const {
    const LevelSystem* ls = LevelSystem::instance.Get();
    const int index = LevelSystemIndex();
    // The index comes from the menu's list, which may be longer than the registry. The test also
    // covers an empty registry, where index 0 is already out of range.
    if (!ls || index >= static_cast<int>(ls->level.size())) {
        return "";
    }
    return ls->level[static_cast<size_t>(index)].jmeno;
}

void LevelSpousteni::OnStart() {
    if (!levelJmeno.aktivni) {
        return;
    }
    pf::Text* text = levelJmeno.text.Get();
    if (!text) {
        pf::Log("<color=red>LS: " + Name() + " ma zapnute levelJmeno bez textu</color>");
        return;
    }
    const std::string jmeno = LevelSystemJmeno();
    // The label is written once, here. Without a translator the record's `jmeno` is shown as it
    // is.
    const GUILokalizaceText* l = levelJmeno.lokalizace.Get();
    text->text = l ? l->VratLokalizaci(jmeno) : jmeno;
}

void LevelSpousteni::Proved() {
    // Both flags are false until NastavStavTlacitka has shown state 1 or -1, so a press before
    // that counts as locked.
    if (!levelSplnen && !levelOdemcen) {
        LevelZamcenDialog();
        return;
    }
    if (casNacteni >= kNejmensiZpozdeni) {
        // A second press during the delay would launch again (and, after the
        // first launch's story, the level itself).
        if (!ceka) {
            ceka = true;
            StartRoutine(ProvedSeZpozdenim());
        }
    } else {
        ProvedAkci();
    }
}

pf::Routine LevelSpousteni::ProvedSeZpozdenim() {
    co_await pf::WaitRealSeconds{casNacteni};
    // Cleared before the action, so the button takes presses again even when ProvedAkci returns
    // early.
    ceka = false;
    ProvedAkci();
}

void LevelSpousteni::ProvedAkci() {
    LevelManager* lm = LevelManager::instance.Get();
    LevelSystem* ls = LevelSystem::instance.Get();
    if (!lm || !ls) {
        pf::Log("<color=red>LS: chybi LevelManager nebo LevelSystem, level nespoustim</color>");
        return;
    }
    // Searches on its own instead of calling LevelSystemIndex, whose 0 for an unlisted launcher
    // would start the first level. Here -1 keeps "not found" apart from entry 0.
    int index = -1;
    for (size_t i = 0; i < lm->level.size(); ++i) {
        if (lm->level[i].levelSpousteni.Get() == this) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0 || index >= static_cast<int>(ls->level.size())) {
        pf::Log("<color=red>LS: tlacitko " + Name() + " neni v seznamu levelu, nic nedelam</color>");
        return;
    }
    // Set before the switch, so Nic and ZobrazPanel also leave this level as the current one for
    // whatever runs afterwards.
    ls->SetSoucasnyLevelIndex(index);
    const std::string jmeno = ls->level[static_cast<size_t>(index)].jmeno;
    pf::Log("LS Nastavuji soucasny level: " + jmeno);
    switch (akce) {
        case Akce::Nic:
            pf::Log("LS: Nic nedelam");
            break;
        case Akce::ZobrazPanel:
            if (PanelManager* pm = pf::FindObjectOfType<PanelManager>(); pm && panel) {
                pm->ZobrazPanel(panel.Get());
            } else {
                pf::Log("<color=red>LS: " + Name() + " nema PanelManager nebo panel</color>");
            }
            break;
        case Akce::NactiLevel:
            NactiLevel(jmeno);
            break;
    }
    // An in-game launcher present in this scene must read the newly chosen level. Passing null
    // makes its initialisation skip the wait for LevelManager.
    if (LevelSpousteniIngame* lsi = LevelSpousteniIngame::instance.Get()) {
        lsi->Init(nullptr);
    }
}

void LevelSpousteni::NactiLevel(const std::string& jmeno) {
    // Dereferenced without a test because ProvedAkci, the one caller, has already checked the
    // instance.
    LevelManager& lm = *LevelManager::instance;
    if (pf::GameObject* loading = lm.loadingPanel.Get()) {
        if (PanelManager* pm = pf::FindObjectOfType<PanelManager>()) {
            pm->ZobrazPanel(loading);
        }
    }
    // The switch counts in the editor alone. It must be cleared before PreskocPrvniNacteni reads
    // it.
    if (!pf::Device().isEditor) {
        lm.debug.ignorujPrvniNacteniScena = false;
    }
    std::string scena = jmeno;
    if (!PreskocPrvniNacteni(lm)) {
        // While this key stays set PreskocPrvniNacteni returns true, so the next press loads the
        // level's own scene.
        pf::Prefs().SetInt(kKlicPrvniNacteni, 1);
        scena = lm.prvniNacteni.scena;
    }
    // Tested after the choice, so that it covers the story's scene as well as the level's.
    if (!pf::SceneManager::IsInBuild(scena)) {
        pf::Log("<color=red>LS: scena " + scena + " neni v seznamu scen, nenacitam</color>");
        return;
    }
    pf::Log("LS: Nacitam scenu " + scena);
    pf::SceneManager::LoadScene(scena);
}

// The caller passes each result on to the next launcher in list order. Stored states 1, 0, 0 come
// out as 1, -1, 0: the second is raised because its predecessor is 1, the third is not because its
// predecessor is now -1. The raised state is shown and returned but not stored here.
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
        if (pf::RawImage* odznak = statusImage.Get()) {
            odznak->GetGameObject().SetActive(false);
            odznak->texture = {};
        }
        levelOdemcen = true;
    } else if (stav == 1) {
        ZobrazOdznak(splnen, splnenVelikost, splnenPozice);
        levelSplnen = true;
    } else if (stav == 0) {
        ZobrazOdznak(zamek, zamekVelikost, zamekPozice);
    }
    if (pf::Text* text = skoreText.Get()) {
        // Truncated to one decimal in 32-bit arithmetic, so 10.7 stays 10.7.
        const float r = zaznam.DosazeneSkore();
        // A result of 0 or less empties the label. For 12.37 the product 123.7 is cut to 123 and
        // shown as 12.3.
        text->text = r > 0.f ? pf::FloatToText(static_cast<float>(pf::TruncateToInt(r * 10.f)) / 10.f) : "";
    }
    return stav;
}

void LevelSpousteni::ZobrazOdznak(const pf::AssetRef& textura, float velikost, pf::Vector2 pozice) {
    pf::RawImage* odznak = statusImage.Get();
    if (!odznak) {
        return;
    }
    odznak->GetGameObject().SetActive(true);
    odznak->texture = textura;
    odznak->GetTransform().SetLocalScale(pf::Vector3::One * velikost);
    // A position left near zero keeps the badge where the scene put it.
    if (pozice.Magnitude() > kNejmensiPozice) {
        if (pf::RectTransform* rt = odznak->GetComponent<pf::RectTransform>()) {
            rt->SetAnchoredPosition(pozice);
        } else {
            // Without a RectTransform the x and y are local coordinates, and the old z is kept so
            // that the badge does not change its depth.
            const pf::Vector3 z = odznak->GetTransform().LocalPosition();
            odznak->GetTransform().SetLocalPosition({pozice.x, pozice.y, z.z});
        }
    }
}

void LevelSpousteni::NastavStavMety(int dosazenaMeta) {
    // Every display is switched, not just the matching one, so the stars of an earlier call
    // disappear. A count without an entry hides them all.
    for (const MetaZobrazeni& m : metaZobrazeni) {
        if (pf::GameObject* objekt = m.zobraz.Get()) {
            objekt->SetActive(m.meta == dosazenaMeta);
        }
    }
}

void LevelSpousteni::LevelZamcenDialog() {
    LevelManager::LevelZamcenDialog();
}

void LevelSpousteni::RewardOdemknutiLevelu() {
    LevelSystem* ls = LevelSystem::instance.Get();
    const int index = LevelSystemIndex();
    if (!ls || index >= static_cast<int>(ls->level.size())) {
        pf::Log("<color=red>LS: tlacitko " + Name() + " nema zaznam levelu, neodemykam</color>");
        return;
    }
    const LevelSystem::Level& zaznam = ls->level[static_cast<size_t>(index)];
    // A completed level keeps its 1; writing -1 would take the completion back.
    if (LevelSystem::VratStav(zaznam) != 1) {
        LevelSystem::UlozStav(zaznam, -1);
    }
    // Any predecessor state other than 1 would do: -2 makes the display follow the stored state
    // alone. This call also sets the flag without which the later Proved would show the locked
    // message.
    NastavStavTlacitka(-2);
    // The unlock is already stored at this point, so a missing DialogManager costs the message and
    // the offer to start, not the unlock.
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->ZobrazOkDialog(GUILokalizaceManager::LokalizaceLMRewardOdemknuti(),
                           DialogManager::Metoda(*this, &LevelSpousteni::SpustLevelPoRewardu));
    } else {
        pf::Log("<color=red>LS: chybi DialogManager pro zpravu o odemceni</color>");
    }
}

void LevelSpousteni::SpustLevelPoRewardu() {
    // Closed before Proved, so that no dialog stays up during `casNacteni` and a locked-level
    // message opened by Proved is not closed at once.
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->SchovejDialogyOkamzite();
    }
    Proved();
}

}  // namespace pondhop
