/*
 * Turns two input axes into a stick vector once per frame. OnUpdate reads both axes into a target,
 * blanks the axes that the OvladaniJoystick on the same object has disabled, and lets what is left
 * decide between moving toward the target and returning to zero. The length limit comes last, so
 * it applies to both paths, and the limited value is where the next frame's easing starts.
 */
#include "input/ovladani_joystick_klavesy.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/ovladani_joystick.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace pondhop {

namespace {
// The sign is flipped after the read, so raw and smoothed values are treated alike: 0.4 on an
// inverted axis becomes -0.4.
float CtiOsu(const OvladaniJoystickKlavesy::OsaNastaveni& osa, bool raw) {
    const float hodnota = raw ? pf::Input::GetAxisRaw(osa.jmeno) : pf::Input::GetAxis(osa.jmeno);
    return osa.invertni ? -hodnota : hodnota;
}
}  // namespace

void OvladaniJoystickKlavesy::OsaNastaveni::Reflect(pf::Fields<OsaNastaveni>& f) {
    f.Add("jmeno", &OsaNastaveni::jmeno).Add("invertni", &OsaNastaveni::invertni);
}

void OvladaniJoystickKlavesy::OnUpdate() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    if (!schema || !schema->PouzivamGamepadVR()) {
        // Only the value is cleared; the target and both flags keep their last state and are set
        // anew on the next frame that gets past this test.
        vysledekJoysticku = {};
        return;
    }
    hledanyVysledekJoysticku = {CtiOsu(horizontal, rawAxis), CtiOsu(vertical, rawAxis)};
    if (const OvladaniJoystick* joystick = GetComponent<OvladaniJoystick>()) {
        // Disabled axes are zeroed before the length is measured, so a push of (0.8, 0) with X
        // disabled counts as no input and starts the return.
        if (joystick->deaktivujX) {
            hledanyVysledekJoysticku.x = 0.f;
        }
        if (joystick->deaktivujY) {
            hledanyVysledekJoysticku.y = 0.f;
        }
    }
    // There is no dead zone here: the smallest non-zero axis value selects the target branch.
    const bool cil = hledanyVysledekJoysticku.Magnitude() > 0.f;
    nastavJoystick = cil;
    vratJoystick = !cil;

    if (nastavJoystick) {
        // Lerp covers a share of the remaining distance: with `tam` 10 and a frame of 0.02 s it is
        // 20 %, so 0 goes to 0.2 and then 0.36 toward a target of 1.
        vysledekJoysticku = rawAxis ? hledanyVysledekJoysticku
                                    : pf::Vector2::Lerp(vysledekJoysticku, hledanyVysledekJoysticku,
                                                        pf::Time::UnscaledDeltaTime() * lerpRychlost.tam);
    } else if (vratJoystick) {
        vysledekJoysticku =
            rawAxis ? pf::Vector2{}
                    : pf::Vector2::Lerp(vysledekJoysticku, {}, pf::Time::DeltaTime() * lerpRychlost.zpet);
        // Easing by shares only approaches zero, so a short remainder is cut to exactly (0, 0).
        // While the axes rest, vratJoystick is raised again each frame and cleared here.
        if (vysledekJoysticku.Magnitude() < 0.001f) {
            vysledekJoysticku = {};
            vratJoystick = false;
        }
    }
    // Two full axes give (1, 1) with length 1.41; the limit makes it about (0.71, 0.71), so
    // diagonals are no stronger than straight pushes.
    if (kruhovyVysledekJoysticku) {
        vysledekJoysticku = pf::Vector2::ClampMagnitude(vysledekJoysticku, 1.f);
    }
}

// Only the settings are listed; the value, the target and the two flags are runtime state.
void OvladaniJoystickKlavesy::Reflect(pf::Fields<OvladaniJoystickKlavesy>& f) {
    f.Add("rawAxis", &OvladaniJoystickKlavesy::rawAxis)
        .Add("horizontal", &OvladaniJoystickKlavesy::horizontal)
        .Add("vertical", &OvladaniJoystickKlavesy::vertical)
        .Add("lerpRychlost", &OvladaniJoystickKlavesy::lerpRychlost)
        .Add("kruhovyVysledekJoysticku", &OvladaniJoystickKlavesy::kruhovyVysledekJoysticku);
}

}  // namespace pondhop
