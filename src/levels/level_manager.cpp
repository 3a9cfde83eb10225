#include "levels/level_manager.h"

#include <algorithm>

#include "levels/level_system.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "scores/skore_manager.h"
#include "services/reklama_reward_manager.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/panel_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr const char* kVseSplnenoVolano = "vseSplneno_volano";
constexpr float kDialogCas = 4.f;  // s the reset and unlock messages stay
constexpr float kDialogVyska = 200.f;

void ZobrazZpravu(const std::string& text) {
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->ZobrazDialog(text);
    } else {
        pf::Log("<color=red>LM: chybi DialogManager pro zpravu: " + text + "</color>");
    }
}

// The full dialog call of the reset and unlock messages: 4 s, 200 high, no OK
// button, closing on interaction, the default window, shown at once.
void ZobrazKratkouZpravu(const std::string& text) {
    if (DialogManager* dm = DialogManager::instance.Get()) {
        dm->ZobrazDialog(text, kDialogCas, kDialogVyska, false, {}, true, {}, true);
    } else {
        pf::Log("<color=red>LM: chybi DialogManager pro zpravu: " + text + "</color>");
    }
}

void Aktivuj(const std::vector<pf::Ref<pf::GameObject>>& objekty, bool aktivni) {
    for (const auto& o : objekty) {
        if (o) {
            o->SetActive(aktivni);
        }
    }
}
}  // namespace

void LevelManager::Level::Reflect(pf::Fields<Level>& f) {
    f.Add("popis", &Level::popis).Add("levelSpousteni", &Level::levelSpousteni);
}

void LevelManager::EPPNastaveni::Reflect(pf::Fields<EPPNastaveni>& f) {
    f.Add("typPromenne", &EPPNastaveni::typPromenne)
        .Add("celkoveSkore", &EPPNastaveni::celkoveSkore)
        .Add("pocetSplnenychLevelu", &EPPNastaveni::pocetSplnenychLevelu)
        .Add("ziskaneMety", &EPPNastaveni::ziskaneMety);
}

void LevelManager::PosliSkoreNastaveni::Reflect(pf::Fields<PosliSkoreNastaveni>& f) {
    f.Add("celkoveSkore", &PosliSkoreNastaveni::celkoveSkore)
        .Add("pocetSplnenychLevelu", &PosliSkoreNastaveni::pocetSplnenychLevelu)
        .Add("ziskaneMety", &PosliSkoreNastaveni::ziskaneMety);
}

void LevelManager::TextMenu::Reflect(pf::Fields<TextMenu>& f) {
    f.Add("aktivni", &TextMenu::aktivni)
        .Add("textCelkoveSkore", &TextMenu::textCelkoveSkore)
        .Add("barvaPrePostFixu", &TextMenu::barvaPrePostFixu)
        .Add("napisPrefix", &TextMenu::napisPrefix)
        .Add("napisPostfix", &TextMenu::napisPostfix)
        .Add("barvaSkore", &TextMenu::barvaSkore)
        .Add("lokalizacePrefix", &TextMenu::lokalizacePrefix)
        .Add("lokalizacePostfix", &TextMenu::lokalizacePostfix);
}

void LevelManager::LevelySplneny::Reflect(pf::Fields<LevelySplneny>& f) {
    f.Add("akce", &LevelySplneny::akce)
        .Add("panel", &LevelySplneny::panel)
        .Add("dialog", &LevelySplneny::dialog)
        .Add("scena", &LevelySplneny::scena);
}

void LevelManager::VseOdemceno::Reflect(pf::Fields<VseOdemceno>& f) {
    f.Add("schovej", &VseOdemceno::schovej).Add("zobraz", &VseOdemceno::zobraz);
}

void LevelManager::PrvniNacteni::Reflect(pf::Fields<PrvniNacteni>& f) {
    f.Add("aktivni", &PrvniNacteni::aktivni)
        .Add("scena", &PrvniNacteni::scena)
        .Add("AR", &PrvniNacteni::AR)
        .Add("VR", &PrvniNacteni::VR);
}

void LevelManager::AutospustNastaveni::Reflect(pf::Fields<AutospustNastaveni>& f) {
    f.Add("index", &AutospustNastaveni::index)
        .Add("cas", &AutospustNastaveni::cas)
        .Add("metody", &AutospustNastaveni::metody);
}

