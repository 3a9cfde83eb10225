#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The frog controller: its active switch, the on-screen button inputs, the
// jump request, the sideways input override, the last move's velocity and
// the references to the frog's parts.

#include "platform/animator.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace pondhop {

class PlatformOvladani : public pf::Component, public pf::Singleton<PlatformOvladani> {
public:
    struct OverrideNastaveni {
        bool aktivni = false;  // replaces the axis input with `hodnota`
        float hodnota = 0.f;   // -1..1
        static void Reflect(pf::Fields<OverrideNastaveni>& f);
    };
    struct VstupNastaveni {
        OverrideNastaveni overrideVstup;
        static void Reflect(pf::Fields<VstupNastaveni>& f);
    };
    struct Chuze {
        VstupNastaveni vstup;
        static void Reflect(pf::Fields<Chuze>& f);
    };
    struct Skakani {
        bool skacu = false;  // a jump is requested for this frame
        static void Reflect(pf::Fields<Skakani>& f);
    };
    struct Komponenty {
        pf::Ref<pf::CharacterController> controller;  // the frog's capsule
        pf::Ref<pf::Animator> animator;               // the frog's animator
        static void Reflect(pf::Fields<Komponenty>& f);
    };

    Chuze horizontalni;  // sideways axis
    Skakani skakani;
    Komponenty komponenty;
    float touchVstupHorizontalni = 0.f;  // on-screen buttons, -1, 0 or 1
    float touchVstupVertikalni = 0.f;

    bool Aktivni() const { return aktivni; }
    void SetAktivni(bool value) { aktivni = value; }
    // The velocity used for the last move (m/s): x sideways, y vertical, z depth.
    pf::Vector3 Vystup() const { return vystup; }
    void SetVystup(pf::Vector3 value) { vystup = value; }

    void OnCreate() override;
    static void Reflect(pf::Fields<PlatformOvladani>& f);

private:
    bool aktivni = false;  // the controller takes input
    pf::Vector3 vystup;
};

}  // namespace pondhop
