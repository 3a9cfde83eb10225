#pragma once
// Scene objects and materials that follow the quality level:
// KvalitaObjekt shows an object from a minimum level (optionally only off
// desktop, or only on desktop / with the extreme option) and shows its
// inverse object otherwise; KvalitaMaterial swaps a renderer's material
// above or below a level and restores the original otherwise.

#include <cstdint>
#include <span>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/render/render.h"

namespace pondhop {

// The run's current quality level (0 without a quality system).
int AktualniStupenGrafiky();

class KvalitaObjekt : public pf::Component {
public:
    enum class Omezeni : int32_t {
        Vypnuto = 0,  // no platform restriction
        Mobil = 1,    // never on desktop
        Desktop = 2,  // only on desktop or with the extreme option
    };

    bool autoProved = true;  // apply when first enabled
    Omezeni omezeni = Omezeni::Vypnuto;
    int minimalniStupenGrafiky = 0;          // lowest level at which the object shows
    bool umozniZobrazeni = true;             // false: this component only ever hides
    pf::Ref<pf::GameObject> objekt;          // empty = own object
    pf::Ref<pf::GameObject> objektInvertni;  // shown exactly when `objekt` is hidden

    // Applies the current level.
    void Proved();

    void OnStart() override;
    static void Reflect(pf::Fields<KvalitaObjekt>& f);
    static void Bind(pf::Methods<KvalitaObjekt>& m);
};

class KvalitaMaterial : public pf::Component {
public:
    enum class TypPorovnani : int32_t {
        nizsi = 0,  // the new material below `stupenGrafiky`
        vyssi = 1,  // the new material above `stupenGrafiky`
    };

    bool autoProved = true;
    TypPorovnani typPorovnani = TypPorovnani::nizsi;
    int stupenGrafiky = 0;
    pf::AssetRef novyMaterial;                // "asset:assets/materials/….json"
    pf::Ref<pf::MaterialSlots> meshRenderer;  // empty = the slots on this object

    // Applies the current level to slot 0.
    void Proved();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<KvalitaMaterial>& f);
    static void Bind(pf::Methods<KvalitaMaterial>& m);

private:
    pf::MaterialPtr puvodniMaterial;  // slot 0 at creation
};

inline constexpr pf::EnumEntry<KvalitaObjekt::Omezeni> kOmezeniNames[] = {
    {"Vypnuto", KvalitaObjekt::Omezeni::Vypnuto},
    {"Mobil", KvalitaObjekt::Omezeni::Mobil},
    {"Desktop", KvalitaObjekt::Omezeni::Desktop}};
constexpr std::span<const pf::EnumEntry<KvalitaObjekt::Omezeni>> EnumNames(KvalitaObjekt::Omezeni) {
    return kOmezeniNames;
}
inline constexpr pf::EnumEntry<KvalitaMaterial::TypPorovnani> kTypPorovnaniNames[] = {
    {"nizsi", KvalitaMaterial::TypPorovnani::nizsi}, {"vyssi", KvalitaMaterial::TypPorovnani::vyssi}};
constexpr std::span<const pf::EnumEntry<KvalitaMaterial::TypPorovnani>> EnumNames(
    KvalitaMaterial::TypPorovnani) {
    return kTypPorovnaniNames;
}

}  // namespace pondhop
