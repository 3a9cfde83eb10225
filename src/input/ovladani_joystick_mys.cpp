/*
 * Steers by the pointer's place on the screen, with mouse motion serving only as the trigger. Each
 * frame MysOvladani measures the motion, takes or releases control and computes the target;
 * NastaveniHodnotJoysticku then eases the value using the flags just set, so the order of the two
 * calls matters. Both get the same game-time step.
 */
#include "input/ovladani_joystick_mys.h"

#include "input/ovladani_joystick.h"
#include "input/platformy_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace pondhop {

namespace {
// The pointer coordinate from the screen centre, -1..1; 0 for a screen of size 0.
float OdStredu(float pozice, int velikost) {
    // At 1440 of 1920 pixels this is (0.75 - 0.5) * 2 = 0.5; position 0 gives -1.
    return velikost > 0 ? (pozice / static_cast<float>(velikost) - 0.5f) * 2.f : 0.f;
}
}  // namespace

// Until this has run both sizes are 0, for which OdStredu gives 0.
void OvladaniJoystickMys::OnStart() {
    sirkaObrazu = pf::Screen::Width();
    vyskaObrazu = pf::Screen::Height();
}

void OvladaniJoystickMys::OnUpdate() {
    if (!PlatformyManager::MamDesktop()) {
        return;
    }
    const float dt = pf::Time::DeltaTime();
    MysOvladani(dt);
    NastaveniHodnotJoysticku(dt);
}

void OvladaniJoystickMys::MysOvladani(float dt) {
    // Axes of 0.3 and 0.4 in a 0.02 s frame give a length of 0.01, times 100 = 1, well above the
    // default threshold of 0.1. With a step of 0 the motion is 0, so the mouse cannot take over
    // while game time stands still.
    posunMysi =
        pf::Vector2{pf::Input::GetAxis(horizontal) * dt, pf::Input::GetAxis(vertical) * dt}.Magnitude() *
        100.f;
    // Each sufficient movement refills the countdown and cancels a return that is under way.
    if (posunMysi > aktivacniPosun) {
        mysOvladani = true;
        nastavJoystick = true;
        vratJoystick = false;
        pocitadloPosunuMysi = casDeaktivace;
    } else {
        pocitadloPosunuMysi -= dt;
        // A `casDeaktivace` of 0 or less blocks the release by key press as well as the one by
        // timeout. Testing mysOvladani makes the release happen once per takeover, although the
        // countdown keeps falling afterwards.
        if (casDeaktivace > 0.f && mysOvladani && (pocitadloPosunuMysi <= 0.f || pf::Input::AnyKeyDown())) {
            vratJoystick = true;
            mysOvladani = false;
            nastavJoystick = false;
        }
    }
    if (!mysOvladani) {
        return;
    }
    const OvladaniJoystick* joystick = GetComponent<OvladaniJoystick>();
    const pf::Vector2 ukazatel = pf::Input::MousePosition();
    // Recomputed on every steering frame, even when the mouse rests, so the target stays at the
    // pointer. The result is not limited: with `nasobic` 2 the screen edge gives 2.
    x = joystick && joystick->deaktivujX ? 0.f : nasobic.x * OdStredu(ukazatel.x, sirkaObrazu);
    y = joystick && joystick->deaktivujY ? 0.f : nasobic.y * OdStredu(ukazatel.y, vyskaObrazu);
    hledanyVysledekJoysticku = {x, y};
}

void OvladaniJoystickMys::NastaveniHodnotJoysticku(float dt) {
    if (nastavJoystick) {
        vysledekJoysticku =
            pf::Vector2::Lerp(vysledekJoysticku, hledanyVysledekJoysticku, dt * lerpRychlost.tam);
    } else if (vratJoystick) {
        vysledekJoysticku = pf::Vector2::Lerp(vysledekJoysticku, {}, dt * lerpRychlost.zpet);
        // Cuts the last remainder of the easing to exact zero and ends the return, so later frames
        // leave the value alone until the next release.
        if (vysledekJoysticku.Magnitude() < 0.001f) {
            vysledekJoysticku = {};
            vratJoystick = false;
        }
    }
}

// Lists the settings only; motion, countdown, flags and screen size are runtime state.
void OvladaniJoystickMys::Reflect(pf::Fields<OvladaniJoystickMys>& f) {
    f.Add("horizontal", &OvladaniJoystickMys::horizontal)
        .Add("vertical", &OvladaniJoystickMys::vertical)
        .Add("nasobic", &OvladaniJoystickMys::nasobic)
        .Add("aktivacniPosun", &OvladaniJoystickMys::aktivacniPosun)
        .Add("casDeaktivace", &OvladaniJoystickMys::casDeaktivace)
        .Add("lerpRychlost", &OvladaniJoystickMys::lerpRychlost);
}

}  // namespace pondhop
