/*
 * Sequences the rating prompt's decision behind two waits: the menu's first panel, then the level
 * data. OnCreate can also hook the same decision to the level manager's post-init callbacks, while
 * OnStart launches the waiting routine. The rate-later action works apart from both and just
 * records the choice.
 */
#include "services/otravny_manager.h"

#include "levels/level_manager.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "ui/panel_manager.h"

namespace pondhop {

void OtravnyManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("vynutZobrazeni", &DebugNastaveni::vynutZobrazeni);
}

void OtravnyManager::Reflect(pf::Fields<OtravnyManager>& f) {
    f.Add("aktivni", &OtravnyManager::aktivni)
        .Add("autoProvadeni", &OtravnyManager::autoProvadeni)
        .Add("typTestu", &OtravnyManager::typTestu)
        .Add("typPanelu", &OtravnyManager::typPanelu)
        .Add("ratePocet", &OtravnyManager::ratePocet)
        .Add("panelManager", &OtravnyManager::panelManager)
        .Add("levelManager", &OtravnyManager::levelManager)
        .Add("ratePanel", &OtravnyManager::ratePanel)
        .Add("debug", &OtravnyManager::debug);
}

void OtravnyManager::Bind(pf::Methods<OtravnyManager>& m) {
    m.Add("ProvedRatePozdeji", &OtravnyManager::ProvedRatePozdeji);
}

void OtravnyManager::OnCreate() {
    ClaimInstance(this);
    if (!pf::Device().isEditor) {
        debug = {};
    }
    if (typTestu == TypTestu::LevelManager) {
        if (LevelManager* lm = levelManager.Get()) {
            // The callback holds a reference, not `this`, so it does nothing if this component is
            // gone when the level manager runs it.
            pf::Ref<OtravnyManager> ja(this);
            lm->metodaPoInitu.Add([ja] {
                if (OtravnyManager* om = ja.Get()) {
                    om->LevelManagerZobrazPanelyCoroutine();
                }
            });
        }
    }
}

void OtravnyManager::OnStart() {
    StartRoutine(Start());
}

pf::Routine OtravnyManager::Start() {
    co_await pf::WaitUntil{[this] {
        const PanelManager* pm = panelManager.Get();
        // A missing panel manager or an empty optional counts as "not yet", so the routine keeps
        // waiting.
        return pm && pm->PrvniPanelZobrazen().value_or(false);
    }};
    if (!autoProvadeni) {
        co_return;
    }
    // This polls the singleton, not the `levelManager` field that OnCreate uses, so an unset field
    // doesn't block it.
    co_await pf::WaitUntil{[] {
        const LevelManager* lm = LevelManager::instance.Get();
        return lm && lm->Init();
    }};
    ProvedOtravnyManager();
}

void OtravnyManager::ProvedRatePozdeji() {
    // The static flag lasts for this run and survives the component; the preference is the stored
    // part.
    ratePozdeji = true;
    pf::Prefs().SetInt("rate_zobrazen", 0);
}

}  // namespace pondhop
