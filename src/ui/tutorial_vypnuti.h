#pragma once
// On a tutorial variant: leaves the tutorial when the player acts (or after
// `autoVypnuti.cas`), but never in the first `minimalniCas` seconds of real
// time the variant is shown, so the press that opened it does not close it.
// Outside VR a key, gamepad button, touch or left click counts; in VR with a
// gamepad its A, B, X or Y, an index trigger or a held shoulder button; in VR
// without one the headset's button.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "ui/tutorial_manager.h"

namespace pondhop {

class TutorialVypnuti : public pf::Component {
public:
    float minimalniCas = 2.f;  // s of real time before it reacts
    TutorialManager::VypnutiNastaveni autoVypnuti;
    pf::Ref<TutorialManager> tutorialManager;

    // Time back to 0, not left (each time the variant is shown again).
    void Resetuj();
    float PocitaniCasu() const { return pocitaniCasu; }

    void OnEnable() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<TutorialVypnuti>& f);

private:
    static bool HracReagoval();
    void Opust();

    float pocitaniCasu = 0.f;
    bool opusteno = false;
};

}  // namespace pondhop
