#pragma once
// The key and gamepad source of the steering joystick, on the joystick's
// object. It reads two axes of the input map, and only while a gamepad is in
// use (KonfigurujJoystickyNastaveni::PouzivamGamepadVR); otherwise its value
// is (0, 0). The value eases toward the axes on real time (so it follows the
// keys while the game is paused) and back to zero on game time; with
// `rawAxis` it jumps. Limited to the unit circle unless that is switched off.

#include <string>

#include "input/lerp_rychlost.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OvladaniJoystickKlavesy : public pf::Component {
public:
    struct OsaNastaveni {
        std::string jmeno;      // input axis name
        bool invertni = false;  // the axis is read negated
        static void Reflect(pf::Fields<OsaNastaveni>& f);
    };

    bool rawAxis = false;  // unsmoothed axes, no easing
    OsaNastaveni horizontal{"Horizontal", false};
    OsaNastaveni vertical{"Vertical", false};
    LerpRychlost lerpRychlost;
    bool kruhovyVysledekJoysticku = true;  // limit the value to the unit circle

    pf::Vector2 vysledekJoysticku;         // this source's value
    pf::Vector2 hledanyVysledekJoysticku;  // the target
    bool nastavJoystick = false;           // easing toward the target
    bool vratJoystick = false;             // easing back to zero

    void SetKruhovyVysledekJoysticku(bool value) { kruhovyVysledekJoysticku = value; }

    void OnUpdate() override;
    static void Reflect(pf::Fields<OvladaniJoystickKlavesy>& f);
};

}  // namespace pondhop
