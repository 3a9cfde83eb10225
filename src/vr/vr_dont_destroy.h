#pragma once
// An object that survives scene loads while VR is on (with
// `dontDestroyAktivni`) and is put back to a fixed pose after each load.
// `Deaktivuj` (called by the VR set-up when a scene starts flat) destroys it.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class VR_DontDestroy : public pf::Component {
public:
    bool dontDestroyAktivni = true;
    bool resetujPozici = true;
    pf::Vector3 resetPozice;
    bool resetujRotaci = true;
    pf::Vector3 resetRotace;  // Euler degrees

    void Deaktivuj();

    void OnCreate() override;
    static void Reflect(pf::Fields<VR_DontDestroy>& f);
};

}  // namespace pondhop
