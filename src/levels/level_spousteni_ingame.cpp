/*
 * Runs the level flow inside a scene: it matches the current level to the scene, records
 * completion, unlocks the next level, and moves to another level, restarts or returns to the menu.
 * The current level is an index kept in LevelSystem; a move changes it first and then restarts the
 * open scene or loads the one named by the record's `jmeno`. Stored states are 1 completed, -1
 * unlocked and 0 locked, and the next level's state drives both the lock label and the test in
 * DalsiLevel. Initialisation is a routine because it may have to wait for LevelManager's first
 * recomputation.
 */
#include "levels/level_spousteni_ingame.h"

#include "levels/level_manager.h"
#include "levels/level_system.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "services/analytics_manager.h"
#include "services/reklama_manager.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"

namespace pondhop {

namespace {
constexpr const char* kUdalost = "Level Manager";

// Empty entries are skipped, so a list from the scene may have gaps.
void Aktivuj(const std::vector<pf::Ref<pf::GameObject>>& objekty, bool aktivni) {
    for (const auto& o : objekty) {
        if (o) {
            o->SetActive(aktivni);
        }
    }
}

LevelSystem* Levely() {
    return LevelSystem::instance.Get();
}
}  // namespace

void LevelSpousteniIngame::MetaZobrazeni::Reflect(pf::Fields<MetaZobrazeni>& f) {
    f.Add("meta", &MetaZobrazeni::meta).Add("zobraz", &MetaZobrazeni::zobraz);
}

void LevelSpousteniIngame::PreskoceniPopisek::Reflect(pf::Fields<PreskoceniPopisek>& f) {
    f.Add("dalsi", &PreskoceniPopisek::dalsi)
        .Add("posledni", &PreskoceniPopisek::posledni)
        .Add("odemkniReklamou", &PreskoceniPopisek::odemkniReklamou)
        .Add("zamek", &PreskoceniPopisek::zamek);
}

void LevelSpousteniIngame::DalsiPredchoziLevel::Reflect(pf::Fields<DalsiPredchoziLevel>& f) {
    f.Add("akce", &DalsiPredchoziLevel::akce)
        .Add("loadingGUIJinaScena", &DalsiPredchoziLevel::loadingGUIJinaScena)
        .Add("okDialogOdemceni", &DalsiPredchoziLevel::okDialogOdemceni)
        .Add("preskoceniPopisek", &DalsiPredchoziLevel::preskoceniPopisek);
}

void LevelSpousteniIngame::RestartLevel::Reflect(pf::Fields<RestartLevel>& f) {
    f.Add("provedRestart", &RestartLevel::provedRestart)
        .Add("loadingGUI", &RestartLevel::loadingGUI)
        .Add("metoda", &RestartLevel::metoda);
}

void LevelSpousteniIngame::Menu::Reflect(pf::Fields<Menu>& f) {
    f.Add("akce", &Menu::akce)
        .Add("scena", &Menu::scena)
        .Add("panel", &Menu::panel)
        .Add("loadingGUI", &Menu::loadingGUI)
        .Add("metoda", &Menu::metoda);
}

void LevelSpousteniIngame::Panely::Reflect(pf::Fields<Panely>& f) {
    f.Add("dohranoPanel", &Panely::dohranoPanel)
        .Add("dohranoPanelCas", &Panely::dohranoPanelCas)
        .Add("loadingPanel", &Panely::loadingPanel)
        .Add("panelManager", &Panely::panelManager);
}

void LevelSpousteniIngame::Reflect(pf::Fields<LevelSpousteniIngame>& f) {
    f.Add("metaZobrazeni", &LevelSpousteniIngame::metaZobrazeni)
        .Add("metodaSpusteni", &LevelSpousteniIngame::metodaSpusteni)
        .Add("dalsiPredchoziLevel", &LevelSpousteniIngame::dalsiPredchoziLevel)
        .Add("restartLevel", &LevelSpousteniIngame::restartLevel)
        .Add("menu", &LevelSpousteniIngame::menu)
        .Add("panely", &LevelSpousteniIngame::panely);
}

void LevelSpousteniIngame::Bind(pf::Methods<LevelSpousteniIngame>& m) {
    // The cast picks the overload without arguments, so a caller by name gets `bezReklamy` false
    // and with it the lock test.
    m.Add("DalsiLevel", static_cast<void (LevelSpousteniIngame::*)()>(&LevelSpousteniIngame::DalsiLevel))
        .Add("PredchoziLevel", &LevelSpousteniIngame::PredchoziLevel)
        .Add("PrechoziLevel", &LevelSpousteniIngame::PrechoziLevel)
        .Add("RestartLevelu", &LevelSpousteniIngame::RestartLevelu)
        .Add("DoMenu", &LevelSpousteniIngame::DoMenu)
        .Add("RewardOdemknutiLevelu", &LevelSpousteniIngame::RewardOdemknutiLevelu)
        .Add("SpustLevelPoRewardu", &LevelSpousteniIngame::SpustLevelPoRewardu)
        .Add("NastavStavMety", &LevelSpousteniIngame::NastavStavMety)
        .Add("NastavPopisekPreskoceni", &LevelSpousteniIngame::NastavPopisekPreskoceni)
        .Add("LoadingGUI", &LevelSpousteniIngame::LoadingGUI);
}

void LevelSpousteniIngame::OnCreate() {
    ClaimInstance(this);
    LevelManager* lm = pf::FindObjectOfType<LevelManager>();
    levelManager = lm;
    // Without a LevelManager there is nothing to wait for and initialisation starts at once. With
    // one it starts here only after a restart or a move to another level; otherwise it is left to
    // a call of Init, such as the one in LevelSpousteni::ProvedAkci.
    if (!lm) {
        StartRoutine(InitCoroutine(nullptr));
    } else if (restartDalsiVolej) {
        // Cleared at once, so one restart request serves one creation.
        restartDalsiVolej = false;
        pf::Log("LSI: Tlacitko ve scene");
        StartRoutine(InitCoroutine(lm));
    }
}

void LevelSpousteniIngame::Init(LevelManager* lm) {
    StartRoutine(InitCoroutine(lm));
}

// `lm` is taken by value as a Ref because the routine outlives the call and the manager may be
// gone when it resumes.
pf::Routine LevelSpousteniIngame::InitCoroutine(pf::Ref<LevelManager> lm) {
    LevelSystem* ls = Levely();
    if (!ls) {
        co_return;
    }
    // Has to come first: the label and the analytics keys below are read from the current level.
    UkazNaSoucasnouScenu(*ls);
    if (!panely.panelManager) {
        panely.panelManager = pf::FindObjectOfType<PanelManager>();
    }
    if (lm) {
        // The wait also ends when the manager disappears; testing Init alone would then touch an
        // empty reference.
        co_await pf::WaitUntil{[lm] { return !lm || lm->Init(); }};
    }
    if (metodaSpusteni.HasEntries()) {
        metodaSpusteni.Invoke();
    }
    // Tested again because `lm` may have become empty during the wait.
    if (lm) {
        StartRoutine(PopisekPoInitu(lm));
    } else {
        NastavPopisekPreskoceni();
    }
    if (const LevelSystem::Level* r = ls->SoucasnyLevel()) {
        // LevelSplnenBezMety builds both keys again from the same prefixes, so a change of
        // spelling must be made in both places.
        analytikaPocitadloKlic = "LevelSplnenPocitadloAnalytika_" + r->jmeno;
        analytikaLevelSplnenKlic = "LevelSplnenAnalytika_" + r->jmeno;
        // Counts initialisations up to the first completion. Three attempts with the third
        // completed leave 3, which is the number reported; later runs no longer add to it.
        if (pf::Prefs().GetInt(analytikaLevelSplnenKlic, 0) != 1) {
            pf::Prefs().SetInt(analytikaPocitadloKlic, pf::Prefs().GetInt(analytikaPocitadloKlic, 0) + 1);
        }
    }
    co_await pf::NextFrame{};
}

void LevelSpousteniIngame::UkazNaSoucasnouScenu(LevelSystem& ls) {
    // A level scene opened without the menu (a development start, the demo)
    // would otherwise be recorded under whatever level the index last named.
    const std::string& scena = pf::SceneManager::ActiveSceneName();
    // A current record that already fits is kept, even if an earlier record has the same name.
    if (ls.SoucasnyLevel() && ls.SoucasnyLevel()->jmeno == scena) {
        return;
    }
    // The first record with the scene's name wins. Without a match the index stays as it was,
    // which levels sharing one scene under other names depend on.
    for (size_t i = 0; i < ls.level.size(); ++i) {
        if (ls.level[i].jmeno == scena) {
            ls.SetSoucasnyLevelIndex(static_cast<int>(i));
            pf::Log("LSI: soucasny level podle sceny " + scena);
            return;
        }
    }
}

// The label is set even if the manager vanished meanwhile, since it depends on LevelSystem alone.
pf::Routine LevelSpousteniIngame::PopisekPoInitu(pf::Ref<LevelManager> lm) {
    co_await pf::WaitUntil{[lm] { return !lm || lm->Init(); }};
    NastavPopisekPreskoceni();
}

// The stars are set before the common completion steps, so they are right when `dohranoPanel`
// opens. `skoreProMetu` merely selects the stars; it is not stored here.
void LevelSpousteniIngame::LevelSplnen(float skoreProMetu) {
    if (LevelSystem* ls = Levely(); ls && ls->SoucasnyLevel()) {
        NastavStavMety(LevelSystem::VratMetu(*ls->SoucasnyLevel(), skoreProMetu));
    }
    LevelSplnenBezMety();
}

void LevelSpousteniIngame::LevelSplnen() {
    LevelSplnenBezMety();
}

void LevelSpousteniIngame::LevelSplnenBezMety() {
    LevelSystem* ls = Levely();
    const LevelSystem::Level* r = ls ? ls->SoucasnyLevel() : nullptr;
    if (r) {
        LevelSystem::UlozStav(*r, 1);
        const std::string splnenKlic = "LevelSplnenAnalytika_" + r->jmeno;
        // The stored key limits the two events to the first completion of this level; replays skip
        // the block.
        if (pf::Prefs().GetInt(splnenKlic, 0) != 1) {
            pf::Prefs().SetInt(splnenKlic, 1);
            if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
                analytika->Udalost(kUdalost, "Level Splnen", r->jmeno);
                analytika->Udalost(kUdalost, "Level Splnen", r->jmeno, "Pocet Pokusu",
                                   pf::Prefs().GetInt("LevelSplnenPocitadloAnalytika_" + r->jmeno, 0));
            }
        }
        pf::Log("LevelIngame: Level splnen (" + r->jmeno + ")");
        const LevelSystem::Level* dalsi = ls->DalsiLevel();
        // Only a locked next level is raised: 0 becomes -1, while -1 and 1 stay, so replaying an
        // old level does not undo the completion of the one after it.
        if (LevelSystem::VratStav(*dalsi) == 0) {
            LevelSystem::UlozStav(*dalsi, -1);
            pf::Log("LevelIngame: Odemykam dalsi level (" + dalsi->jmeno + ")");
        }
    } else {
        pf::Log("<color=red>LSI: chybi LevelSystem nebo zaznam levelu, splneni neukladam</color>");
    }
    if (!panely.panelManager) {
        panely.panelManager = pf::FindObjectOfType<PanelManager>();
    }
    if (panely.dohranoPanel && panely.panelManager) {
        panely.panelManager->ZobrazPanel(panely.dohranoPanel.Get(), panely.dohranoPanelCas);
    }
    // Comes after the unlock above, so the lock objects go off as soon as the next level has
    // become available.
    NastavPopisekPreskoceni();
}

