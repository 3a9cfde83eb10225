/*
 * Applies a stored position, size and rotation to its object when the device matches. OnStart or
 * OnEnable calls Proved according to `autoProvadeni`; Proved consults PodminkySplneny unless told
 * to skip it, then hands over to ZmenPozici. ZmenPozici tests no conditions itself, so a direct
 * call to it applies the change on any device.
 */
#include "ui/gui_transform.h"

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "input/platformy_manager.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/ui/ui_canvas.h"

namespace pondhop {

void GUITransform::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("vynutAktivaci", &DebugNastaveni::vynutAktivaci);
}

void GUITransform::Reflect(pf::Fields<GUITransform>& f) {
    f.Add("autoProvadeni", &GUITransform::autoProvadeni)
        .Add("VR", &GUITransform::VR)
        .Add("typVR", &GUITransform::typVR)
        .Add("TV", &GUITransform::TV)
        .Add("ovladac", &GUITransform::ovladac)
        .Add("desktop", &GUITransform::desktop)
        .Add("windowsStore", &GUITransform::windowsStore)
        .Add("shield", &GUITransform::shield)
        .Add("nastavPozici", &GUITransform::nastavPozici)
        .Add("typAnchoru", &GUITransform::typAnchoru)
        .Add("pozice", &GUITransform::pozice)
        .Add("poziceZ", &GUITransform::poziceZ)
        .Add("sirka", &GUITransform::sirka)
        .Add("vyska", &GUITransform::vyska)
        .Add("nastavRotaci", &GUITransform::nastavRotaci)
        .Add("typRotace", &GUITransform::typRotace)
        .Add("rotace", &GUITransform::rotace)
        .Add("debug", &GUITransform::debug);
}

void GUITransform::Bind(pf::Methods<GUITransform>& m) {
    m.Add("Proved", &GUITransform::Proved).Add("ZmenPozici", &GUITransform::ZmenPozici);
}

void GUITransform::OnCreate() {
    // Drops a forced activation left on in the saved settings, so it has no effect outside the
    // editor. This has to precede the first Proved.
    if (!pf::Device().isEditor) {
        debug.vynutAktivaci = false;
    }
}

void GUITransform::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved(true);
    }
}

void GUITransform::OnEnable() {
    // Runs on each enabling, unlike the start mode, which matters for the offset anchor type
    // because it adds up.
    if (autoProvadeni == AutoProvadeni::PriZapnuti) {
        Proved(true);
    }
}

// The set conditions are alternatives: none set lets the change apply,
// otherwise one of them must hold.
bool GUITransform::PodminkySplneny() const {
    const KonfigurujJoystickyNastaveni* schema = KonfigurujJoystickyNastaveni::instance.Get();
    bool vrPlati = false;
    if (VR) {
        // An empty `typVR` accepts any VR mode; otherwise one listed mode is enough.
        vrPlati = typVR.empty() && VR_System::MamVR();
        for (VR_System::VR mod : typVR) {
            vrPlati = vrPlati || VR_System::MamVR(mod);
        }
    }
    // `windowsStore` counts as set here but has no counterpart in the next test, so on its own it
    // blocks the change.
    const bool nejakaNastavena = TV || VR || ovladac || desktop || windowsStore;
    const bool nejakaPlati = (TV && PlatformyManager::MamTV()) || vrPlati ||
                             (ovladac && schema && schema->MamTlacitkoveOvladani()) ||
                             (desktop && PlatformyManager::MamDesktop());
    bool plati = !nejakaNastavena || nejakaPlati;
    // Shield is a further demand and not one of the alternatives: alone it applies the change on
    // any Shield, together with TV both must hold.
    if (shield) {
        plati = plati && PlatformyManager::MamShield();
    }
    return plati;
}

void GUITransform::Proved(bool testuj) {
    if (!testuj || debug.vynutAktivaci || PodminkySplneny()) {
        ZmenPozici();
    }
}

void GUITransform::ZmenPozici() {
    if (nastavPozici) {
        pf::RectTransform* rect = GetComponent<pf::RectTransform>();
        // Relative works on the plain transform and can do without a rect; the other types
        // dereference it. Rotation below is still applied when the position is skipped.
        if (!rect && typAnchoru != TypAnchoru::Relative) {
            pf::Log("GUITransform: \"" + Name() + "\" has no RectTransform; its position is left alone");
        } else {
            switch (typAnchoru) {
                case TypAnchoru::Absolute:
                    // A `poziceZ` of 0 means no depth is passed on, just x and y.
                    if (poziceZ != 0.f) {
                        rect->SetAnchoredPosition3D({pozice.x, pozice.y, poziceZ});
                    } else {
                        rect->SetAnchoredPosition(pozice);
                    }
                    if (sirka != 0.f) {
                        rect->SetWidth(sirka);
                    }
                    if (vyska != 0.f) {
                        rect->SetHeight(vyska);
                    }
                    break;
                case TypAnchoru::AbsoluteWithOffset:
                    // Starts from the present position, so every run adds again: an offset of (0,
                    // 10) applied twice gives 20.
                    rect->SetAnchoredPosition(rect->AnchoredPosition() + pozice);
                    break;
                case TypAnchoru::Stretched:
                    // `pozice` acts as a margin: (10, 5) gives a size delta of (-20, -10), which
                    // on a centred rect with anchors spanning its parent leaves 10 at the left and
                    // right and 5 above and below.
                    rect->SetSizeDelta(pozice * -2.f);
                    break;
                case TypAnchoru::Relative:
                    // Here `poziceZ` is written even when it is 0.
                    GetTransform().SetLocalPosition({pozice.x, pozice.y, poziceZ});
                    break;
            }
        }
    }
    if (nastavRotaci) {
        if (typRotace == TypRotace::Globalni) {
            GetTransform().SetEulerAngles(rotace);
        } else {
            GetTransform().SetLocalEulerAngles(rotace);
        }
    }
}

}  // namespace pondhop
