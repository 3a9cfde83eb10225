#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The level's steering joystick: `vysledekJoysticku` is the two-axis steering
// value (x sideways, positive right; y forward; each -1..1, (0, 0) = none).

#include "input/ovladani_joystick_klavesy.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

class OvladaniJoystick : public pf::Component, public pf::Singleton<OvladaniJoystick> {
public:
    struct OvladaniTyp {
        pf::Ref<OvladaniJoystickKlavesy> klavesy;  // the key/gamepad source, may be empty
        static void Reflect(pf::Fields<OvladaniTyp>& f);
    };

    OvladaniTyp ovladaniJoystick;
    pf::Vector2 vysledekJoysticku;

    void OnCreate() override;
    static void Reflect(pf::Fields<OvladaniJoystick>& f);
};

}  // namespace pondhop
