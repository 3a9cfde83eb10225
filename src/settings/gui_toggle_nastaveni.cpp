/*
 * Binds an on/off widget to an integer preference, 1 for on and 0 for off. Proved writes the
 * player's choice, and AktualizujStavTogglu reads the store back into the widget and its off mark.
 * Toggles listed in synchronizace are refreshed from the store after a change, which suits toggles
 * sharing a key.
 */
#include "settings/gui_toggle_nastaveni.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void GUIToggleNastaveni::Reflect(pf::Fields<GUIToggleNastaveni>& f) {
    f.Required("klic", &GUIToggleNastaveni::klic)
        .Add("nastavDefault", &GUIToggleNastaveni::nastavDefault)
        .Add("defaultniHodnota", &GUIToggleNastaveni::defaultniHodnota)
        .Add("toggle", &GUIToggleNastaveni::toggle)
        .Add("deaktivniCheckmark", &GUIToggleNastaveni::deaktivniCheckmark)
        .Add("synchronizace", &GUIToggleNastaveni::synchronizace);
}

void GUIToggleNastaveni::Bind(pf::Methods<GUIToggleNastaveni>& m) {
    m.Add("Proved", &GUIToggleNastaveni::Proved)
        .Add("AktualizujStavTogglu", &GUIToggleNastaveni::AktualizujStavTogglu)
        .Add("NastavStav", &GUIToggleNastaveni::NastavStav);
}

void GUIToggleNastaveni::OnCreate() {
    const std::string znacka = klic.nazev + "_defaultniNastaven";
    // The marker under its own key keeps the default from replacing the player's choice on later
    // starts.
    if (nastavDefault && pf::Prefs().GetInt(znacka, 0) != 1) {
        pf::Prefs().SetInt(klic.nazev, defaultniHodnota ? 1 : 0);
        pf::Prefs().SetInt(znacka, 1);
        pf::Log("GUIToggle: Prvni spusteni, nastavuji defaultni hodnotu: " + Name() + " [" +
                std::string(pf::BoolText(defaultniHodnota)) + "]");
    }
}

void GUIToggleNastaveni::OnEnable() {
    AktualizujStavTogglu();
}

bool GUIToggleNastaveni::VratToggleNastaveni() const {
    // Only 1 counts as on; a missing key reads as 0 and so as off.
    return pf::Prefs().GetInt(klic.nazev, 0) == 1;
}

void GUIToggleNastaveni::ZobrazOznaceniVypnuto(bool vypnuto) {
    if (deaktivniCheckmark) {
        deaktivniCheckmark->SetEnabled(vypnuto);
    }
}

void GUIToggleNastaveni::AktualizujStavTogglu() {
    // While the widget is being set from the store, a change callback into Proved must not write
    // the preference.
    muzuToggle = false;
    const bool zapnuto = VratToggleNastaveni();
    if (toggle) {
        toggle->SetIsOn(zapnuto);
    }
    // The off mark is the opposite of the toggle, so it is enabled when the stored state is off.
    ZobrazOznaceniVypnuto(!zapnuto);
    muzuToggle = true;
}

void GUIToggleNastaveni::Proved() {
    if (muzuToggle && toggle) {
        if (toggle->IsOn()) {
            ZobrazOznaceniVypnuto(false);
            pf::Prefs().SetInt(klic.nazev, 1);
            pf::Log("GUI: Zapinam toggle: " + klic.nazev);
        } else {
            ZobrazOznaceniVypnuto(true);
            pf::Prefs().SetInt(klic.nazev, 0);
            pf::Log("GUI: Vypinam toggle: " + klic.nazev);
        }
    }
    // The new state is already stored at this point, so the others pick it up by reading. This
    // toggle is skipped if it is in its own list.
    for (const auto& jiny : synchronizace) {
        if (jiny && jiny.Get() != this) {
            jiny->AktualizujStavTogglu();
        }
    }
}

void GUIToggleNastaveni::NastavStav(bool stav) {
    // Stored first, because the refresh takes its state from the preference.
    pf::Prefs().SetInt(klic.nazev, stav ? 1 : 0);
    AktualizujStavTogglu();
}

}  // namespace pondhop
