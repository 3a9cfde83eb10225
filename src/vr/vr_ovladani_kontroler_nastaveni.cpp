/*
 * Keeps the chosen steering kind in the preferences and mirrors it in the panel. OnCreate stores a
 * default kind where needed, and OnEnable then sets the toggles, the dependent objects and the
 * tilt text from the stored values. A toggle event goes through its handler to Zvol, which stores
 * the kind, notifies the controller adapter and switches the objects. The trim takes its own path:
 * it changes a value shared through VR_System, stores it and re-aims the live steering.
 */
#include "vr/vr_ovladani_kontroler_nastaveni.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr const char* kKlicNastaveno = "VRKontrolerOvladani_Nastaveno";
// Equals the default offset.y in VR_Ovladani::NaklonVertikalniNastaveni. Change both together, or
// the text will show a different pitch in scenes without steering.
constexpr float kVychoziSklon = -30.f;  // degrees: the tilt's pitch offset without a steering object

void Zobraz(pf::Toggle* toggle, bool stav) {
    if (toggle) {
        toggle->GetGameObject().SetActive(stav);
    }
}
}  // namespace

void VR_OvladaniKontrolerNastaveni::ZobrazeniNastaveni::Reflect(pf::Fields<ZobrazeniNastaveni>& f) {
    f.Add("ovladani", &ZobrazeniNastaveni::ovladani).Add("zobraz", &ZobrazeniNastaveni::zobraz);
}

void VR_OvladaniKontrolerNastaveni::Reflect(pf::Fields<VR_OvladaniKontrolerNastaveni>& f) {
    f.Add("defaultni", &VR_OvladaniKontrolerNastaveni::defaultni)
        .Add("defaultniRift", &VR_OvladaniKontrolerNastaveni::defaultniRift)
        .Add("deaktivace", &VR_OvladaniKontrolerNastaveni::deaktivace)
        .Add("swipe", &VR_OvladaniKontrolerNastaveni::swipe)
        .Add("naklonVertikalni", &VR_OvladaniKontrolerNastaveni::naklonVertikalni)
        .Add("thumbstick", &VR_OvladaniKontrolerNastaveni::thumbstick)
        .Add("touch", &VR_OvladaniKontrolerNastaveni::touch)
        .Add("naklonVertikalniOffset", &VR_OvladaniKontrolerNastaveni::naklonVertikalniOffset)
        .Add("zobrazeni", &VR_OvladaniKontrolerNastaveni::zobrazeni);
}

void VR_OvladaniKontrolerNastaveni::Bind(pf::Methods<VR_OvladaniKontrolerNastaveni>& m) {
    m.Add("ProvedDeaktivaci", &VR_OvladaniKontrolerNastaveni::ProvedDeaktivaci)
        .Add("ProvedSwipe", &VR_OvladaniKontrolerNastaveni::ProvedSwipe)
        .Add("ProvedNaklonVertikalni", &VR_OvladaniKontrolerNastaveni::ProvedNaklonVertikalni)
        .Add("ProvedThumbstick", &VR_OvladaniKontrolerNastaveni::ProvedThumbstick)
        .Add("ProvedTouch", &VR_OvladaniKontrolerNastaveni::ProvedTouch)
        .Add("ProvedNaklonVertikalniOffset", &VR_OvladaniKontrolerNastaveni::ProvedNaklonVertikalniOffset);
}

// A stored number that matches no kind is read as Deaktivace, so callers always get a valid kind.
VR_OvladaniKontrolerNastaveni::Druh VR_OvladaniKontrolerNastaveni::Ulozeny() {
    return OvladaniZCisla(pf::Prefs().GetInt(VR_System::ulozeneOvladaniKey, 0)).value_or(Druh::Deaktivace);
}

pf::Toggle* VR_OvladaniKontrolerNastaveni::ToggleDruhu(Druh druh) const {
    switch (druh) {
        case Druh::Deaktivace:
            return deaktivace.Get();
        case Druh::Swipe:
            return swipe.Get();
        case Druh::NaklonVertikalni:
            return naklonVertikalni.Get();
        case Druh::Thumbstick:
            return thumbstick.Get();
        case Druh::Touch:
            return touch.Get();
    }
    return nullptr;
}

// The second key records that a default was stored, so later starts leave the player's choice
// alone. With vynut the choice is overwritten even then, which OnCreate uses when the stored kind
// has no toggle.
void VR_OvladaniKontrolerNastaveni::NastavDefault(Druh druh, bool vynut) {
    if (pf::Prefs().GetInt(kKlicNastaveno, 0) == 1 && !vynut) {
        return;
    }
    pf::Prefs().SetInt(VR_System::ulozeneOvladaniKey, static_cast<int32_t>(druh));
    pf::Prefs().SetInt(kKlicNastaveno, 1);
    pf::Log(" VR Ovladani Kontroler [Nastavuji defaultni]: " + std::string(pf::EnumName(druh)));
    if (vynut) {
        pf::Log("<color=white>VR Ovladani Kontroler: Znova nastavuji default</color>");
    }
}

