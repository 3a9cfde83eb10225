#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The toy car's controller. `Aktivni` is the car's active switch that the
// level play state reads and writes.

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class AutoManager : public pf::Component, public pf::Singleton<AutoManager> {
public:
    bool aktivni = false;  // the car takes input

    pf::Vector2 vystup;    // the car's steering this frame, each axis -1..1 (x sideways, y forward)

    bool Aktivni() const { return aktivni; }
    void SetAktivni(bool value) { aktivni = value; }
    pf::Vector2 Vystup() const { return vystup; }
    pf::Transform& VratTransform() const { return GetTransform(); }

    void OnCreate() override;
    static void Reflect(pf::Fields<AutoManager>& f);
};

}  // namespace pondhop
