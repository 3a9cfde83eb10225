#include "levels/kontrola_sceny.h"

#include <algorithm>
#include <set>

#include "core/engine.h"
#include "core/engine_menu.h"
#include "core/mod_hry.h"
#include "frog/platform_manager.h"
#include "levels/level_manager.h"
#include "levels/level_spousteni_ingame.h"
#include "levels/level_system.h"
#include "levels/nacti_scenu.h"
#include "levels/nacti_scenu_init.h"
#include "settings/hudba_manager.h"
#include "settings/hudba_spoustec.h"
#include "settings/kvalita_system.h"
#include "ui/panel_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {

// The object's path from its scene root ("Canvas/Levely Panel").
std::string CestaObjektu(const pf::GameObject& objekt) {
    std::string cesta = objekt.Name();
    for (const pf::Transform* t = objekt.GetTransform().Parent(); t; t = t->Parent()) {
        cesta = t->GetGameObject().Name() + "/" + cesta;
    }
    return cesta;
}

std::string Indexovane(const std::string& pole, size_t i) {
    return pole + "[" + std::to_string(i) + "]";
}

// "<current>", "<level>" and the like stand for a scene chosen at run time.
bool JeZastupce(const std::string& jmeno) {
    return jmeno.size() >= 2 && jmeno.front() == '<' && jmeno.back() == '>';
}

// The panels that the scene's components show by a fixed name, with the
// field or component that names them.
struct PevnyPanel {
    std::string pole;
    std::string jmeno;
};

std::vector<PevnyPanel> PevnePanely(const pf::GameObject& objekt) {
    std::vector<PevnyPanel> panely;
    if (objekt.GetComponent<EngineMenu>()) {
        for (const char* jmeno : {"Hlavni menu Panel", "Nastaveni Panel", "Levely Panel", "SelfPromo Panel",
                                  "Loading Panel", "Rate It Panel", "Kampan Panel"}) {
            panely.push_back({"EngineMenu", jmeno});
        }
    }
    if (objekt.GetComponent<Engine>()) {
        panely.push_back({"Engine", "Ingame Panel"});
    }
    if (const PlatformManager* pm = objekt.GetComponent<PlatformManager>()) {
        panely.push_back({"PlatformManager.smrt.panel.panel", pm->smrt.panel.panel});
    }
    if (const LevelSpousteniIngame* lsi = objekt.GetComponent<LevelSpousteniIngame>()) {
        if (lsi->menu.akce == LevelSpousteniIngame::TypDohrani::ZmenPanel) {
            panely.push_back({"LevelSpousteniIngame.menu.panel", lsi->menu.panel});
        }
    }
    return panely;
}

}  // namespace

std::string KontrolaSceny::Text(const Misto& m) {
    return "scene error: " + m.soubor + ": object \"" + m.objekt + "\": " + m.pole + ": ";
}

