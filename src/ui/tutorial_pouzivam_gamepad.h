#pragma once
// Swaps a tutorial picture by whether a gamepad is in use in VR: `gamepad`
// shown with one, `ostatni` without.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class TutorialPouzivamGamepad : public pf::Component {
public:
    pf::Ref<pf::GameObject> gamepad;
    pf::Ref<pf::GameObject> ostatni;

    void OnUpdate() override;
    static void Reflect(pf::Fields<TutorialPouzivamGamepad>& f);
};

}  // namespace pondhop
