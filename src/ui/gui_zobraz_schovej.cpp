/*
 * Tests the device and control scheme, then switches objects and controls to match. The lifecycle
 * hooks call Proved at the moment chosen in `autoProvadeni`. Proved asks Vyhodnot for a verdict,
 * which combines single answers from TestPodminky: within a combination all conditions must hold,
 * and one such combination is enough. The verdict picks between two groups of lists, one for met
 * and one for unmet conditions. With `testujNacteni`, a count kept in the preferences must also be
 * high enough.
 */
#include "ui/gui_zobraz_schovej.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/platformy_manager.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "vr/vr_system.h"

namespace pondhop {

void GUIZobrazSchovej::PodminkyNegace::Reflect(pf::Fields<PodminkyNegace>& f) {
    f.Add("negace", &PodminkyNegace::negace).Add("podminka", &PodminkyNegace::podminka);
}

void GUIZobrazSchovej::PodminkyKombinace::Reflect(pf::Fields<PodminkyKombinace>& f) {
    f.Add("popis", &PodminkyKombinace::popis).Add("podminky", &PodminkyKombinace::podminky);
}

void GUIZobrazSchovej::Reflect(pf::Fields<GUIZobrazSchovej>& f) {
    f.Add("autoProvadeni", &GUIZobrazSchovej::autoProvadeni)
        .Add("testujNacteni", &GUIZobrazSchovej::testujNacteni)
        .Add("pocetNacteni", &GUIZobrazSchovej::pocetNacteni)
        .Add("podminky", &GUIZobrazSchovej::podminky)
        .Add("zobraz", &GUIZobrazSchovej::zobraz)
        .Add("schovej", &GUIZobrazSchovej::schovej)
        .Add("interaktivuj", &GUIZobrazSchovej::interaktivuj)
        .Add("deinteraktivuj", &GUIZobrazSchovej::deinteraktivuj)
        .Add("zobrazNesplneno", &GUIZobrazSchovej::zobrazNesplneno)
        .Add("schovejNesplneno", &GUIZobrazSchovej::schovejNesplneno)
        .Add("interaktivujNesplneno", &GUIZobrazSchovej::interaktivujNesplneno)
        .Add("deinteraktivujNesplneno", &GUIZobrazSchovej::deinteraktivujNesplneno);
}

void GUIZobrazSchovej::Bind(pf::Methods<GUIZobrazSchovej>& m) {
    m.Add("Proved", &GUIZobrazSchovej::ProvedBound);
}

void GUIZobrazSchovej::OnCreate() {
    // Each hook compares the setting with its own moment, so a given setting runs Proved from one
    // hook only.
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}

void GUIZobrazSchovej::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved();
    }
}

void GUIZobrazSchovej::OnEnable() {
    if (autoProvadeni == AutoProvadeni::PriZapnuti) {
        Proved();
    }
}

void GUIZobrazSchovej::OnDisable() {
    if (autoProvadeni == AutoProvadeni::PriVypnuti) {
        Proved();
    }
}

// Where a condition needs the control scheme or the VR system and that instance is absent, the
// answer is false, so its negated form holds.
bool GUIZobrazSchovej::TestPodminky(Podminky podminka) {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    const VR_System* vrSystem = VR_System::instance.Get();
    const pf::DeviceProfile& zarizeni = pf::Device();
    switch (podminka) {
        case Podminky::TlacitkoveOvladani:
            return schema && schema->MamTlacitkoveOvladani();
        case Podminky::DotykoveOvladani:
            return schema && schema->MamDotykoveOvladani();
        case Podminky::Gamepad:
            return schema && schema->MamOvladac();
        case Podminky::Shield:
            return PlatformyManager::MamShield();
        // The two TV conditions share one test and give the same answer.
        case Podminky::TV:
        case Podminky::AndroidTV:
            return PlatformyManager::MamTV();
        case Podminky::AR:
            return VR_System::MamAR();
        case Podminky::VR:
            return VR_System::MamVR();
        case Podminky::StandaloneVR:
            return VR_System::MamStandaloneVR();
        case Podminky::DaydreamVR:
            return VR_System::MamDaydreamVR();
        case Podminky::PicoVR:
            return VR_System::MamPicoVR();
        case Podminky::OculusRift:
            return VR_System::MamOculusRift();
        case Podminky::OculusGoVR:
            // The Gear VR extension rules this out, so the Oculus Go and Gear VR conditions never
            // hold together.
            return vrSystem && VR_System::MamOculusGo() && !vrSystem->RozsireniGearVR();
        case Podminky::OculusGearVR:
            return vrSystem && vrSystem->RozsireniGearVR();
        case Podminky::OrvinVR:
            return VR_System::MamOrvinVR();
        case Podminky::GoogleVR:
            return VR_System::MamGoogleVR();
        case Podminky::MergeCube:
            return VR_System::MamMergeCube();
        case Podminky::Gyroscope:
            return zarizeni.gyroSupported;
        case Podminky::Desktop:
            return PlatformyManager::MamDesktop();
        case Podminky::IDNet:
            return PlatformyManager::TestPlatformy(PlatformyManager::WebPlatforma::IDNet);
        case Podminky::Kongregate:
            return PlatformyManager::TestPlatformy(PlatformyManager::WebPlatforma::Kongregate);
        case Podminky::SuperHry:
            return PlatformyManager::TestPlatformy(PlatformyManager::WebPlatforma::SuperHry);
        case Podminky::Mobil:
            // A TV is left out even if its device type is handheld.
            return zarizeni.deviceType == pf::DeviceType::Handheld && !PlatformyManager::MamTV();
        case Podminky::Android:
            return !PlatformyManager::MamTV();
        case Podminky::Premium:
            return true;
        // These are false on every device, so a combination using one plainly cannot hold, while
        // its negated form is met. Listing them instead of using a default label lets a compiler
        // warn about a condition left without a case.
        case Podminky::AppleTV:
        case Podminky::MergeVR:
        case Podminky::MergeCubeMojeSymbol:
        case Podminky::WebGL:
        case Podminky::iOS:
        case Podminky::WindowsStore:
        case Podminky::Editor:
            return false;
    }
    // Reached just by a value outside the enumeration, for example from a number in saved data.
    return false;
}

