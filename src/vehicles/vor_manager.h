#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The raft's controller. `Aktivni` is the raft's active switch that the level
// play state reads and writes.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class VorManager : public pf::Component, public pf::Singleton<VorManager> {
public:
    float horizontal = 0.f;  // the sideways steering input used this frame, -1..1

    bool Aktivni() const { return aktivni; }
    void SetAktivni(bool value) { aktivni = value; }
    pf::Transform& VratTransform() const { return GetTransform(); }

    void OnCreate() override;
    static void Reflect(pf::Fields<VorManager>& f);

private:
    bool aktivni = false;  // the raft takes input
};

}  // namespace pondhop
