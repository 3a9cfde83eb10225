/*
 * Ties the settings toggle to the stored gyro choice. OnCreate hides the toggle or stores a
 * first-start default, OnEnable displays the stored choice, and Proved applies and saves a change.
 * `podporovano` must be set before OnCreate runs, or the default is not stored then.
 */
#include "input/ovladani_gyro_toggle.h"

#include "input/ovladani_gyro_system.h"
#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
constexpr float kDelkaDialogu = 4.f;  // s of real time
}

void OvladaniGyroToggle::Reflect(pf::Fields<OvladaniGyroToggle>& f) {
    f.Add("defaultniHodnota", &OvladaniGyroToggle::defaultniHodnota)
        .Add("toggle", &OvladaniGyroToggle::toggle)
        .Add("ovladaniGyro", &OvladaniGyroToggle::ovladaniGyro);
}

void OvladaniGyroToggle::Bind(pf::Methods<OvladaniGyroToggle>& m) {
    m.Add("Proved", &OvladaniGyroToggle::Proved);
}

void OvladaniGyroToggle::OnCreate() {
    if (!toggle) {
        toggle = GetComponent<pf::Toggle>();
    }
    if (PlatformyManager::MamDesktop() || PlatformyManager::MamTV() || VR_System::MamVR()) {
        if (pf::Toggle* t = toggle.Get()) {
            t->GetGameObject().SetActive(false);
        }
        return;
    }
    // The marker key tells a first start from a later choice of off, which must not be
    // overwritten. Without support it stays unset.
    if (OvladaniGyroSystem::podporovano && pf::Prefs().GetInt(kKlicDefault, 0) != 1) {
        pf::Prefs().SetInt(OvladaniGyro::kKlicAktivace, defaultniHodnota ? 1 : 0);
        pf::Prefs().SetInt(kKlicDefault, 1);
        pf::Log("OvladaniGyroToggle: Prvni spusteni, nastavuji defaultni hodnotu");
    }
}

void OvladaniGyroToggle::OnEnable() {
    NastavBezAplikace(OvladaniGyroSystem::podporovano &&
                      pf::Prefs().GetInt(OvladaniGyro::kKlicAktivace, 0) == 1);
}

void OvladaniGyroToggle::NastavBezAplikace(bool stav) {
    if (pf::Toggle* t = toggle.Get()) {
        // The flag makes Proved return early if it is called while the code itself sets the
        // toggle.
        toggleMuzuNastavit = false;
        t->SetIsOnWithoutNotify(stav);
        toggleMuzuNastavit = true;
    }
}

void OvladaniGyroToggle::Proved() {
    pf::Toggle* t = toggle.Get();
    if (!toggleMuzuNastavit || !t) {
        return;
    }
    if (!OvladaniGyroSystem::podporovano) {
        if (DialogManager* dialogy = DialogManager::instance.Get()) {
            dialogy->ZobrazDialog(GUILokalizaceManager::LokalizacePotrebujesGyroscope(), kDelkaDialogu, 0.f,
                                  false, {}, true, {}, true);
        }
        // The switch goes back to off and the method returns before saving, so the stored choice
        // stays as it was.
        NastavBezAplikace(false);
        return;
    }
    const bool zapnout = t->IsOn();
    OvladaniGyro* gyro = ovladaniGyro.Get();
    if (gyro) {
        gyro->SetAktivni(zapnout);
    }
    if (zapnout) {
        pf::Log(gyro ? "Gyro: Zapinam okamzite" : "Gyro: Zapinam");
    } else {
        pf::Log(gyro ? "Gyro: Vypinam okamzite" : "Gyro: Vypinam");
    }
    // The choice is saved even without a gyro in the scene, which is how a change made in a menu
    // reaches the next level.
    pf::Prefs().SetInt(OvladaniGyro::kKlicAktivace, zapnout ? 1 : 0);
}

}  // namespace pondhop