void LevelSpousteniIngame::NastavPopisekPreskoceni() {
    LevelSystem* ls = Levely();
    if (!ls) {
        return;
    }
    const PreskoceniPopisek& p = dalsiPredchoziLevel.preskoceniPopisek;
    // With an empty `posledni` list the last level falls back to the ordinary next-level label.
    if (!p.posledni.empty() && ls->PosledniLevel()) {
        Aktivuj(p.zamek, false);
        Aktivuj(p.dalsi, false);
        Aktivuj(p.posledni, true);
        pf::Log("LSI: Popisek posledni level");
    } else {
        Aktivuj(p.zamek, DalsiLevelZamcen());
        Aktivuj(p.dalsi, true);
        // Runs after `dalsi` is shown, so an object placed in both lists ends up hidden here,
        // while on the last level the opposite order leaves it visible.
        Aktivuj(p.posledni, false);
        pf::Log("LSI: Popisek dalsi level");
    }
    Aktivuj(p.odemkniReklamou, false);
}

void LevelSpousteniIngame::NastavStavMety(int dosazenaMeta) {
    // With entries for 1, 2 and 3 and `dosazenaMeta` 2, display 2 goes on and the others off; 0
    // turns all three off.
    for (const MetaZobrazeni& m : metaZobrazeni) {
        if (m.zobraz) {
            m.zobraz->SetActive(m.meta == dosazenaMeta);
        }
    }
}

