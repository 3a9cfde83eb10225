#include "input/ovladani_joystick_klavesy.h"

namespace pondhop {

void OvladaniJoystickKlavesy::OsaNastaveni::Reflect(pf::Fields<OsaNastaveni>& f) {
    f.Add("jmeno", &OsaNastaveni::jmeno).Add("invertni", &OsaNastaveni::invertni);
}

void OvladaniJoystickKlavesy::Reflect(pf::Fields<OvladaniJoystickKlavesy>& f) {
    f.Add("horizontal", &OvladaniJoystickKlavesy::horizontal).Add("vertical", &OvladaniJoystickKlavesy::vertical);
}

}  // namespace pondhop
