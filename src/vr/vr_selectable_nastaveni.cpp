/*
 * Registers the per-control settings under fixed string names, which renaming a C++ member does
 * not change, and applies the buttonless pair at start. The test runs in `OnStart` only, so a
 * later change of mode or flags leaves the graphic as it is.
 */
#include "vr/vr_selectable_nastaveni.h"

#include "platform/ui/ui_widgets.h"
#include "vr/vr_system.h"

namespace pondhop {

void VR_SelectableNastaveni::BezTlacitek::Reflect(pf::Fields<BezTlacitek>& f) {
    f.Add("vynut", &BezTlacitek::vynut).Add("deaktivuj", &BezTlacitek::deaktivuj);
}

void VR_SelectableNastaveni::Cas::Reflect(pf::Fields<Cas>& f) {
    f.Add("odlozeni", &Cas::odlozeni).Add("autoAktivace", &Cas::autoAktivace);
}

void VR_SelectableNastaveni::Metody::Reflect(pf::Fields<Metody>& f) {
    f.Add("vyber", &Metody::vyber).Add("vyberKonec", &Metody::vyberKonec);
}

void VR_SelectableNastaveni::Reflect(pf::Fields<VR_SelectableNastaveni>& f) {
    f.Add("opakuj", &VR_SelectableNastaveni::opakuj)
        .Add("bezTlacitek", &VR_SelectableNastaveni::bezTlacitek)
        .Add("cas", &VR_SelectableNastaveni::cas)
        .Add("metody", &VR_SelectableNastaveni::metody);
}

void VR_SelectableNastaveni::OnStart() {
    // `deaktivuj` is needed in both cases: in mode OculusGo it changes nothing alone, but does
    // together with `vynut`.
    if ((VR_System::MamBeztlacitkoveVR() || bezTlacitek.vynut) && bezTlacitek.deaktivuj) {
        if (pf::Graphic* grafika = GetComponent<pf::Graphic>()) {
            grafika->raycastTarget = false;
        }
    }
}

}  // namespace pondhop