void LevelManager::DebugLM::Reflect(pf::Fields<DebugLM>& f) {
    f.Add("provedLevelySplneny", &DebugLM::provedLevelySplneny)
        .Add("ignorujPrvniNacteniScena", &DebugLM::ignorujPrvniNacteniScena)
        .Add("autoSpust", &DebugLM::autoSpust);
}

void LevelManager::Reflect(pf::Fields<LevelManager>& f) {
    f.Add("level", &LevelManager::level)
        .Add("EPP", &LevelManager::EPP)
        .Add("posliSkore", &LevelManager::posliSkore)
        .Add("textMenu", &LevelManager::textMenu)
        .Add("levelySplneny", &LevelManager::levelySplneny)
        .Add("vseOdemceno", &LevelManager::vseOdemceno)
        .Add("doMenu", &LevelManager::doMenu)
        .Add("prvniNacteni", &LevelManager::prvniNacteni)
        .Add("loadingPanel", &LevelManager::loadingPanel)
        .Add("metyUkazatel", &LevelManager::metyUkazatel)
        .Add("debug", &LevelManager::debug);
}

void LevelManager::Bind(pf::Methods<LevelManager>& m) {
    m.Add("ProvedResetProgress", static_cast<void (LevelManager::*)()>(&LevelManager::ProvedResetProgress))
        .Add("ProvedOdemkniLevely", &LevelManager::ProvedOdemkniLevely)
        .Add("OdemkniLevely", &LevelManager::OdemkniLevely)
        .Add("ZobrazSkore", &LevelManager::ZobrazSkore)
        .Add("DebugAutoSpust", &LevelManager::DebugAutoSpust);
}

void LevelManager::OnCreate() {
    ClaimInstance(this);
}

void LevelManager::OnStart() {
    Prepocitej(false);
}

void LevelManager::SetInit(bool value) {
    init = value;
    if (value) {
        metodaPoInitu.Invoke();
    }
}

void LevelManager::Prepocitej(bool reset) {
    LevelSystem* ls = LevelSystem::instance.Get();
    if (!ls) {
        pf::Log("<color=red>LM: chybi LevelSystem, postup nepocitam (menu spustene bez Init)</color>");
        return;
    }
    vseSplneno = true;
    celkoveSkore = 0.f;
    pocetSplnenychLevelu = 0;
    ziskaneMety = 0;
    vsechnyMety = 0;
    predchoziStav = -2;

    for (size_t k = 0; k < level.size(); ++k) {
        LevelSpousteni* l = level[k].levelSpousteni.Get();
        if (l && l->cisloLevelu) {
            l->cisloLevelu->text = std::to_string(k + 1);
        }
    }
    if (!ls->level.empty() && LevelSystem::VratStav(ls->level.front()) == 0) {
        LevelSystem::UlozStav(ls->level.front(), -1);
        pf::Log("LM: Odemykam prvni level");
    }
    if (level.size() > ls->level.size()) {
        pf::Log("<color=red>LM: seznam tlacitek (" + std::to_string(level.size()) +
                ") je delsi nez seznam levelu (" + std::to_string(ls->level.size()) + "), pouzivam jen " +
                std::to_string(ls->level.size()) + "</color>");
    }
    const size_t pocet = std::min(level.size(), ls->level.size());
    for (size_t i = 0; i < pocet; ++i) {
        LevelSystem::Level& r = ls->level[i];
        r.dosazeneSkore = pf::SecurePrefs().GetFloat(r.EPP + LevelSystem::EPPpostfixSkore, 0.f);
        celkoveSkore += r.dosazeneSkore;
        const int m = LevelSystem::VratMetu(r, r.dosazeneSkore);
        ziskaneMety += m;
        LevelSpousteni* l = level[i].levelSpousteni.Get();
        if (!l) {
            pf::Log("<color=red>LM: level[" + std::to_string(i) + "] nema tlacitko</color>");
            vseSplneno = false;
            continue;
        }
        l->NastavStavMety(m);
        predchoziStav = l->NastavStavTlacitka(predchoziStav);
        if (l->levelSplnen) {
            ++pocetSplnenychLevelu;
        } else {
            vseSplneno = false;
        }
    }
    for (const LevelSystem::Level& r : ls->level) {
        int nejvic = 0;
        for (const LevelSystem::Stupne& s : r.mety.stupne) {
            nejvic = std::max(nejvic, s.meta);
        }
        vsechnyMety += nejvic;
    }
    const bool vseOdemcenoTed =
        std::all_of(ls->level.begin(), ls->level.end(),
                    [](const LevelSystem::Level& r) { return LevelSystem::VratStav(r) != 0; });
    if (vseOdemcenoTed) {
        Aktivuj(vseOdemceno.schovej, false);
        Aktivuj(vseOdemceno.zobraz, true);
    }
    if (!pf::Device().isEditor) {
        debug.provedLevelySplneny = false;
    }
    pf::Text* text = textMenu.aktivni ? textMenu.textCelkoveSkore.Get() : nullptr;
    if (vseSplneno) {
        if (text) {
            const std::string prefix =
                NejlepsiSkoreManager::Lokalizace(textMenu.napisPrefix, textMenu.lokalizacePrefix.Get());
            const std::string postfix =
                NejlepsiSkoreManager::Lokalizace(textMenu.napisPostfix, textMenu.lokalizacePostfix.Get());
            text->text = "<color=" + textMenu.barvaPrePostFixu + ">" + prefix +
                         "</color> <color=" + textMenu.barvaSkore + ">" +
                         std::to_string(pf::TruncateToInt(celkoveSkore)) +
                         "</color> <color=" + textMenu.barvaPrePostFixu + ">" + postfix + "</color>";
        }
        VseSplnenoZobraz();
        pf::Log("LM: Vsechny levely dohrany");
    } else {
        if (text) {
            text->text.clear();
        }
        pf::Log("LM: Vsechny levely nejsou dohrany mazu soucet");
    }
    UlozSoucty(reset);
    if (doMenu == DoMenuNastaveni::Deaktivuj) {
        ls->SetDoMenu(false);
    }
    if (GUIZvetsujHodnotu* ukazatel = metyUkazatel.Get()) {
        ukazatel->cislo = static_cast<float>(ziskaneMety);
        ukazatel->cisloMaximum = static_cast<float>(vsechnyMety);
    }
    metodaPoInitu.Invoke();
    init = true;  // set directly: writing Init would run the callbacks a second time
}

