/*
 * Decides whether a scene load may go ahead, then requests it. A run starts on creation, on start
 * or from a bound call, and passes its checks in a fixed order: once-per-run key, searched object,
 * editor mode. The loading step, reached directly or through the delay routine, shows the panel
 * first and then requests the scenes. The once-per-run keys are shared by all instances in memory,
 * while the one-time load is remembered in the preferences.
 */
#include "levels/nacti_scenu.h"

#include "levels/level_system.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "ui/panel_manager.h"

namespace pondhop {

namespace {
constexpr const char* kSoucasna = "<current>";
constexpr const char* kAutomaticky = "<automatic>";
constexpr const char* kLevel = "<level>";

// "<level>" stands for the registry's current level ("Menu" without a registry).
std::string Cil(const std::string& jmeno) {
    if (jmeno != kLevel) {
        return jmeno;
    }
    LevelSystem* ls = LevelSystem::instance.Get();
    // A registry with no levels returns nullptr here, so it ends in "Menu" just like a missing
    // registry.
    const LevelSystem::Level* l = ls ? ls->SoucasnyLevel() : nullptr;
    return l ? l->jmeno : "Menu";
}

void NahradSoucasnou(std::vector<std::string>& seznam) {
    for (std::string& jmeno : seznam) {
        if (jmeno == kSoucasna) {
            jmeno = pf::SceneManager::ActiveSceneName();
        }
    }
}
}  // namespace

void NactiScenu::NactiJednou::Reflect(pf::Fields<NactiJednou>& f) {
    f.Add("debug", &NactiJednou::debug)
        .Add("aktivni", &NactiJednou::aktivni)
        .Add("scena", &NactiJednou::scena);
}

void NactiScenu::Reflect(pf::Fields<NactiScenu>& f) {
    f.Add("popis", &NactiScenu::popis)
        .Add("autoProvadeni", &NactiScenu::autoProvadeni)
        .Add("provadeni", &NactiScenu::provadeni)
        .Add("provedPouzeJednou", &NactiScenu::provedPouzeJednou)
        .Add("klicProvedeniJednou", &NactiScenu::klicProvedeniJednou)
        .Add("provedPouzeKdyzChybi", &NactiScenu::provedPouzeKdyzChybi)
        .Add("hledanyObjekt", &NactiScenu::hledanyObjekt)
        .Add("provedSeSpozdenim", &NactiScenu::provedSeSpozdenim)
        .Add("casSpozdeni", &NactiScenu::casSpozdeni)
        .Add("panel", &NactiScenu::panel)
        .Add("nactiJednou", &NactiScenu::nactiJednou)
        .Add("nactiDalsiScenu", &NactiScenu::nactiDalsiScenu)
        .Add("posledniScena", &NactiScenu::posledniScena)
        .Add("scenaNactena", &NactiScenu::scenaNactena)
        .Add("scenaPridana", &NactiScenu::scenaPridana);
}

void NactiScenu::Bind(pf::Methods<NactiScenu>& m) {
    // The casts pick one overload each; both are bound under the same name and differ in their
    // argument.
    m.Add("Proved", static_cast<void (NactiScenu::*)()>(&NactiScenu::Proved))
        .Add("Proved", static_cast<void (NactiScenu::*)(const std::string&)>(&NactiScenu::Proved));
}

void NactiScenu::OnCreate() {
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}

void NactiScenu::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved();
    }
}

void NactiScenu::Proved(const std::string& jmenoSceny) {
    scenaNactena = {jmenoSceny};
    Proved();
}

