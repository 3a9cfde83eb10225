#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// A fly. The frog ("Player") touching it while the frog controller is active
// eats it: the level's fly counter goes down by one and the fly is removed
// 2 seconds later.

#include "platform/object.h"
#include "platform/reflect.h"

namespace pondhop {

class Moucha : public pf::Component {
public:
    bool sebrano = false;  // already caught

    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<Moucha>& f);
};

}  // namespace pondhop
