/*
 * Turns slider, toggle and button events into the stored music volume and then has the manager
 * play or stop. Each handler stores first, because the manager and the text both read the value
 * back from the preferences. OnEnable works the other way, from the store to the widgets, and
 * stores nothing. Without a manager the volume is still stored and the music calls do nothing.
 */
#include "settings/hudba_ovladani.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"
#include "settings/hudba_manager.h"
#include "settings/hudba_spoustec.h"

namespace pondhop {

namespace {
const char* const kKlic = "hudbaHlasitost";
}

void HudbaOvladani::Reflect(pf::Fields<HudbaOvladani>& f) {
    f.Add("hudbaSpoustec", &HudbaOvladani::hudbaSpoustec)
        .Add("textHlasitostNasobic", &HudbaOvladani::textHlasitostNasobic)
        .Add("textHlasitostPostfix", &HudbaOvladani::textHlasitostPostfix)
        .Add("textHlasitost", &HudbaOvladani::textHlasitost)
        .Add("sliderNastaveni", &HudbaOvladani::sliderNastaveni)
        .Add("hudbaSlider", &HudbaOvladani::hudbaSlider)
        .Add("toggleNastaveni", &HudbaOvladani::toggleNastaveni)
        .Add("toggleInvertne", &HudbaOvladani::toggleInvertne)
        .Add("hudbaToggle", &HudbaOvladani::hudbaToggle)
        .Add("tlacitkoveNastaveni", &HudbaOvladani::tlacitkoveNastaveni)
        .Add("tlacitkoveNastaveniZmena", &HudbaOvladani::tlacitkoveNastaveniZmena);
}

void HudbaOvladani::Bind(pf::Methods<HudbaOvladani>& m) {
    m.Add("ProvedSlider", &HudbaOvladani::ProvedSlider)
        .Add("ProvedToggle", &HudbaOvladani::ProvedToggle)
        .Add("ProvedTlacitkoNahoru", &HudbaOvladani::ProvedTlacitkoNahoru)
        .Add("ProvedTlacitkoDolu", &HudbaOvladani::ProvedTlacitkoDolu)
        .Add("ProvedTlacitko", &HudbaOvladani::ProvedTlacitko)
        .Add("SpustHudbu", &HudbaOvladani::SpustHudbu)
        .Add("NastavHlasitostText", &HudbaOvladani::NastavHlasitostText);
}

void HudbaOvladani::OnCreate() {
    if (!HudbaManager::instance) {
        pf::Log("<color=red>HudbaOvladani: no HudbaManager in the run; \"" + Name() +
                "\" only stores the volume</color>");
    }
}

void HudbaOvladani::OnEnable() {
    const float hlasitost = pf::Prefs().GetFloat(kKlic, 0.f);
    if (sliderNastaveni && hudbaSlider) {
        hudbaSlider->SetValueWithoutNotify(hlasitost);
        NastavHlasitostText();
    }
    if (tlacitkoveNastaveni) {
        NastavHlasitostText();
    }
    if (toggleNastaveni && hudbaToggle) {
        // Setting the toggle can raise its change event, which leads to ProvedToggle. Without the
        // flag, merely opening the panel at volume 0.5 would set a plain toggle to off and store
        // 0.
        toggleMuzuNastavit = false;
        const bool plna = hlasitost >= 0.99f;
        hudbaToggle->SetIsOn(toggleInvertne ? !plna : plna);
        toggleMuzuNastavit = true;
    }
}

void HudbaOvladani::ProvedSlider() {
    if (!hudbaSlider) {
        return;
    }
    const float hodnota = hudbaSlider->Value();
    pf::Prefs().SetFloat(kKlic, hodnota);
    if (HudbaManager::instance) {
        // Only an exact 0 stops the music. A value such as 0.005 goes to SpustHudbu, which turns a
        // playing track down without stopping it.
        if (hodnota != 0.f) {
            SpustHudbu();
        } else {
            ZastavHudbu();
        }
    }
    NastavHlasitostText();
}

void HudbaOvladani::ProvedTlacitko(float smerZmeny) {
    const float stara = pf::Prefs().GetFloat(kKlic, 0.f);
    // The clamp also makes the test for 0 below reliable: 0.05 with a step of −0.1 gives −0.05, is
    // stored as 0 and stops the music.
    const float nova = std::clamp(stara + tlacitkoveNastaveniZmena * smerZmeny, 0.f, 1.f);
    pf::Prefs().SetFloat(kKlic, nova);
    NastavHlasitostText();
    if (nova != 0.f) {
        SpustHudbu();
    } else {
        ZastavHudbu();
    }
}

void HudbaOvladani::ProvedToggle() {
    if (!toggleMuzuNastavit || !hudbaToggle) {
        return;
    }
    // Equality means silence in both readings: a plain toggle that is off (false, false) or a mute
    // toggle that is on (true, true).
    if (hudbaToggle->IsOn() == toggleInvertne) {
        pf::Prefs().SetFloat(kKlic, 0.f);
        ZastavHudbu();
    } else {
        HudbaManager* manager = HudbaManager::instance.Get();
        // Switching on stores the manager's default, since the level before muting was overwritten
        // by 0.
        pf::Prefs().SetFloat(kKlic, manager ? manager->defaultniHlasitost : 1.f);
        SpustHudbu();
    }
}

// Calls the manager directly because the trigger's Proved can stop the current track first. This
// way a playing track goes on and only takes the new volume.
void HudbaOvladani::SpustHudbu() {
    HudbaManager* manager = HudbaManager::instance.Get();
    if (!manager) {
        return;
    }
    if (hudbaSpoustec && !hudbaSpoustec->kolekce.empty()) {
        manager->SpustHudbuNovou(hudbaSpoustec->kolekce);
    } else {
        manager->SpustHudbuNovou();
    }
}

void HudbaOvladani::ZastavHudbu() {
    if (HudbaManager* manager = HudbaManager::instance.Get()) {
        manager->ZastavHudbu();
    }
}

void HudbaOvladani::NastavHlasitostText() {
    if (!textHlasitost) {
        return;
    }
    // The cast drops the fraction: 0.756 × 100 = 75.6 shows as 75.
    const float hodnota = pf::Prefs().GetFloat(kKlic, 0.f) * static_cast<float>(textHlasitostNasobic);
    textHlasitost->text = std::to_string(static_cast<int>(std::trunc(hodnota))) + textHlasitostPostfix;
}

}  // namespace pondhop
