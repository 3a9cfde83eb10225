/*
 * Picks the scene a run starts with and gets it loaded. `Init` lets one call through and passes
 * control to the VR system or, without one, straight to `NactiScenu`, which either runs the
 * benchmark or notes the chosen name and starts the routine that loads it.
 */
#include "levels/nacti_scenu_init.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "settings/kvalita_system.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr const char* kKlicJednou = "nactiScenuInit_jednou";
}

void NactiScenuInit::Scena::Reflect(pf::Fields<Scena>& f) {
    f.Add("nactena", &Scena::nactena).Add("nactenaJednou", &Scena::nactenaJednou);
}

void NactiScenuInit::Reflect(pf::Fields<NactiScenuInit>& f) {
    f.Add("scena", &NactiScenuInit::scena);
}

void NactiScenuInit::Init() {
    if (init) {
        return;
    }
    // Set before the hand-over, so a second call returns at once even if nothing has loaded yet.
    init = true;
    VR_System* vr = GetComponent<VR_System>();
    if (!vr) {
        vr = VR_System::instance.Get();
    }
    if (vr) {
        vr->NactiInitVR();
    } else {
        pf::Log("<color=red>NactiScenuInit: chybi VR_System, nacitam prvni scenu</color>");
        NactiScenu();
    }
}

void NactiScenuInit::NactiScenu() {
    if (KvalitaSystem* kvalita = KvalitaSystem::instance.Get();
        kvalita && kvalita->TestProvadeniBenchmarku()) {
        kvalita->ProvedBenchmark();
        return;
    }
    std::string jmeno = scena.nactena;
    // With `nactenaJednou` "A" and no stored key, this run stores 1 and loads "A"; later runs read
    // 1 and keep `nactena`.
    if (!scena.nactenaJednou.empty() && pf::Prefs().GetInt(kKlicJednou, 0) != 1) {
        pf::Prefs().SetInt(kKlicJednou, 1);
        jmeno = scena.nactenaJednou;
    }
    nacitanaScena = jmeno;
    StartRoutine(NactiPoDvouSnimcich(std::move(jmeno)));
}

pf::Routine NactiScenuInit::NactiPoDvouSnimcich(std::string jmeno) {
    co_await pf::EndOfFrame{};
    co_await pf::EndOfFrame{};
    pf::SceneManager::LoadScene(jmeno);
}

}  // namespace pondhop