// Object "Menu" with "Panel" first in `zobraz` and "Button" first in `schovej` gives
// "Menu_Panel_Button". An empty list adds nothing and an unset first entry adds a bare "_".
// Renaming these objects or changing which comes first starts a new count, and components with
// equal names share one.
std::string GUIZobrazSchovej::KlicNacteni() const {
    std::string klic = Name();
    if (!zobraz.empty()) {
        klic += "_" + (zobraz[0] ? zobraz[0]->Name() : std::string());
    }
    if (!schovej.empty()) {
        klic += "_" + (schovej[0] ? schovej[0]->Name() : std::string());
    }
    return klic;
}

bool GUIZobrazSchovej::Vyhodnot() const {
    // No combinations at all means no restriction.
    if (podminky.empty()) {
        return true;
    }
    for (const PodminkyKombinace& kombinace : podminky) {
        // An empty combination is passed over and does not count as met, so a list made up of
        // empty ones yields false.
        if (kombinace.podminky.empty()) {
            continue;
        }
        bool plati = true;
        for (const PodminkyNegace& p : kombinace.podminky) {
            // Equal values mean failure: a plain condition (`negace` false) fails on false, a
            // negated one on true. On a desktop outside VR, negated VR compares false with true
            // and plain Desktop true with false, so both hold.
            if (TestPodminky(p.podminka) == p.negace) {
                plati = false;
                break;
            }
        }
        if (plati) {
            return true;
        }
    }
    return false;
}

bool GUIZobrazSchovej::Proved() {
    bool splneno = false;
    if (testujNacteni) {
        const std::string klic = KlicNacteni();
        // The present call is included, and the count is saved whether or not the conditions hold.
        // With `pocetNacteni` 3 the first two calls use the unmet lists without evaluating the
        // conditions, and the third is the first to evaluate them.
        const int32_t nacteni = pf::Prefs().GetInt(klic, 0) + 1;
        pf::Prefs().SetInt(klic, nacteni);
        splneno = nacteni >= pocetNacteni && Vyhodnot();
    } else {
        splneno = Vyhodnot();
    }
    // Unset references are skipped here and in the helper below, so a list may have gaps.
    const auto aktivuj = [](const std::vector<pf::Ref<pf::GameObject>>& objekty, bool aktivni) {
        for (const pf::Ref<pf::GameObject>& o : objekty) {
            if (o) {
                o->SetActive(aktivni);
            }
        }
    };
    const auto interaktivni = [](const std::vector<pf::Ref<pf::Selectable>>& ovladace, bool hodnota) {
        for (const pf::Ref<pf::Selectable>& s : ovladace) {
            if (s) {
                s->interactable = hodnota;
            }
        }
    };
    // Showing comes before hiding, so an object in both lists ends up hidden; in the same way a
    // control in both interaction lists ends up not interactable. Objects found just in the lists
    // of the other outcome are left as they are, so undoing a change needs an entry there too.
    aktivuj(splneno ? zobraz : zobrazNesplneno, true);
    aktivuj(splneno ? schovej : schovejNesplneno, false);
    interaktivni(splneno ? interaktivuj : interaktivujNesplneno, true);
    interaktivni(splneno ? deinteraktivuj : deinteraktivujNesplneno, false);
    return splneno;
}

}  // namespace pondhop
