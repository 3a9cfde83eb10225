#pragma once
// A game mode's replacement of the VR steering settings: `ProvedOverride`
// (called by the level start for the level's mode) waits until the scene's
// VR_Ovladani exists and replaces each steering record whose `aktivace`
// flag is set with this override's record.

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "vr/vr_kontroler.h"
#include "vr/vr_ovladani.h"

namespace pondhop {

class VR_OvladaniOverride : public pf::Component {
public:
    struct AktivaceNastaveni {
        bool touch = false;
        bool swipe = false;
        bool naklonVertikalni = false;
        bool thumbstick = false;
        static void Reflect(pf::Fields<AktivaceNastaveni>& f);
    };

    AktivaceNastaveni aktivace;
    VR_Kontroler::TouchNastaveni touch;
    VR_Kontroler::SwipeNastaveni swipe;
    VR_Ovladani::NaklonVertikalniNastaveni naklonVertikalni;
    VR_Kontroler::ThumbstickNastaveni thumbstick;

    // Logs "VROO: " + the object's name, then applies the override (at once
    // when the steering exists, else as soon as it does).
    void ProvedOverride();
    static void Reflect(pf::Fields<VR_OvladaniOverride>& f);

private:
    void Prepis(VR_Ovladani& ovladani) const;
    pf::Routine CekejNaOvladani();
};

}  // namespace pondhop