void KontrolaSceny::Pridej(const pf::StagedScene& scena, const std::string& soubor) {
    std::set<std::string> panelyVeScene;
    for (const auto& objekt : scena.objects) {
        for (const PanelManager* pm : objekt->GetComponents<PanelManager>()) {
            for (const PanelManager::Panely& p : pm->panely) {
                if (const pf::GameObject* panel = p.panel.Get()) {
                    panelyVeScene.insert(panel->Name());
                }
            }
        }
    }
    for (const auto& uzel : scena.objects) {
        const pf::GameObject& objekt = *uzel;
        const std::string cesta = CestaObjektu(objekt);
        auto misto = [&](const std::string& pole) { return Misto{soubor, cesta, pole}; };

        if (const LevelSystem* ls = objekt.GetComponent<LevelSystem>()) {
            // The run-wide services are included by several boot scenes; their records count once.
            if (souborZaznamu.empty()) {
                souborZaznamu = soubor;
                for (size_t i = 0; i < ls->level.size(); ++i) {
                    zaznamy.push_back(
                        {misto(Indexovane("LevelSystem.level", i) + ".jmeno"), ls->level[i].jmeno});
                }
            }
        }
        if (const LevelManager* lm = objekt.GetComponent<LevelManager>()) {
            seznamy.push_back({misto("LevelManager.level"), lm->level.size()});
            for (size_t i = 0; i < lm->level.size(); ++i) {
                const LevelSpousteni* s = lm->level[i].levelSpousteni.Get();
                for (size_t j = 0; s && j < i; ++j) {
                    if (lm->level[j].levelSpousteni.Get() == s) {
                        chybyScen.push_back(
                            Text(misto(Indexovane("LevelManager.level", i) + ".levelSpousteni")) +
                            "launcher \"" + s->Name() + "\" is listed twice (entries " + std::to_string(j) +
                            " and " + std::to_string(i) + ")");
                    }
                }
            }
            if (lm->levelySplneny.akce == LevelManager::VseSplnenoEnum::NactiScenu) {
                cile.push_back({misto("LevelManager.levelySplneny.scena"), lm->levelySplneny.scena});
            }
            if (lm->prvniNacteni.aktivni) {
                cile.push_back({misto("LevelManager.prvniNacteni.scena"), lm->prvniNacteni.scena});
            }
        }
        if (const HudbaManager* hm = objekt.GetComponent<HudbaManager>(); hm && !maHudbu) {
            maHudbu = true;
            mistoHudby = misto("HudbaManager.kolekceSkladeb");
            for (const HudbaManager::KolekceSkladeb& k : hm->kolekceSkladeb) {
                const size_t skladeb = static_cast<size_t>(
                    std::count_if(k.seznamSkladeb.begin(), k.seznamSkladeb.end(),
                                  [](const pf::AssetRef& a) { return static_cast<bool>(a); }));
                kolekce.push_back({k.nazev, skladeb});
            }
        }
        for (const HudbaSpoustec* hs : objekt.GetComponents<HudbaSpoustec>()) {
            if (!hs->kolekce.empty() && !hs->zastavHudbu && !hs->nactiPosledniKolekci) {
                pozadavkyHudby.push_back({misto("HudbaSpoustec.kolekce"), hs->kolekce});
            }
        }
        for (const NactiScenu* ns : objekt.GetComponents<NactiScenu>()) {
            for (size_t i = 0; i < ns->scenaNactena.size(); ++i) {
                cile.push_back({misto(Indexovane("NactiScenu.scenaNactena", i)), ns->scenaNactena[i]});
            }
            for (size_t i = 0; i < ns->scenaPridana.size(); ++i) {
                cile.push_back({misto(Indexovane("NactiScenu.scenaPridana", i)), ns->scenaPridana[i]});
            }
            if (ns->nactiJednou.aktivni) {
                cile.push_back({misto("NactiScenu.nactiJednou.scena"), ns->nactiJednou.scena});
            }
            if (ns->nactiDalsiScenu) {
                cile.push_back({misto("NactiScenu.posledniScena"), ns->posledniScena});
            }
        }
        if (const NactiScenuInit* nsi = objekt.GetComponent<NactiScenuInit>()) {
            cile.push_back({misto("NactiScenuInit.scena.nactena"), nsi->scena.nactena});
            if (!nsi->scena.nactenaJednou.empty()) {
                cile.push_back({misto("NactiScenuInit.scena.nactenaJednou"), nsi->scena.nactenaJednou});
            }
        }
        if (const LevelSpousteniIngame* lsi = objekt.GetComponent<LevelSpousteniIngame>()) {
            if (lsi->menu.akce == LevelSpousteniIngame::TypDohrani::ZmenScenu) {
                cile.push_back({misto("LevelSpousteniIngame.menu.scena"), lsi->menu.scena});
            }
        }
        if (const KvalitaSystem* ks = objekt.GetComponent<KvalitaSystem>(); ks && ks->benchmark.aktivni) {
            cile.push_back({misto("KvalitaSystem.benchmark.scena"), ks->benchmark.scena});
        }
        if (const VR_System* vr = objekt.GetComponent<VR_System>(); vr && vr->nastaveni.initVRScena) {
            cile.push_back({misto("VR_System.nastaveni.scena"), vr->nastaveni.scena, true});
        }

        for (const PevnyPanel& p : PevnePanely(objekt)) {
            if (!panelyVeScene.contains(p.jmeno)) {
                chybyScen.push_back(Text(misto(p.pole)) + "shows the panel \"" + p.jmeno +
                                    "\" by name, but no panel manager of the scene lists it");
            }
        }
        for (const PanelManager* pm : objekt.GetComponents<PanelManager>()) {
            const pf::GameObject* prvni = pm->prvniPanel.Get();
            const auto zaznam =
                std::find_if(pm->panely.begin(), pm->panely.end(),
                             [&](const PanelManager::Panely& p) { return prvni && p.panel.Get() == prvni; });
            if (!prvni) {
                chybyScen.push_back(Text(misto("PanelManager.prvniPanel")) +
                                    "no first panel: the scene would not resume a game paused before it");
            } else if (zaznam == pm->panely.end()) {
                chybyScen.push_back(Text(misto("PanelManager.prvniPanel")) + "the first panel \"" +
                                    prvni->Name() + "\" is not in the panel list");
            } else if (zaznam->pauza != PanelManager::Pauza::Deaktivace) {
                chybyScen.push_back(Text(misto(Indexovane("PanelManager.panely",
                                                          static_cast<size_t>(zaznam - pm->panely.begin())) +
                                               ".pauza")) +
                                    "the first panel \"" + prvni->Name() +
                                    "\" must resume time (\"Deaktivace\"), or a game paused before the scene "
                                    "stays frozen");
            }
        }
    }
}

