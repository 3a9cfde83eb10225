#pragma once
// A switch plate in a level: when a collider tagged `tagHrace` (the frog)
// enters its trigger, the switch turns on — it runs `metoda` (a door's
// animator trigger, for example), sets `setTrigger` on its own animator (the
// plate sinks) and plays `zvuk`. It turns on once, unless `opakovane`, which
// acts on every entry.

#include <string>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/animator.h"
#include "settings/zvuk.h"

namespace pondhop {

class Spinac : public pf::Component {
public:
    std::string popis;  // designer's label
    std::string tagHrace = "Player";
    bool opakovane = false;
    pf::SceneEvent metoda;             // run when the switch turns on
    pf::Ref<pf::Animator> animator;    // the plate's animator; empty = none
    std::string setTrigger = "Zapni";  // its trigger
    pf::Ref<Zvuk> zvuk;                // empty = silent

    bool Zapnuto() const { return zapnuto; }

    // Turns the switch on as if the frog stepped on it (bindable: a
    // timeline or another switch may chain it).
    void Zapni();

    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<Spinac>& f);
    static void Bind(pf::Methods<Spinac>& m);

private:
    bool zapnuto = false;
};

}  // namespace pondhop
