#include "input/konfiguruj_joysticky_nastaveni.h"

#include <cmath>

#include "platform/input.h"

namespace pondhop {

void KonfigurujJoystickyNastaveni::OnCreate() { instance = this; }

bool KonfigurujJoystickyNastaveni::TestStiskuTlacitka(bool testAxis) const {
    if (testAxis && (std::fabs(pf::Input::GetAxisRaw("Horizontal")) > 0.1f ||
                     std::fabs(pf::Input::GetAxisRaw("Vertical")) > 0.1f)) {
        return true;
    }
    return pf::Input::GetButton("Submit") || pf::Input::GetButton("Cancel");
}

}  // namespace pondhop
