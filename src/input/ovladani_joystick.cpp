/*
 * Merges the level's steering sources into one two-axis value. OnCreate completes the source
 * references, and OnLateUpdate sums whatever sources exist, passes at most one three-axis source
 * through PresVlivy and clamps the total. A missing source adds nothing.
 */
#include "input/ovladani_joystick.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "vr/vr_ovladani.h"
#include "vr/vr_ovladani_pozicovani.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// Selected components are added together: (0.5, 0.2, -0.3) with x and z chosen gives 0.2, and with
// no flag set the result is 0.
float Osa(const OvladaniJoystick::Osy& osy, pf::Vector3 v) {
    return (osy.vysledekX ? v.x : 0.f) + (osy.vysledekY ? v.y : 0.f) + (osy.vysledekZ ? v.z : 0.f);
}

// A reference that is already assigned is kept. If the object has no such component it stays
// empty, and OnLateUpdate skips it.
template <class T>
void DoplnZObjektu(pf::Ref<T>& ref, const pf::Component& vlastnik) {
    if (!ref) {
        ref = vlastnik.GetComponent<T>();
    }
}
}  // namespace

void OvladaniJoystick::OvladaniTyp::Reflect(pf::Fields<OvladaniTyp>& f) {
    f.Add("touch", &OvladaniTyp::touch).Add("klavesy", &OvladaniTyp::klavesy).Add("mys", &OvladaniTyp::mys);
}

void OvladaniJoystick::Osy::Reflect(pf::Fields<Osy>& f) {
    f.Add("vysledekX", &Osy::vysledekX).Add("vysledekY", &Osy::vysledekY).Add("vysledekZ", &Osy::vysledekZ);
}

void OvladaniJoystick::Vlivy::Reflect(pf::Fields<Vlivy>& f) {
    f.Add("vstupX", &Vlivy::vstupX).Add("vstupY", &Vlivy::vstupY);
}

pf::Vector2 OvladaniJoystick::PresVlivy(const Vlivy& vlivy, pf::Vector3 vektor) {
    return {Osa(vlivy.vstupX, vektor), Osa(vlivy.vstupY, vektor)};
}

void OvladaniJoystick::OnCreate() {
    ClaimInstance(this);
    DoplnZObjektu(ovladaniJoystick.touch, *this);
    DoplnZObjektu(ovladaniJoystick.klavesy, *this);
    DoplnZObjektu(ovladaniJoystick.mys, *this);
}

void OvladaniJoystick::SetKruhovyVysledekJoysticku(bool value) {
    if (OvladaniJoystickKlavesy* klavesy = ovladaniJoystick.klavesy.Get()) {
        klavesy->SetKruhovyVysledekJoysticku(value);
    }
    // The scene is searched when no instance is registered, so the setting can still reach the VR
    // steering.
    VR_Ovladani* vr =
        VR_Ovladani::instance ? VR_Ovladani::instance.Get() : pf::FindObjectOfType<VR_Ovladani>();
    if (vr) {
        vr->SetKruhovyVysledekJoysticku(value);
    }
}

void OvladaniJoystick::OnLateUpdate() {
    pf::Vector2 soucet;
    if (const OvladaniJoystickTouch* touch = ovladaniJoystick.touch.Get()) {
        soucet += touch->vysledekJoysticku;
    }
    if (const OvladaniJoystickKlavesy* klavesy = ovladaniJoystick.klavesy.Get()) {
        soucet += klavesy->vysledekJoysticku;
    }
    if (const OvladaniJoystickMys* mys = ovladaniJoystick.mys.Get()) {
        soucet += mys->vysledekJoysticku;
    }

    const VR_OvladaniPozicovani* pozicovani = VR_OvladaniPozicovani::instance.Get();
    const VR_Ovladani* vr = VR_Ovladani::instance.Get();
    const OvladaniGyro* gyro = ovladaniGyro.Get();
    // The order decides which source wins, since only one branch runs. In Merge Cube mode without
    // a positioning object, the later branches still get their turn.
    if (pozicovani && VR_System::MamMergeCube()) {
        soucet += PresVlivy(VRPozicovani, pozicovani->vysledekJoysticku);
    } else if (vr && VR_System::MamVR()) {
        soucet += PresVlivy(VROvladani, vr->vysledekJoysticku);
    } else if (gyro && gyro->aktivni) {
        soucet += PresVlivy(gyroscope, gyro->vysledekJoysticku);
    }
    // Clamping comes after the whole sum, so opposing sources cancel first: 0.8 and 0.7 give 1,
    // while 1 and -0.4 give 0.6. A full diagonal stays (1, 1), longer than 1.
    vysledekJoysticku = {pf::Mathf::Clamp(soucet.x, -1.f, 1.f), pf::Mathf::Clamp(soucet.y, -1.f, 1.f)};

    if (vypisVysledek) {
        const std::string text = "(" + pf::FormatFixed(vysledekJoysticku.x, 2) + ", " +
                                 pf::FormatFixed(vysledekJoysticku.y, 2) + ")";
        // Comparing the rounded text keeps the log quiet for tiny changes: 0.121 and 0.123 both
        // read 0.12. `vypsano` starts empty, so the first value is logged.
        if (text != vypsano) {
            vypsano = text;
            pf::Log("OJ: vysledekJoysticku " + text);
        }
    }
}

void OvladaniJoystick::Reflect(pf::Fields<OvladaniJoystick>& f) {
    f.Add("deaktivujX", &OvladaniJoystick::deaktivujX)
        .Add("deaktivujY", &OvladaniJoystick::deaktivujY)
        .Add("gyroscope", &OvladaniJoystick::gyroscope)
        .Add("VROvladani", &OvladaniJoystick::VROvladani)
        .Add("VRPozicovani", &OvladaniJoystick::VRPozicovani)
        .Add("ovladaniJoystick", &OvladaniJoystick::ovladaniJoystick)
        .Add("ovladaniGyro", &OvladaniJoystick::ovladaniGyro)
        .Add("vypisVysledek", &OvladaniJoystick::vypisVysledek);
}

}  // namespace pondhop
