#pragma once
// The Merge Cube positioning source (per-class singleton): the steering
// vector the joystick adds in that mode. This build has no cube tracking, so
// the vector stays (0, 0, 0); `NulovaPozice` only shows or hides the marker
// of the cube's rest pose (`instanceNulova`).

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class VR_OvladaniPozicovani : public pf::Component, public pf::Singleton<VR_OvladaniPozicovani> {
public:
    pf::Ref<pf::Transform> nulovaPozice;  // the rest pose of the cube
    float rozsah = 10.f;
    pf::Vector3 offset;
    pf::Vector3 vysledekJoysticku;           // the positioning vector
    pf::Ref<pf::GameObject> instanceNulova;  // the rest-pose marker shown while positioning

    // Shows or hides the rest-pose marker.
    void NulovaPozice(bool zobraz) {
        if (pf::GameObject* znacka = instanceNulova.Get()) {
            znacka->SetActive(zobraz);
        }
    }

    void OnCreate() override { ClaimInstance(this); }
    static void Bind(pf::Methods<VR_OvladaniPozicovani>& m) {
        m.Add("NulovaPozice", &VR_OvladaniPozicovani::NulovaPozice);
    }
    static void Reflect(pf::Fields<VR_OvladaniPozicovani>& f) {
        f.Add("nulovaPozice", &VR_OvladaniPozicovani::nulovaPozice)
            .Add("rozsah", &VR_OvladaniPozicovani::rozsah)
            .Add("offset", &VR_OvladaniPozicovani::offset)
            .Add("instanceNulova", &VR_OvladaniPozicovani::instanceNulova);
    }
};

}  // namespace pondhop
