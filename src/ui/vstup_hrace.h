#pragma once
// The player's "did something" tests the interface widgets share: a key or
// button of the control scheme, or a touch that began this frame. Without the
// control-scheme holder (a scene opened on its own) any key, gamepad or mouse
// button that went down this frame counts, and touches are read directly.

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/input/input.h"

namespace pondhop {

// A key or button of the control scheme is held, or a navigation axis pushed.
inline bool StiskKlavesy() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    return schema ? schema->TestStiskuTlacitka(true) : pf::Input::AnyKeyDown();
}

// Under touch control, the first touch began this frame.
inline bool DotykZacal() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    if (schema) {
        return schema->TestDotykuBegan();
    }
    return pf::Input::TouchCount() > 0 && pf::Input::GetTouch(0).phase == pf::TouchPhase::Began;
}

}  // namespace pondhop
