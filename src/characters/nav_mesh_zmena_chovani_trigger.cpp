/*
 * Turns contacts with the trigger volume into change requests, after OnStart has stored the
 * character's base speeds.
 */
#include "characters/nav_mesh_zmena_chovani_trigger.h"

#include "platform/physics/physics.h"

namespace pondhop {

void NavMesh_ZmenaChovaniTrigger::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("tag", &Nastaveni::tag);
}

void NavMesh_ZmenaChovaniTrigger::Reflect(pf::Fields<NavMesh_ZmenaChovaniTrigger>& f) {
    ReflectZmeny(f);
    f.Add("nastaveni", &NavMesh_ZmenaChovaniTrigger::nastaveni);
}

void NavMesh_ZmenaChovaniTrigger::OnStart() {
    Inicializace();
}

void NavMesh_ZmenaChovaniTrigger::OnTriggerEnter(pf::Collider& other) {
    // Until Inicializace has run the base speeds are 0, and a change would scale from them. A
    // contact before that is dropped, not remembered.
    if (init && other.CompareTag(nastaveni.tag)) {
        Zmena();
    }
}

void NavMesh_ZmenaChovaniTrigger::OnTriggerExit(pf::Collider& other) {
    if (init && other.CompareTag(nastaveni.tag)) {
        ZmenaZpet();
    }
}

}  // namespace pondhop
