/*
 * Turns on a switch from a tagged contact or a direct call; both go through Zapni, which holds the
 * once-only check.
 */
#include "frog/spinac.h"

#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace pondhop {

void Spinac::Reflect(pf::Fields<Spinac>& f) {
    f.Add("popis", &Spinac::popis)
        .Add("tagHrace", &Spinac::tagHrace)
        .Add("opakovane", &Spinac::opakovane)
        .Add("metoda", &Spinac::metoda)
        .Add("animator", &Spinac::animator)
        .Add("setTrigger", &Spinac::setTrigger)
        .Add("zvuk", &Spinac::zvuk);
}

void Spinac::Bind(pf::Methods<Spinac>& m) {
    m.Add("Zapni", &Spinac::Zapni);
}

void Spinac::OnTriggerEnter(pf::Collider& other) {
    if (other.CompareTag(tagHrace)) {
        Zapni();
    }
}

void Spinac::Zapni() {
    if (zapnuto && !opakovane) {
        return;
    }
    // Set before anything is triggered, so if `metoda` leads back to this switch, the nested call
    // returns at once unless `opakovane` is on.
    zapnuto = true;
    pf::Log("Spinac: \"" + Name() + "\" zapnut");
    if (pf::Animator* a = animator.Get()) {
        a->SetTrigger(setTrigger);
    }
    if (Zvuk* z = zvuk.Get()) {
        z->Proved();
    }
    metoda.Invoke();
}

}  // namespace pondhop
