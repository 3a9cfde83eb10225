/*
 * Registers a scene-set event and its label as fields, and a method that runs it as a bindable
 * action.
 */
#include "levels/metody_manager.h"

namespace pondhop {

void MetodyManager::Reflect(pf::Fields<MetodyManager>& f) {
    f.Add("popis", &MetodyManager::popis).Add("metoda", &MetodyManager::metoda);
}

void MetodyManager::Bind(pf::Methods<MetodyManager>& m) {
    m.Add("Proved", &MetodyManager::Proved);
}

void MetodyManager::Proved() {
    if (metoda.HasEntries()) {
        metoda.Invoke();
    }
}

}  // namespace pondhop
