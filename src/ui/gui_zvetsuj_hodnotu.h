#pragma once
// Holds the operations the level progress uses; the rest of the component comes with its own subsystem.
//
// A counter widget that shows `cislo` out of `cisloMaximum`.

#include <string>

#include "platform/core/object.h"

namespace pondhop {

class GUIZvetsujHodnotu : public pf::Component {
public:
    float cislo = 0.f;         // the value shown
    float cisloMaximum = 0.f;  // the value it is shown out of
    std::string textCisla;     // the label the value is written into
};

}  // namespace pondhop
