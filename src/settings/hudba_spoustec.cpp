/*
 * Passes a scene's choice of music to the run's manager. Proved settles the collection and the
 * multiplier, applies the loudness at once, and then stops and restarts the music only if the
 * collection differs or a restart is forced. Loudness comes before that comparison so that a scene
 * which keeps the music going still gets its own level. The remembered collection and multiplier
 * are static, so triggers in different scenes share them.
 */
#include "settings/hudba_spoustec.h"

#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "settings/hudba_manager.h"

namespace pondhop {

void HudbaSpoustec::Reflect(pf::Fields<HudbaSpoustec>& f) {
    f.Add("zastavHudbu", &HudbaSpoustec::zastavHudbu)
        .Add("kolekce", &HudbaSpoustec::kolekce)
        .Add("nactiPosledniKolekci", &HudbaSpoustec::nactiPosledniKolekci)
        .Add("autoStart", &HudbaSpoustec::autoStart)
        .Add("predchoziHlasitostNasobicOverride", &HudbaSpoustec::predchoziHlasitostNasobicOverride)
        .Add("opetovneSpusteni", &HudbaSpoustec::opetovneSpusteni)
        .Add("hlasitostNasobic", &HudbaSpoustec::hlasitostNasobic);
}

void HudbaSpoustec::Bind(pf::Methods<HudbaSpoustec>& m) {
    m.Add("Proved", static_cast<void (HudbaSpoustec::*)()>(&HudbaSpoustec::Proved))
        .Add("ProvedKolekci",
             static_cast<void (HudbaSpoustec::*)(const std::string&)>(&HudbaSpoustec::Proved));
}

void HudbaSpoustec::OnStart() {
    HudbaManager* manager = HudbaManager::instance.Get();
    if (zastavHudbu) {
        if (manager) {
            manager->ZastavHudbu();
        }
        return;
    }
    // "null" marks stopped music; the scene then keeps its own collection.
    if (nactiPosledniKolekci && HudbaManager::posledniKolekce != "null") {
        kolekce = HudbaManager::posledniKolekce;
    }
    if (autoStart) {
        Proved();
    }
}

void HudbaSpoustec::Proved(const std::string& kolekceOverride, float hlasitostNasobicOverride) {
    HudbaManager* manager = HudbaManager::instance.Get();
    if (!manager) {
        pf::Log("<color=red>HudbaSpoustec: no HudbaManager in the run; \"" + Name() +
                "\" plays no music</color>");
        return;
    }
    const std::string c = kolekceOverride.empty() ? kolekce : kolekceOverride;
    float m = hlasitostNasobic;
    // After Proved("Menu", 0.5), a later Proved() uses 0.5 again if the reuse flag is set, and
    // otherwise this scene's own multiplier.
    if (hlasitostNasobicOverride > 0.f) {
        m = hlasitostNasobicOverride;
        predchoziHlasitostOverride = hlasitostNasobicOverride;
    } else if (predchoziHlasitostNasobicOverride && predchoziHlasitostOverride > 0.f) {
        m = predchoziHlasitostOverride;
    }
    manager->hlasitostNasobic = m;
    manager->NastavHlasitost();
    if (c == HudbaManager::posledniKolekce && !opetovneSpusteni) {
        return;
    }
    // The stop is required, since the manager ignores a start while its source plays.
    manager->ZastavHudbu();
    if (!c.empty()) {
        manager->SpustHudbuNovou(c);
    } else {
        manager->SpustHudbuNovou();
    }
}

}  // namespace pondhop
