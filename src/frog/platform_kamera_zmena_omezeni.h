#pragma once
// A part of the level with its own camera limits: at start it remembers the
// platform camera's limits, then puts its own in place at once (`Spusteni`)
// or while the frog is inside its trigger (`Trigger`), restoring the
// remembered limits on every exit.

#include "frog/platform_kamera.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class PlatformKameraZmenaOmezeni : public pf::Component {
public:
    enum class AutoProvadeni : int32_t { Vypnuto = 0, Spusteni = 1, Trigger = 2 };

    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    PlatformKamera::OmezeniKamery noveOmezeniKamery;  // shared with the camera by reference, not copied

    void OnStart() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
    static void Reflect(pf::Fields<PlatformKameraZmenaOmezeni>& f);

private:
    bool JeHrac(const pf::Collider& other) const;

    // The limits in force when the zone started (by reference): another
    // zone's record, or the camera's own when the owner is empty.
    pf::Ref<pf::Component> puvodniVlastnik;
    const PlatformKamera::OmezeniKamery* puvodniOmezeniKamery = nullptr;
};

inline constexpr pf::EnumEntry<PlatformKameraZmenaOmezeni::AutoProvadeni> kAutoProvadeniOmezeniNames[] = {
    {"Vypnuto", PlatformKameraZmenaOmezeni::AutoProvadeni::Vypnuto},
    {"Spusteni", PlatformKameraZmenaOmezeni::AutoProvadeni::Spusteni},
    {"Trigger", PlatformKameraZmenaOmezeni::AutoProvadeni::Trigger}};
constexpr std::span<const pf::EnumEntry<PlatformKameraZmenaOmezeni::AutoProvadeni>> EnumNames(
    PlatformKameraZmenaOmezeni::AutoProvadeni) {
    return kAutoProvadeniOmezeniNames;
}

}  // namespace pondhop
