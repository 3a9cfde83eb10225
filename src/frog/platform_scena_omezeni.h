#pragma once
// A scene bound. When the active frog ("Player") enters its trigger, control
// is taken away for a moment and the frog's capsule is pushed along world x;
// the push repeats while the frog is still inside. One push runs per bound at
// a time. Times count game time.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace pondhop {

class PlatformScenaOmezeni : public pf::Component {
public:
    float odstrceniCekani = 0.2f;  // s between touching the bound and the push
    float odstrceniSila = 4.f;     // push speed along world x (m/s); negative pushes toward -x
    float odstrceniCas = 0.4f;     // push duration (s)
    bool triggerOpusten = false;   // the frog has left the trigger since the push began

    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
    static void Reflect(pf::Fields<PlatformScenaOmezeni>& f);

private:
    pf::Routine Odstrceni();

    pf::RoutineHandle odstrceni;
};

}  // namespace pondhop
