#pragma once
// The VR steering settings panel: one toggle per steering kind (each may be
// absent; swipe and touch only without a Rift, the thumbstick only with one),
// the stored default kind, and the tilt trim with its text.
//
// Plain preference keys: "VRKontrolerOvladani" (the kind's number),
// "VRKontrolerOvladani_Nastaveno" (1 = a default kind was stored once),
// "VRKontrolerOvladaniOffset" (tilt trim, whole degrees).

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "vr/vr_kontroler.h"

namespace pondhop {

class VR_OvladaniKontrolerNastaveni : public pf::Component {
public:
    using Druh = VR_Kontroler::VRKontrolerOvladani;

    // Objects shown while a kind is chosen.
    struct ZobrazeniNastaveni {
        Druh ovladani = Druh::Deaktivace;
        std::vector<pf::Ref<pf::GameObject>> zobraz;
        static void Reflect(pf::Fields<ZobrazeniNastaveni>& f);
    };

    Druh defaultni = Druh::NaklonVertikalni;      // Go, Gear VR and other headsets; never Thumbstick
    Druh defaultniRift = Druh::NaklonVertikalni;  // the Rift; never Swipe or Touch
    pf::Ref<pf::Toggle> deaktivace;
    pf::Ref<pf::Toggle> swipe;
    pf::Ref<pf::Toggle> naklonVertikalni;
    pf::Ref<pf::Toggle> thumbstick;
    pf::Ref<pf::Toggle> touch;
    pf::Ref<pf::Text> naklonVertikalniOffset;  // shows the pitch offset (degrees)
    std::vector<ZobrazeniNastaveni> zobrazeni;
    bool muzuProvadet = true;  // false while the code sets the toggles

    // Stores `druh` as the steering kind unless a default was stored before (or `vynut`).
    void NastavDefault(Druh druh, bool vynut);
    // Bound to the toggles: the kind of the toggle switched on.
    void ProvedDeaktivaci();
    void ProvedSwipe();
    void ProvedNaklonVertikalni();
    void ProvedThumbstick();
    void ProvedTouch();
    // Adds `offset` whole degrees to the tilt trim.
    void ProvedNaklonVertikalniOffset(int offset);

    void OnCreate() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<VR_OvladaniKontrolerNastaveni>& f);
    static void Bind(pf::Methods<VR_OvladaniKontrolerNastaveni>& m);

private:
    static Druh Ulozeny();
    pf::Toggle* ToggleDruhu(Druh druh) const;
    void Zvol(Druh druh);
    void ZobrazObjekty(Druh druh) const;
    void ZobrazOffset() const;
};

}  // namespace pondhop
