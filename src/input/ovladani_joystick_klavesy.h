#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The key and gamepad source of the steering joystick: which input axes it
// reads for x and y, and whether each is inverted.

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

class OvladaniJoystickKlavesy : public pf::Component {
public:
    struct OsaNastaveni {
        std::string jmeno;      // input axis name
        bool invertni = false;  // the axis is read negated
        static void Reflect(pf::Fields<OsaNastaveni>& f);
    };

    OsaNastaveni horizontal{"Horizontal", false};
    OsaNastaveni vertical{"Vertical", false};

    static void Reflect(pf::Fields<OvladaniJoystickKlavesy>& f);
};

}  // namespace pondhop