void KontrolaSceny::Vyhodnot(const std::vector<std::string>& sestava, std::vector<std::string>& chyby,
                             std::vector<std::string>& varovani) const {
    auto indexVSestave = [&](const std::string& jmeno) -> int {
        const auto it = std::find(sestava.begin(), sestava.end(), jmeno);
        return it == sestava.end() ? -1 : static_cast<int>(it - sestava.begin());
    };
    chyby.insert(chyby.end(), chybyScen.begin(), chybyScen.end());

    int predchozi = -1;
    std::string predchoziJmeno;
    for (const Zaznam& z : zaznamy) {
        const int index = indexVSestave(z.jmeno);
        if (index < 0) {
            chyby.push_back(Text(z.misto) + "the level scene \"" + z.jmeno + "\" is not in the build list");
            continue;
        }
        if (index < predchozi) {
            chyby.push_back(Text(z.misto) + "\"" + z.jmeno + "\" comes before \"" + predchoziJmeno +
                            "\" in the build list; the level records must follow the build order");
        }
        predchozi = index;
        predchoziJmeno = z.jmeno;
    }
    for (const Seznam& s : seznamy) {
        if (s.pocet != zaznamy.size()) {
            chyby.push_back(Text(s.misto) + std::to_string(s.pocet) + " launcher(s) for " +
                            std::to_string(zaznamy.size()) + " level record(s)" +
                            (souborZaznamu.empty() ? std::string() : " (" + souborZaznamu + ")"));
        }
    }

    if (maHudbu) {
        std::vector<std::string> potrebne = {"Menu", "Story"};
        for (const auto& mod : kModHryNames) {
            potrebne.emplace_back(mod.name);
        }
        for (const std::string& nazev : potrebne) {
            const auto k = std::find_if(kolekce.begin(), kolekce.end(),
                                        [&](const Kolekce& x) { return x.nazev == nazev; });
            if (k == kolekce.end()) {
                chyby.push_back(Text(mistoHudby) + "no collection \"" + nazev + "\"");
            } else if (k->skladeb == 0) {
                chyby.push_back(Text(mistoHudby) + "the collection \"" + nazev + "\" has no track");
            }
        }
        for (const Pozadavek& p : pozadavkyHudby) {
            if (std::none_of(kolekce.begin(), kolekce.end(),
                             [&](const Kolekce& x) { return x.nazev == p.kolekce; })) {
                chyby.push_back(Text(p.misto) + "no music collection \"" + p.kolekce + "\" (" +
                                mistoHudby.soubor + ")");
            }
        }
    }

    for (const Cil& c : cile) {
        if (JeZastupce(c.scena) || indexVSestave(c.scena) >= 0) {
            continue;
        }
        const std::string zprava = "loads the scene \"" + c.scena + "\", which is not in the build list";
        if (c.maNahradu) {
            varovani.push_back("scene warning: " + c.misto.soubor + ": object \"" + c.misto.objekt +
                               "\": " + c.misto.pole + ": " + zprava + " (it falls back to the first scene)");
        } else {
            chyby.push_back(Text(c.misto) + zprava);
        }
    }
}

}  // namespace pondhop
