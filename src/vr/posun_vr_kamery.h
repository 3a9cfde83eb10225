#pragma once
// Moves the VR rig (or another object) to a target when the frog enters this
// object's trigger, after a delay of game time. A new trigger stops every
// pending move of the scene first, so only the latest one lands.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pf {
class Collider;
}

namespace pondhop {

class PosunVRKamery : public pf::Component {
public:
    std::string spoustecTag = "Player";   // tag of the collider that triggers the move
    float spozdeni = 0.f;                 // s of game time before the move
    pf::Ref<pf::Transform> posouvany;     // the object moved, normally the rig
    pf::Ref<pf::Transform> cilovaPozice;  // where it goes

    // Stops a pending move.
    void ZastavProvadeni();

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<PosunVRKamery>& f);
    static void Bind(pf::Methods<PosunVRKamery>& m);

private:
    pf::Routine Posun();
    std::vector<pf::Ref<PosunVRKamery>> vsechny;  // every mover of the scene, found when first enabled
    pf::RoutineHandle cekani;
};

}  // namespace pondhop
