#include "input/ovladani_joystick.h"

namespace pondhop {

void OvladaniJoystick::OvladaniTyp::Reflect(pf::Fields<OvladaniTyp>& f) { f.Add("klavesy", &OvladaniTyp::klavesy); }

void OvladaniJoystick::OnCreate() { instance = this; }

void OvladaniJoystick::Reflect(pf::Fields<OvladaniJoystick>& f) {
    f.Add("ovladaniJoystick", &OvladaniJoystick::ovladaniJoystick);
}

}  // namespace pondhop
