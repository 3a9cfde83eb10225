/*
 * Keeps a slider, its text and one stored float in step. OnCreate writes the first default,
 * NactiGUI carries the store to the widgets, and Proved carries the slider back to the store. The
 * provadej flag separates the two directions.
 */
#include "settings/gui_slider_nastaveni.h"

#include "input/platformy_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void GUISliderNastaveni::Override::Reflect(pf::Fields<Override>& f) {
    f.Add("aktivni", &Override::aktivni).Add("hodnota", &Override::hodnota);
}

void GUISliderNastaveni::DefaultniHodnotaOverride::Reflect(pf::Fields<DefaultniHodnotaOverride>& f) {
    f.Add("TV", &DefaultniHodnotaOverride::TV).Add("OculusRift", &DefaultniHodnotaOverride::OculusRift);
}

void GUISliderNastaveni::Reflect(pf::Fields<GUISliderNastaveni>& f) {
    f.Add("nastavDefault", &GUISliderNastaveni::nastavDefault)
        .Add("defaultniHodnota", &GUISliderNastaveni::defaultniHodnota)
        .Add("defaultniHodnotaOverride", &GUISliderNastaveni::defaultniHodnotaOverride)
        .Required("klic", &GUISliderNastaveni::klic)
        .Add("slider", &GUISliderNastaveni::slider)
        .Add("textNasobic", &GUISliderNastaveni::textNasobic)
        .Add("textPostfix", &GUISliderNastaveni::textPostfix)
        .Add("text", &GUISliderNastaveni::text);
}

void GUISliderNastaveni::Bind(pf::Methods<GUISliderNastaveni>& m) {
    m.Add("Proved", &GUISliderNastaveni::Proved).Add("NactiGUI", &GUISliderNastaveni::NactiGUI);
}

void GUISliderNastaveni::OnCreate() {
    // A separate marker records that the default was written, so a value the player stores later
    // is not overwritten at the next start.
    const std::string znacka = klic.nazev + "_defaultniNastaven";
    if (nastavDefault && pf::Prefs().GetInt(znacka, 0) != 1) {
        // The TV value applies only when its override is active and the device is a TV; otherwise
        // defaultniHodnota is used.
        const bool tv = defaultniHodnotaOverride.TV.aktivni && PlatformyManager::MamTV();
        pf::Prefs().SetFloat(klic.nazev, tv ? defaultniHodnotaOverride.TV.hodnota : defaultniHodnota);
        pf::Prefs().SetInt(znacka, 1);
        pf::Log("GUISlider: Prvni spusteni, nastavuji defaultni hodnotu");
    }
}

void GUISliderNastaveni::OnEnable() {
    NactiGUI();
}

float GUISliderNastaveni::VratHodnotu() const {
    return pf::Prefs().GetFloat(klic.nazev, 0.f);
}

void GUISliderNastaveni::NactiGUI() {
    // Setting the slider can call Proved through its change handler. The flag makes that call
    // return at once.
    provadej = false;
    const float hodnota = VratHodnotu();
    if (slider) {
        slider->SetValue(hodnota);
    }
    NastavText(hodnota);
    provadej = true;
}

void GUISliderNastaveni::NastavText(float hodnota) {
    if (text) {
        // The product is cut, not rounded: 0.756 times 100 is 75.6 and shows as 75%.
        text->text = std::to_string(pf::TruncateToInt(hodnota * textNasobic)) + textPostfix;
    }
}

void GUISliderNastaveni::Proved() {
    // Without a slider there is no value to store, so the preference stays unchanged.
    if (!provadej || !slider) {
        return;
    }
    const float hodnota = slider->Value();
    NastavText(hodnota);
    pf::Prefs().SetFloat(klic.nazev, hodnota);
    pf::Log("GUISlider ukladam: " + klic.nazev + " | " + pf::FloatToText(hodnota));
}

}  // namespace pondhop
