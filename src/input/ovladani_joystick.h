#pragma once
// The level's steering joystick (one per level scene): `vysledekJoysticku` is
// the only steering value the frog, the toy car and the raft read — x
// sideways (positive right), y forward; each -1..1; (0, 0) = no steering.
//
// Once per frame (late update, so consumers see last frame's value) it sums
// the touch, key and mouse sources on its object, adds one tilt or VR source
// (Merge Cube positioning in that mode, else VR steering in any VR mode, else
// an active gyro) through per-axis selection flags, and clamps each axis to
// -1..1 — per axis, not by length.

#include <string>

#include "input/ovladani_gyro.h"
#include "input/ovladani_joystick_klavesy.h"
#include "input/ovladani_joystick_mys.h"
#include "input/ovladani_joystick_touch.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OvladaniJoystick : public pf::Component, public pf::Singleton<OvladaniJoystick> {
public:
    struct OvladaniTyp {
        pf::Ref<OvladaniJoystickTouch> touch;      // each may be empty: filled from this object
        pf::Ref<OvladaniJoystickKlavesy> klavesy;  // the key/gamepad source
        pf::Ref<OvladaniJoystickMys> mys;
        static void Reflect(pf::Fields<OvladaniTyp>& f);
    };
    // Which components (x, y, z) of a source vector are added into one axis.
    struct Osy {
        bool vysledekX = false;
        bool vysledekY = false;
        bool vysledekZ = false;
        static void Reflect(pf::Fields<Osy>& f);
    };
    struct Vlivy {
        Osy vstupX;  // added into x
        Osy vstupY;  // added into y
        static void Reflect(pf::Fields<Vlivy>& f);
    };

    bool deaktivujX = false;  // the sideways axis is disabled in the sources
    bool deaktivujY = false;  // the forward axis is disabled in the sources
    Vlivy gyroscope;
    Vlivy VROvladani;
    Vlivy VRPozicovani;
    OvladaniTyp ovladaniJoystick;
    pf::Ref<OvladaniGyro> ovladaniGyro;  // may be empty
    // Logs "OJ: vysledekJoysticku (x, y)" (two decimals) whenever that text changes.
    bool vypisVysledek = false;

    pf::Vector2 vysledekJoysticku;

    // Circular limiting of the key source and of the VR steering (false in car and raft levels).
    void SetKruhovyVysledekJoysticku(bool value);
    // `vektor` mapped onto (x, y) by `vlivy`.
    static pf::Vector2 PresVlivy(const Vlivy& vlivy, pf::Vector3 vektor);

    void OnCreate() override;
    void OnLateUpdate() override;
    static void Reflect(pf::Fields<OvladaniJoystick>& f);

private:
    std::string vypsano;  // the last logged value text
};

}  // namespace pondhop
