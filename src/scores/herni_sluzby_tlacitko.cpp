/*
 * Opens a leaderboard or achievement screen on a click and, when asked to, reloads the player
 * lists once the game has focus again. Proved leaves that request in vynutitNacteniPoNavratu, the
 * focus handler registered in OnStart consumes it, and NactiSeznamyHracu turns it into one load
 * per table through OculusManager.
 */
#include "scores/herni_sluzby_tlacitko.h"

#include "platform/core/app_focus.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scores/achievementy_manager.h"
#include "scores/oculus_manager.h"
#include "scores/skore_manager.h"

namespace pondhop {

void HerniSluzbyTlacitko::SeznamHracu::Reflect(pf::Fields<SeznamHracu>& f) {
    f.Add("vynutNacteni", &SeznamHracu::vynutNacteni)
        .Add("timeScope", &SeznamHracu::timeScope)
        .Add("odJakehoHrace", &SeznamHracu::odJakehoHrace)
        .Add("kolikHracu", &SeznamHracu::kolikHracu);
}

void HerniSluzbyTlacitko::Reflect(pf::Fields<HerniSluzbyTlacitko>& f) {
    f.Add("tabulka", &HerniSluzbyTlacitko::tabulka)
        .Add("indexKonkretniTabulky", &HerniSluzbyTlacitko::indexKonkretniTabulky)
        .Add("seznamHracu", &HerniSluzbyTlacitko::seznamHracu);
}

void HerniSluzbyTlacitko::Bind(pf::Methods<HerniSluzbyTlacitko>& m) {
    m.Add("Proved", &HerniSluzbyTlacitko::Proved);
}

// The phone services that would show these screens do not sign in here, and
// the headset store has no such screens, so the button is never offered.
void HerniSluzbyTlacitko::OnStart() {
    pf::AppFocus::OnChange(*this, [this](bool focused) {
        // The flag is cleared before loading, so one click leads to one reload however often the
        // focus changes afterwards.
        if (focused && vynutitNacteniPoNavratu) {
            vynutitNacteniPoNavratu = false;
            NactiSeznamyHracu();
        }
    });
    GetGameObject().SetActive(false);
}

// The service's own screen may have changed the boards; the lists load again.
void HerniSluzbyTlacitko::NactiSeznamyHracu() {
    pf::Log("HST: Vynucuji nacitani seznamy hracu");
    SkoreManager* sm = SkoreManager::instance.Get();
    OculusManager* om = OculusManager::instance.Get();
    // SkoreManager gives the number of tables and OculusManager does the loading; if either is
    // absent the request is dropped, since the flag is already cleared.
    if (!sm || !om) {
        return;
    }
    // Every table is reloaded, not just the one the button opened: with three tables the indexes
    // 0, 1 and 2 are requested, each forced by the final true.
    for (size_t i = 0; i < sm->nejlepsiSkore.size(); ++i) {
        om->SeznamHracuNacti(static_cast<int>(i), seznamHracu.kolikHracu, pf::LeaderboardFilter::All,
                             pf::LeaderboardStart::Top, true);
    }
}

void HerniSluzbyTlacitko::Proved() {
    pf::Prefs().SetInt("prvniManualniPrihlaseni", 1);
    switch (tabulka) {
        case Tabulka::Achievementy:
            if (AchievementyManager* am = AchievementyManager::instance.Get()) {
                am->ZobrazAchievementy();
            }
            // Returns instead of breaking, so opening the achievements never requests a reload of
            // the player lists.
            return;
        case Tabulka::SkoreSeznam:
            if (SkoreManager* sm = SkoreManager::instance.Get()) {
                sm->ZobrazSkoreVsechna();
            }
            break;
        case Tabulka::SkoreKonkretni:
            if (SkoreManager* sm = SkoreManager::instance.Get()) {
                sm->ZobrazSkore(indexKonkretniTabulky);
            }
            break;
    }
    if (seznamHracu.vynutNacteni) {
        vynutitNacteniPoNavratu = true;
    }
}

}  // namespace pondhop
