/*
 * Schedules and carries out the delayed move: OnStart collects the scene's movers, OnTriggerEnter
 * cancels their pending routines and starts its own, and Posun sets the position once the delay is
 * over.
 */
#include "vr/posun_vr_kamery.h"

#include "platform/physics/physics.h"

namespace pondhop {

void PosunVRKamery::Reflect(pf::Fields<PosunVRKamery>& f) {
    f.Add("spoustecTag", &PosunVRKamery::spoustecTag)
        .Add("spozdeni", &PosunVRKamery::spozdeni)
        .Add("posouvany", &PosunVRKamery::posouvany)
        .Add("cilovaPozice", &PosunVRKamery::cilovaPozice);
}

void PosunVRKamery::Bind(pf::Methods<PosunVRKamery>& m) {
    m.Add("ZastavProvadeni", &PosunVRKamery::ZastavProvadeni);
}

void PosunVRKamery::OnStart() {
    vsechny.clear();
    for (PosunVRKamery* posun : pf::FindObjectsOfType<PosunVRKamery>(true)) {
        vsechny.emplace_back(posun);
    }
}

void PosunVRKamery::ZastavProvadeni() {
    StopRoutine(cekani);
}

void PosunVRKamery::OnTriggerEnter(pf::Collider& other) {
    if (!other.CompareTag(spoustecTag)) {
        return;
    }
    // The list includes this mover too, so entering the same trigger again restarts its delay.
    for (const pf::Ref<PosunVRKamery>& posun : vsechny) {
        if (PosunVRKamery* p = posun.Get()) {
            p->ZastavProvadeni();
        }
    }
    cekani = StartRoutine(Posun());
}

pf::Routine PosunVRKamery::Posun() {
    co_await pf::WaitSeconds{spozdeni};
    // Both references are checked after the wait, since either object may be gone by then.
    if (pf::Transform* kam = cilovaPozice.Get(); kam && posouvany) {
        posouvany->SetPosition(kam->Position());
    }
}

}  // namespace pondhop