void LevelManager::UlozSoucty(bool reset) {
    pf::PrefStore& store = pf::SecurePrefs();
    if (!vseSplneno) {
        store.DeleteKey(EPP.celkoveSkore);
    } else if (NejlepsiSkoreManager* nsm = posliSkore.celkoveSkore.Get()) {
        NastavSkore(*nsm, EPP.celkoveSkore, celkoveSkore);
    } else if (EPP.typPromenne == TypPromenne::Float) {
        store.SetFloat(EPP.celkoveSkore, celkoveSkore);
    } else {
        store.SetInt(EPP.celkoveSkore, pf::TruncateToInt(celkoveSkore));
    }
    const auto ulozPocet = [&](const pf::Ref<NejlepsiSkoreManager>& keeper, const std::string& klic,
                               int hodnota) {
        NejlepsiSkoreManager* nsm = keeper.Get();
        if (nsm && !reset) {
            NastavSkore(*nsm, klic, static_cast<float>(hodnota));
        } else {
            store.SetInt(klic, hodnota);
        }
    };
    ulozPocet(posliSkore.pocetSplnenychLevelu, EPP.pocetSplnenychLevelu, pocetSplnenychLevelu);
    ulozPocet(posliSkore.ziskaneMety, EPP.ziskaneMety, ziskaneMety);
}

void LevelManager::VseSplnenoZobraz() {
    const LevelSystem* ls = LevelSystem::instance.Get();
    if (ls && ls->DoMenu().has_value() && !*ls->DoMenu()) {
        return;
    }
    if (pf::Prefs().GetInt(kVseSplnenoVolano, 0) == 1 && !debug.provedLevelySplneny) {
        return;
    }
    pf::Prefs().SetInt(kVseSplnenoVolano, 1);
    switch (levelySplneny.akce) {
        case VseSplnenoEnum::NactiScenu:
            pf::SceneManager::LoadScene(levelySplneny.scena);
            break;
        case VseSplnenoEnum::ZobrazDialog:
            if (DialogManager* dm = DialogManager::instance.Get()) {
                dm->ZobrazOkDialog(levelySplneny.dialog);
            } else {
                pf::Log("<color=red>LM: chybi DialogManager pro zpravu: " + levelySplneny.dialog +
                        "</color>");
            }
            break;
        case VseSplnenoEnum::ZobrazPanel:
            StartRoutine(ZobrazPanelPoTrechSnimcich());
            break;
        case VseSplnenoEnum::Nic:
            break;
    }
    pf::Log("LM: Zobrazuji ze byly splneny");
}

