/*
 * Compares two objects with the gamepad state on every update and keeps just one of them active,
 * doing nothing until both objects and the controls settings exist.
 */
#include "ui/tutorial_pouzivam_gamepad.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void TutorialPouzivamGamepad::Reflect(pf::Fields<TutorialPouzivamGamepad>& f) {
    f.Add("gamepad", &TutorialPouzivamGamepad::gamepad).Add("ostatni", &TutorialPouzivamGamepad::ostatni);
}

void TutorialPouzivamGamepad::OnUpdate() {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    if (!gamepad || !ostatni || !schema) {
        return;
    }
    const bool sGamepadem = schema->PouzivamGamepadVR();
    if (gamepad->ActiveSelf() != sGamepadem) {
        gamepad->SetActive(sGamepadem);
    }
    // The test is reversed for this object: equal states mean it is wrong.
    if (ostatni->ActiveSelf() == sGamepadem) {
        ostatni->SetActive(!sGamepadem);
    }
}

}  // namespace pondhop