void VR_OvladaniKontrolerNastaveni::OnCreate() {
    const bool rift = VR_System::MamOculusRift();
    const Druh vychozi = rift ? defaultniRift : defaultni;
    // Runs before the checks below, so that on a first start they already read the default and not
    // an empty preference.
    NastavDefault(vychozi, false);
    Zobraz(swipe.Get(), !rift);
    Zobraz(touch.Get(), !rift);
    Zobraz(thumbstick.Get(), rift);
    const Druh ulozeny = Ulozeny();
    // Tests whether the toggle reference is set, not whether the toggle is visible. A stored kind
    // without its toggle could not be seen or switched off in the panel, so the default replaces
    // it.
    const bool chybiToggle = rift
                                 ? (ulozeny == Druh::Thumbstick && !thumbstick)
                                 : ((ulozeny == Druh::Swipe && !swipe) || (ulozeny == Druh::Touch && !touch));
    if (chybiToggle) {
        NastavDefault(vychozi, true);
    }
    // Read again, because the step above may just have stored the default.
    const Druh nyni = Ulozeny();
    if ((nyni == Druh::NaklonVertikalni && !naklonVertikalni) || (nyni == Druh::Deaktivace && !deaktivace)) {
        NastavDefault(vychozi, true);
    }
}

void VR_OvladaniKontrolerNastaveni::OnEnable() {
    // Zvol returns at once while this is false, so setting the toggles cannot write a kind back to
    // the preferences.
    muzuProvadet = false;
    const Druh ulozeny = Ulozeny();
    for (Druh druh : {Druh::Deaktivace, Druh::Swipe, Druh::NaklonVertikalni, Druh::Thumbstick, Druh::Touch}) {
        if (pf::Toggle* t = ToggleDruhu(druh)) {
            t->SetIsOnWithoutNotify(druh == ulozeny);
        }
    }
    ZobrazObjekty(ulozeny);
    ZobrazOffset();
    muzuProvadet = true;
}

// Entries are applied in order, and each one sets its objects on or off. An object listed under
// two kinds therefore ends with the state from the later entry.
void VR_OvladaniKontrolerNastaveni::ZobrazObjekty(Druh druh) const {
    for (const ZobrazeniNastaveni& z : zobrazeni) {
        for (const pf::Ref<pf::GameObject>& objekt : z.zobraz) {
            if (objekt) {
                objekt->SetActive(z.ovladani == druh);
            }
        }
    }
}

// A kind whose toggle is absent has nothing to check and is accepted. The preference is written
// before the adapter is called, since that call carries no kind of its own.
void VR_OvladaniKontrolerNastaveni::Zvol(Druh druh) {
    const pf::Toggle* t = ToggleDruhu(druh);
    // A toggle group also reports the toggle that went off; only the one switched on chooses.
    if (!muzuProvadet || (t && !t->IsOn())) {
        return;
    }
    pf::Prefs().SetInt(VR_System::ulozeneOvladaniKey, static_cast<int32_t>(druh));
    if (VR_Kontroler* kontroler = VR_Kontroler::instance.Get()) {
        kontroler->NactiUlozeneOvladani();
    }
    ZobrazObjekty(druh);
}

void VR_OvladaniKontrolerNastaveni::ProvedDeaktivaci() {
    Zvol(Druh::Deaktivace);
}
void VR_OvladaniKontrolerNastaveni::ProvedSwipe() {
    Zvol(Druh::Swipe);
}
void VR_OvladaniKontrolerNastaveni::ProvedNaklonVertikalni() {
    Zvol(Druh::NaklonVertikalni);
}
void VR_OvladaniKontrolerNastaveni::ProvedThumbstick() {
    Zvol(Druh::Thumbstick);
}
void VR_OvladaniKontrolerNastaveni::ProvedTouch() {
    Zvol(Druh::Touch);
}

// The argument is a step, not the new value: a trim of 5 and a step of -2 give 3. NastavOffset
// reads the shared trim, so the sum must be updated before it is called.
void VR_OvladaniKontrolerNastaveni::ProvedNaklonVertikalniOffset(int offset) {
    VR_System::naklonVertikalniOffset += offset;
    pf::Prefs().SetInt(VR_System::naklonVertikalniOffsetKey, VR_System::naklonVertikalniOffset);
    ZobrazOffset();
    if (VR_Ovladani* ovladani = VR_Ovladani::instance.Get()) {
        ovladani->NastavOffset();
    }
}

void VR_OvladaniKontrolerNastaveni::ZobrazOffset() const {
    pf::Text* text = naklonVertikalniOffset.Get();
    if (!text) {
        return;
    }
    const VR_Ovladani* ovladani = VR_Ovladani::instance.Get();
    const float sklon = ovladani ? ovladani->kontroler.naklonVertikalni.offset.y : kVychoziSklon;
    // Shows the whole pitch, not the trim alone: a trim of 5 on a slope of -30 reads -25. Halves
    // round away from zero, so -27.5 reads -28.
    text->text = std::to_string(std::lround(static_cast<float>(VR_System::naklonVertikalniOffset) + sklon));
}

}  // namespace pondhop
