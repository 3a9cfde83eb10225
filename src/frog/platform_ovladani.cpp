#include "frog/platform_ovladani.h"

namespace pondhop {

void PlatformOvladani::OverrideNastaveni::Reflect(pf::Fields<OverrideNastaveni>& f) {
    f.Add("aktivni", &OverrideNastaveni::aktivni).Add("hodnota", &OverrideNastaveni::hodnota);
}

void PlatformOvladani::VstupNastaveni::Reflect(pf::Fields<VstupNastaveni>& f) {
    f.Add("overrideVstup", &VstupNastaveni::overrideVstup);
}

void PlatformOvladani::Chuze::Reflect(pf::Fields<Chuze>& f) { f.Add("vstup", &Chuze::vstup); }

void PlatformOvladani::Skakani::Reflect(pf::Fields<Skakani>& f) { f.Add("skacu", &Skakani::skacu); }

void PlatformOvladani::Komponenty::Reflect(pf::Fields<Komponenty>& f) {
    f.Add("controller", &Komponenty::controller).Add("animator", &Komponenty::animator);
}

void PlatformOvladani::OnCreate() {
    instance = this;
    horizontalni.vstup.overrideVstup = {};
}

void PlatformOvladani::Reflect(pf::Fields<PlatformOvladani>& f) {
    f.Add("horizontalni", &PlatformOvladani::horizontalni)
        .Add("skakani", &PlatformOvladani::skakani)
        .Add("komponenty", &PlatformOvladani::komponenty)
        .Add("touchVstupHorizontalni", &PlatformOvladani::touchVstupHorizontalni)
        .Add("touchVstupVertikalni", &PlatformOvladani::touchVstupVertikalni);
}

}  // namespace pondhop
