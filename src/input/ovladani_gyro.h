#pragma once
// Holds the operations the steering joystick uses; the rest of the component comes with its own subsystem.
//
// The gyro steering source: whether it steers and its tilt vector (each
// component -1..1).

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class OvladaniGyro : public pf::Component {
public:
    bool aktivni = false;            // gyro steering is switched on
    pf::Vector3 vysledekJoysticku;   // the tilt vector, -1..1 per component

    static void Reflect(pf::Fields<OvladaniGyro>& f) { f.Add("aktivni", &OvladaniGyro::aktivni); }
};

}  // namespace pondhop