pf::Routine LevelManager::ZobrazPanelPoTrechSnimcich() {
    for (int i = 0; i < 3; ++i) {
        co_await pf::EndOfFrame{};
    }
    PanelManager* pm = pf::FindObjectOfType<PanelManager>();
    if (pm && levelySplneny.panel) {
        pm->ZobrazPanel(levelySplneny.panel.Get(), 0.f);
    } else {
        pf::Log("<color=red>LM: chybi PanelManager nebo panel pro splnene levely</color>");
    }
}

void LevelManager::NastavSkore(NejlepsiSkoreManager& nsm, const std::string& klic, float skore) {
    nsm.ZapisNejlepsiSkore(skore);
    SkoreManager* sm = SkoreManager::instance.Get();
    if (!sm) {
        return;
    }
    for (size_t j = 0; j < sm->nejlepsiSkore.size(); ++j) {
        if (sm->nejlepsiSkore[j].klicSkore == klic) {
            sm->PosliSkore(static_cast<int>(j));
        }
    }
}

void LevelManager::ProvedResetProgress() {
    ProvedResetProgress(true);
}

void LevelManager::ProvedResetProgress(bool dialog) {
    if (LevelSystem* ls = LevelSystem::instance.Get()) {
        for (const LevelSystem::Level& r : ls->level) {
            pf::SecurePrefs().DeleteKey(r.EPP);
            pf::SecurePrefs().DeleteKey(r.EPP + LevelSystem::EPPpostfixSkore);
        }
    }
    for (const Level& l : level) {
        if (LevelSpousteni* s = l.levelSpousteni.Get()) {
            s->levelSplnen = false;
            s->levelOdemcen = false;
        }
    }
    Prepocitej(true);
    if (dialog) {
        ZobrazKratkouZpravu(GUILokalizaceManager::LokalizaceProgressReset());
    }
    pf::Log("LM: Reset Progress");
}

void LevelManager::ProvedOdemkniLevely() {
    ZobrazKratkouZpravu(GUILokalizaceManager::LokalizaceOdemceno());
    OdemkniLevely();
}

void LevelManager::OdemkniLevely() {
    StartRoutine(OdemkniPoInitu());
}

pf::Routine LevelManager::OdemkniPoInitu() {
    if (!init) {
        co_await pf::WaitUntil{[this] { return init; }};
    }
    if (LevelSystem* ls = LevelSystem::instance.Get()) {
        for (const LevelSystem::Level& r : ls->level) {
            if (LevelSystem::VratStav(r) == 0) {
                LevelSystem::UlozStav(r, -1);
            }
        }
    }
    Prepocitej(false);
}

void LevelManager::LevelZamcenDialog() {
    const ReklamaRewardManager* reklamy = ReklamaRewardManager::instance.Get();
    const bool vrReklama = VR_System::MamVR() && !VR_System::MamStandaloneVR() && reklamy &&
                           reklamy->rewardReklamaVR.empty() && !reklamy->rewardReklama.empty() &&
                           !ReklamaRewardManager::Deaktivace();
    ZobrazZpravu(vrReklama ? GUILokalizaceManager::LokalizaceLMLevelZamcenVR()
                           : GUILokalizaceManager::LokalizaceLMLevelZamcen());
}

void LevelManager::ZobrazSkore(int indexTabulky) {
    if (!vseSplneno) {
        ZobrazZpravu(GUILokalizaceManager::LokalizaceLMVseMusiBytDohrano());
    } else if (SkoreManager* sm = SkoreManager::instance.Get()) {
        sm->ZobrazSkore(indexTabulky);
    } else {
        pf::Log("<color=red>LM: chybi SkoreManager, tabulku nezobrazim</color>");
    }
}

void LevelManager::DebugAutoSpust() {
    StartRoutine(AutoSpust());
}

pf::Routine LevelManager::AutoSpust() {
    co_await pf::WaitRealSeconds{debug.autoSpust.cas};
    if (debug.autoSpust.metody.HasEntries()) {
        debug.autoSpust.metody.Invoke();
    }
    const int index = debug.autoSpust.index;
    if (index < 0 || index >= static_cast<int>(level.size()) ||
        !level[static_cast<size_t>(index)].levelSpousteni) {
        pf::Log("<color=red>LM: autoSpust index " + std::to_string(index) + " nema tlacitko</color>");
        co_return;
    }
    level[static_cast<size_t>(index)].levelSpousteni->Proved();
}

}  // namespace pondhop