void LevelSpousteniIngame::DalsiLevel() {
    DalsiLevel(false);
}

void LevelSpousteniIngame::DalsiLevel(bool bezReklamy) {
    if (ReklamaManager::JeReklamaZobrazena()) {
        return;
    }
    LevelSystem* ls = Levely();
    if (!ls || !ls->DalsiLevel()) {
        pf::Log("<color=red>LSI: chybi LevelSystem nebo zaznam levelu, vracim se do menu</color>");
        DoMenu();
        return;
    }
    // Must be tested before SpustDalsiLevel, which adds 1 to the index without looking for the end
    // of the list.
    if (ls->PosledniLevel()) {
        pf::Log("LevelIngame: Posledni level, vracim se do menu");
        DoMenu();
        return;
    }
    pf::Log("LevelIngame: Dalsi level bude: " + ls->DalsiLevel()->jmeno);
    // This path replaces the lock test: the next level is stored as unlocked first, so it remains
    // available after the player leaves it.
    if (bezReklamy) {
        pf::Log("LevelIngame: Reklama potlacena, odemykam a spoustim ...");
        OdemkniDalsi();
    } else if (DalsiLevelZamcen()) {
        LevelManager::LevelZamcenDialog();
        return;
    } else {
        pf::Log("LevelIngame: Level odemknut, spoustim ...");
    }
    SpustDalsiLevel();
}

