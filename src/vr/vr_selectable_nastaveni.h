#pragma once
// Per-control settings of the VR pointer (optional, on a menu control):
// repeat activation, buttonless handling, dwell timing and enter / leave events.

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class VR_SelectableNastaveni : public pf::Component {
public:
    struct BezTlacitek {
        bool vynut = false;      // handled as buttonless even in button modes
        bool deaktivuj = false;  // never activated by dwelling; buttonless modes ignore it
        static void Reflect(pf::Fields<BezTlacitek>& f);
    };
    struct Cas {
        float odlozeni = 0.f;      // s of real time before the dwell starts
        float autoAktivace = 0.f;  // dwell s; <= 0 = the reticle's
        static void Reflect(pf::Fields<Cas>& f);
    };
    struct Metody {
        pf::SceneEvent vyber;       // the pointer entered the control
        pf::SceneEvent vyberKonec;  // the pointer left it
        static void Reflect(pf::Fields<Metody>& f);
    };

    bool opakuj = false;  // may be activated again without leaving it
    BezTlacitek bezTlacitek;
    Cas cas;
    Metody metody;

    // In buttonless modes (or with `vynut`) and with `deaktivuj`, the
    // control's graphic stops being a pointer target.
    void OnStart() override;
    static void Reflect(pf::Fields<VR_SelectableNastaveni>& f);
};

}  // namespace pondhop
