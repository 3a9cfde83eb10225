#pragma once
// The raft level's settings and the rider's death (per-class singleton, on
// the level's control object): the forward speed and steering strength the
// raft reads, and the death that stops the raft in `casSmrti` seconds. The
// death panel waits the same time.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class EngineVor : public pf::Component, public pf::Singleton<EngineVor> {
public:
    struct OvladaniNastaveni {
        float zataceni = 10.f;  // sideways units per second at full stick
        float rychlost = 6.f;   // forward units per second; lowered by the death glide
        static void Reflect(pf::Fields<OvladaniNastaveni>& f);
    };

    OvladaniNastaveni ovladani;
    float casSmrti = 2.f;  // s from the death to standstill; the death panel's delay

    bool smrtProbehla = false;  // the rider has died

    // The rider dies (only while the raft is active or merely pushed by a bank).
    void SmrtVor();
    // The glide to a stop: forward at the current speed, slowing by
    // rychlost / casSmrti per second; casSmrti <= 0 stops at once.
    pf::Routine Zpomaluj();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<EngineVor>& f);
    static void Bind(pf::Methods<EngineVor>& m);
};

}  // namespace pondhop