// Needs an existing LevelSystem; both callers have checked it together with the next record.
void LevelSpousteniIngame::SpustDalsiLevel() {
    LevelSystem* ls = Levely();
    ls->SetSoucasnyLevelIndex(ls->SoucasnyLevelIndex() + 1);
    // Tells the next OnCreate to initialise even when its scene holds a LevelManager.
    restartDalsiVolej = true;
    // In the same-scene mode the index alone tells the restarted scene which level to play, so it
    // had to be changed before this point.
    if (dalsiPredchoziLevel.akce == TypSpousteni::StejnaScena) {
        RestartLevelu();
        return;
    }
    NactiLevel();
}

// Loads the current record's scene (after another level was chosen).
void LevelSpousteniIngame::NactiLevel() {
    if (dalsiPredchoziLevel.loadingGUIJinaScena) {
        LoadingGUI();
    }
    const pf::Status stav = pf::SceneManager::LoadScene(Levely()->SoucasnyLevel()->jmeno);
    // A failed load ends in the menu instead of leaving the player behind a loading panel. This
    // branch returns early because DoMenu closes the dialogs itself.
    if (!stav) {
        pf::Log("<color=red>LSI: level nelze nacist (" + stav.reason + "), vracim se do menu</color>");
        DoMenu();
        return;
    }
    SchovejDialogy();
}

void LevelSpousteniIngame::PredchoziLevel() {
    if (ReklamaManager::JeReklamaZobrazena()) {
        return;
    }
    LevelSystem* ls = Levely();
    if (!ls || !ls->SoucasnyLevel()) {
        pf::Log("<color=red>LSI: chybi LevelSystem nebo zaznam levelu, vracim se do menu</color>");
        DoMenu();
        return;
    }
    // Unlike DalsiLevel, going back has no lock test. From index 3 record 2 becomes current before
    // anything is loaded.
    ls->SetSoucasnyLevelIndex(ls->SoucasnyLevelIndex() - 1);
    if (dalsiPredchoziLevel.akce == TypSpousteni::StejnaScena) {
        RestartLevelu();
        return;
    }
    NactiLevel();
}

// A second bound name for the same move. The log asks for PredchoziLevel instead, but callers by
// this name still depend on it.
void LevelSpousteniIngame::PrechoziLevel() {
    PredchoziLevel();
    pf::Log("<color=yellow>VOLEJ RADEJI PREDCHOZI LEVEL!</color>");
}

void LevelSpousteniIngame::RestartLevelu() {
    if (ReklamaManager::JeReklamaZobrazena()) {
        return;
    }
    restartDalsiVolej = true;
    if (restartLevel.loadingGUI) {
        LoadingGUI();
    }
    // Runs before the reload, while the objects of the present scene still exist.
    if (restartLevel.metoda.HasEntries()) {
        restartLevel.metoda.Invoke();
    }
    // With `provedRestart` off the scene stays loaded and the restart is up to `metoda`.
    if (restartLevel.provedRestart) {
        pf::SceneManager::LoadScene(pf::SceneManager::ActiveSceneName());
    }
    SchovejDialogy();
}

