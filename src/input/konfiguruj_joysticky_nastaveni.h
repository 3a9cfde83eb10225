#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The control-scheme watcher; `TestStiskuTlacitka` tells whether the player
// did something with keys or a gamepad.

#include "platform/handle.h"
#include "platform/object.h"

namespace pondhop {

class KonfigurujJoystickyNastaveni : public pf::Component, public pf::Singleton<KonfigurujJoystickyNastaveni> {
public:
    // With `testAxis`: the raw "Horizontal" or "Vertical" axis beyond 0.1 in
    // magnitude; in any case: the "Submit" or "Cancel" button held.
    bool TestStiskuTlacitka(bool testAxis) const;

    void OnCreate() override;
};

}  // namespace pondhop
