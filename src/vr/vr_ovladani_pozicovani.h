#pragma once
// Holds the operations the steering joystick uses; the rest of the component comes with its own subsystem.
//
// Merge Cube positioning: the steering vector the joystick adds in that mode.

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"

namespace pondhop {

class VR_OvladaniPozicovani : public pf::Component, public pf::Singleton<VR_OvladaniPozicovani> {
public:
    pf::Vector3 vysledekJoysticku;  // the positioning vector

    void OnCreate() override { instance = this; }
};

}  // namespace pondhop