void LevelSpousteniIngame::DoMenu() {
    if (ReklamaManager::JeReklamaZobrazena()) {
        return;
    }
    LevelSystem* ls = Levely();
    if (ls) {
        ls->SetDoMenu(true);
        const LevelSystem::Level* r = ls->SoucasnyLevel();
        AnalyticsManager* analytika = AnalyticsManager::instance.Get();
        // A return from the last level is not reported, because DalsiLevel itself ends in the menu
        // there.
        if (r && analytika && !ls->PosledniLevel()) {
            analytika->Udalost(kUdalost, "Navrat do Menu", r->jmeno);
        }
    }
    if (menu.loadingGUI) {
        LoadingGUI();
    }
    // Runs before the panel or scene changes; with NedelejNic it is the place for a custom way
    // back.
    if (menu.metoda.HasEntries()) {
        menu.metoda.Invoke();
    }
    switch (menu.akce) {
        case TypDohrani::ZmenPanel:
            if (PanelManager* pm = pf::FindObjectOfType<PanelManager>()) {
                pm->ZobrazPanel(menu.panel);
            }
            break;
        case TypDohrani::ZmenScenu:
            pf::SceneManager::LoadScene(menu.scena);
            break;
        case TypDohrani::NedelejNic:
            break;
    }
    SchovejDialogy();
}

void LevelSpousteniIngame::OdemkniDalsi() {
    // A completed next level keeps its 1. For 0 the value becomes -1, and for -1 the write changes
    // nothing.
    if (LevelSystem* ls = Levely(); ls && ls->DalsiLevel() && LevelSystem::VratStav(*ls->DalsiLevel()) != 1) {
        LevelSystem::UlozStav(*ls->DalsiLevel(), -1);
    }
}

void LevelSpousteniIngame::RewardOdemknutiLevelu() {
    // Stored before any dialog, so the reward holds even if the dialog is missing or is closed
    // without OK.
    OdemkniDalsi();
    DialogManager* dm = DialogManager::instance.Get();
    if (!dm) {
        pf::Log("<color=red>LSI: chybi DialogManager pro zpravu o odemceni</color>");
        return;
    }
    if (dalsiPredchoziLevel.okDialogOdemceni) {
        // The callback holds a Ref and tests it, since the dialog may be answered after this
        // component is gone; a captured `this` would then dangle.
        pf::Ref<LevelSpousteniIngame> ja = this;
        dm->ZobrazOkDialog(GUILokalizaceManager::LokalizaceLMRewardOdemknuti(), [ja] {
            if (ja) {
                ja->SpustLevelPoRewardu();
            }
        });
    } else {
        // A message without a start offer: the player goes on through DalsiLevel, whose lock test
        // now passes.
        dm->ZobrazDialog(GUILokalizaceManager::LokalizaceLMRewardOdemknuti());
    }
}

// Goes straight to SpustDalsiLevel without a lock test, because RewardOdemknutiLevelu has already
// stored the unlock.
void LevelSpousteniIngame::SpustLevelPoRewardu() {
    LevelSystem* ls = Levely();
    if (!ls || !ls->DalsiLevel()) {
        pf::Log("<color=red>LSI: chybi LevelSystem nebo zaznam levelu</color>");
        return;
    }
    pf::Log("LevelIngame: Automaticky spoustim odemknuty level: " + ls->DalsiLevel()->jmeno);
    SpustDalsiLevel();
}

void LevelSpousteniIngame::LoadingGUI() {
    // Looked up when first needed and kept, so a reference set in the scene takes precedence.
    if (!panely.panelManager) {
        panely.panelManager = pf::FindObjectOfType<PanelManager>();
    }
    if (panely.loadingPanel && panely.panelManager) {
        panely.panelManager->ZobrazPanel(panely.loadingPanel.Get());
    }
}

void LevelSpousteniIngame::SchovejDialogy() {
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->SchovejDialogyOkamzite();
    }
}

bool LevelSpousteniIngame::DalsiLevelZamcen() const {
    LevelSystem* ls = Levely();
    // Only a stored 0 counts as locked. A missing system or record gives false, so DalsiLevel has
    // to rule those out before it relies on this answer.
    return ls && ls->DalsiLevel() && LevelSystem::VratStav(*ls->DalsiLevel()) == 0;
}

int LevelSpousteniIngame::VratOdmenuPlatidlo() const {
    LevelSystem* ls = Levely();
    // Reads the amount only and credits nothing; without a current record it is 0.
    return ls && ls->SoucasnyLevel() ? ls->SoucasnyLevel()->odmena.platidlo : 0;
}

std::string LevelSpousteniIngame::VratOdmenaPP() const {
    LevelSystem* ls = Levely();
    // The key is the record's `EPP` with a suffix: "level3" gives "level3_odmena". An empty result
    // means there is no current record, so the caller should test for it before using the key.
    return ls && ls->SoucasnyLevel() ? ls->SoucasnyLevel()->EPP + "_odmena" : "";
}

}  // namespace pondhop
