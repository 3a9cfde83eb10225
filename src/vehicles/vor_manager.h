#pragma once
// The raft's controller, on the raft (a kinematic body moved by its
// transform). Per-class singleton. The raft is not simulated: it drifts
// forward along its own forward axis at EngineVor's speed; the player shifts
// it sideways (eased) and makes it hop (steering frozen for 0.7 s). The raft
// model yaws and rolls with the steering and the rider leans. After the level
// end an inactive raft floats on forward.
//
// `Aktivni` is the raft's active switch that the level play state reads and
// writes; a bank push (VorOmezeni) switches it off for 0.3 s.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/render.h"
#include "settings/zvuk.h"

namespace pondhop {

class VorManager : public pf::Component, public pf::Singleton<VorManager> {
public:
    pf::Ref<pf::Transform> rotace;            // the raft model
    pf::Ref<pf::Animator> animatorVor;        // triggers "Skok", "Smrt"
    pf::Ref<pf::Animator> animatorZabicka;    // the rider: "Skok" and the death trigger
    pf::Ref<pf::Transform> naklonZabky;       // the rider's lean object
    pf::Ref<pf::ParticleSystem> leveCastice;  // splash at the left bank
    pf::Ref<pf::ParticleSystem> praveCastice;
    pf::Ref<Zvuk> smrt;  // death sound
    pf::Ref<Zvuk> voda;  // bank splash sound

    float animaceNaklon = 0.f;  // the rider's lean (degrees)
    float zataceni = 0.f;       // sideways displacement this frame (units)
    float horizontal = 0.f;     // the sideways steering input used this frame, -1..1
    bool skacu = false;         // a hop is in progress
    bool odrazeni = false;      // a bank is pushing the raft (it is inactive meanwhile)

    bool Aktivni() const { return aktivni; }
    void SetAktivni(bool value) { aktivni = value; }
    pf::Transform& VratTransform() const { return GetTransform(); }

    // Hops unless a hop is running.
    void Skok();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<VorManager>& f);
    static void Bind(pf::Methods<VorManager>& m);

private:
    pf::Routine AktivniInterakci();
    pf::Routine SkokRutina();

    bool aktivni = false;  // the raft takes input
};

}  // namespace pondhop