void NactiScenu::Proved() {
    if (provedPouzeJednou && klicProvedeniJednou == kAutomaticky) {
        // Made before "<current>" is replaced, so such an entry enters the key as written.
        std::string klic;
        for (const std::string& jmeno : scenaNactena) {
            klic += jmeno + "_";
        }
        for (const std::string& jmeno : scenaPridana) {
            klic += jmeno + "_";
        }
        // With the default lists, an object named Loader in scene Level1 gets
        // "InitMenu_InitLevel_<current>_SYSTEMLoader_Level1".
        klic += pf::ReplaceAll(hledanyObjekt, " ", "_") + Name() + "_" + pf::SceneManager::ActiveSceneName();
        // Overwriting the placeholder fixes the key, so later runs of this component reuse it even
        // if the lists have changed.
        klicProvedeniJednou = klic;
    }
    NahradSoucasnou(scenaNactena);
    NahradSoucasnou(scenaPridana);
    if (provedPouzeJednou) {
        if (provedPouzeJednouProvedeno.contains(klicProvedeniJednou)) {
            return;
        }
        // Recorded before any load is requested. The map outlives this component, so a new copy
        // with the same key, made when the scene loads again, stops at the check above.
        provedPouzeJednouProvedeno[klicProvedeniJednou] = true;
    }
    // The default list ends with the active scene itself, whose loader then runs again; finding
    // the object is what ends that cycle.
    if (provedPouzeKdyzChybi && pf::Find(hledanyObjekt)) {
        return;
    }
    const bool editor = pf::Device().isEditor;
    switch (provadeni) {
        case Provadeni::GameplayAEditor:
            break;
        case Provadeni::Gameplay:
            if (editor) {
                return;
            }
            break;
        case Provadeni::JenEditor:
            if (!editor) {
                return;
            }
            break;
        // Reached when the stored number matches none of the enum's values.
        default:
            pf::Log("<color=red>NactiScenu: " + Name() + " ma neznamou hodnotu provadeni " +
                    std::to_string(static_cast<int>(provadeni)) + ", nenacitam</color>");
            return;
    }
    if (provedSeSpozdenim) {
        StartRoutine(NactiSeSpozdenim());
    } else {
        Nacti();
    }
}

pf::Routine NactiScenu::NactiSeSpozdenim() {
    if (casSpozdeni > 0.f) {
        co_await pf::WaitRealSeconds{casSpozdeni};
    } else {
        // Without a positive delay the routine still waits for the end of the frame, so the loads
        // are not requested inside the caller's own step.
        co_await pf::EndOfFrame{};
    }
    Nacti();
}

void NactiScenu::Nacti() {
    if (!pf::Device().isEditor) {
        nactiJednou.debug = false;
    }
    // A missing panel manager is only logged; the loads below still go ahead.
    if (pf::GameObject* p = panel.Get()) {
        if (PanelManager* pm = pf::FindObjectOfType<PanelManager>()) {
            pm->ZobrazPanel(p);
        } else {
            pf::Log("<color=red>NactiScenu: " + Name() + " nenasel PanelManager pro panel " + p->Name() +
                    "</color>");
        }
    }
    // The key joins scene and object name, so loaders with the same name in one scene share a
    // single one-time load.
    const std::string klicJednou = pf::SceneManager::ActiveSceneName() + "_" + Name();
    // The stored 1 makes later runs fall through to the loads below. With debug on, the branch is
    // taken whatever is stored, and without aktivni it just writes the key and ends.
    if (nactiJednou.debug || (nactiJednou.aktivni && pf::Prefs().GetInt(klicJednou, 0) != 1)) {
        pf::Prefs().SetInt(klicJednou, 1);
        if (nactiJednou.aktivni) {
            pf::SceneManager::LoadScene(nactiJednou.scena);
        }
        return;
    }
    if (nactiDalsiScenu) {
        const int index = pf::SceneManager::ActiveSceneBuildIndex();
        // Build indices start at 0: with 5 scenes, index 4 is the last and loads posledniScena,
        // while index 2 loads 3.
        if (index == pf::SceneManager::SceneCountInBuild() - 1) {
            pf::SceneManager::LoadScene(posledniScena);
        } else {
            pf::SceneManager::LoadScene(index + 1);
        }
    }
    for (const std::string& jmeno : scenaNactena) {
        const std::string cil = Cil(jmeno);
        pf::Log("Nacitam scenu: " + cil);
        if (!pf::SceneManager::LoadScene(cil)) {
            // The list is a chain (boot scenes, then the scene itself): going on
            // past a broken link would reload this scene, and with it this
            // loader, for ever.
            pf::Log("<color=red>NactiScenu: " + Name() + ": scene \"" + cil +
                    "\" failed to load, the rest of the list is skipped</color>");
            // This also leaves out the additive scenes.
            return;
        }
    }
    // These names are passed on as they stand, so "<level>" is not resolved here. The result of
    // each load is ignored, and one failure does not stop the rest.
    for (const std::string& jmeno : scenaPridana) {
        pf::Log("Pridavam scenu: " + jmeno);
        pf::SceneManager::LoadScene(jmeno, pf::LoadMode::Additive);
    }
}

}  // namespace pondhop
