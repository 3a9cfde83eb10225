#pragma once
// Per-platform placement of an interface element: when one of the set
// conditions holds (a TV, a VR mode, button control, a desktop) — or when
// none is set — the element's rect is moved, resized or rotated. `shield`
// limits the change to a Shield; `windowsStore` never holds in this game.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "vr/vr_system.h"

namespace pondhop {

class GUITransform : public pf::Component {
public:
    enum class AutoProvadeni : int32_t { Vypnuto = 0, PriSpusteni = 1, PriZapnuti = 2 };
    enum class TypAnchoru : int32_t { Absolute = 0, AbsoluteWithOffset = 1, Stretched = 2, Relative = 3 };
    enum class TypRotace : int32_t { Globalni = 0, Lokalni = 1 };

    struct DebugNastaveni {
        bool vynutAktivaci = false;  // apply whatever the conditions; editor only
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    bool VR = false;
    std::vector<VR_System::VR> typVR;  // the VR modes meant; empty = any
    bool TV = false;
    bool ovladac = false;  // button control
    bool desktop = false;
    bool windowsStore = false;
    bool shield = false;
    bool nastavPozici = true;
    TypAnchoru typAnchoru = TypAnchoru::Absolute;
    pf::Vector2 pozice;
    float poziceZ = 0.f;
    float sirka = 0.f;  // 0 = keep
    float vyska = 0.f;  // 0 = keep
    bool nastavRotaci = false;
    TypRotace typRotace = TypRotace::Globalni;
    pf::Vector3 rotace;  // Euler degrees
    DebugNastaveni debug;

    // With `testuj` false the change applies whatever the conditions.
    void Proved(bool testuj);
    // Whether the conditions let the change apply on this device now.
    bool PodminkySplneny() const;
    void ZmenPozici();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<GUITransform>& f);
    static void Bind(pf::Methods<GUITransform>& m);
};

inline constexpr pf::EnumEntry<GUITransform::AutoProvadeni> kAutoProvadeniTransformNames[] = {
    {"Vypnuto", GUITransform::AutoProvadeni::Vypnuto},
    {"PriSpusteni", GUITransform::AutoProvadeni::PriSpusteni},
    {"PriZapnuti", GUITransform::AutoProvadeni::PriZapnuti}};
constexpr std::span<const pf::EnumEntry<GUITransform::AutoProvadeni>> EnumNames(GUITransform::AutoProvadeni) {
    return kAutoProvadeniTransformNames;
}
inline constexpr pf::EnumEntry<GUITransform::TypAnchoru> kTypAnchoruNames[] = {
    {"Absolute", GUITransform::TypAnchoru::Absolute},
    {"AbsoluteWithOffset", GUITransform::TypAnchoru::AbsoluteWithOffset},
    {"Stretched", GUITransform::TypAnchoru::Stretched},
    {"Relative", GUITransform::TypAnchoru::Relative}};
constexpr std::span<const pf::EnumEntry<GUITransform::TypAnchoru>> EnumNames(GUITransform::TypAnchoru) {
    return kTypAnchoruNames;
}
inline constexpr pf::EnumEntry<GUITransform::TypRotace> kTypRotaceNames[] = {
    {"Globalni", GUITransform::TypRotace::Globalni}, {"Lokalni", GUITransform::TypRotace::Lokalni}};
constexpr std::span<const pf::EnumEntry<GUITransform::TypRotace>> EnumNames(GUITransform::TypRotace) {
    return kTypRotaceNames;
}

}  // namespace pondhop
