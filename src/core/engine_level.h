#pragma once
// The level's game mode and start: names the music collection, holds the
// level's hazards (objects tagged "Nepritel") still until the player
// controller becomes active, applies the mode's VR steering override, and,
// as the goal's trigger, hands every entering collider to Engine::KonecLevel.
// One per level scene, on the goal object.

#include "core/mod_hry.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"

namespace pondhop {

class EngineLevel : public pf::Component, public pf::Singleton<EngineLevel> {
public:
    struct DebugNastaveni {
        float naklonVRKamery = 0.f;  // pitch (degrees) of the VR camera's debug rotation, editor only
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    DebugNastaveni debug;
    ModHry mod = ModHry::Platform;
    bool autospousteniNepratel = false;  // hazards move from the start instead of being held

    // Holds the hazards until play starts, then releases them (waits across frames).
    pf::Routine TestSpusteniAnimace();

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    static void Reflect(pf::Fields<EngineLevel>& f);

private:
    void ProvedOverrideModu();
};

}  // namespace pondhop
