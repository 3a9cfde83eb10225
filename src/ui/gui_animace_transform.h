#pragma once
// A looping wobble of an interface element: a sine wave moving it sideways
// or up and down, pulsing its scale, or two curves moving it along a path.
// Game time by default (it stands still while paused), real time with
// `unscaledTime`.

#include <cstdint>
#include <span>

#include "platform/core/curve.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class GUIAnimaceTransform : public pf::Component {
public:
    enum class TypAnimace : int32_t { Horizontalni = 0, Vertikalni = 1, Scale = 2, Krivky = 3 };

    bool aktivni = true;
    bool unscaledTime = false;
    bool vratTranslate = false;  // while not animating, hold the initial position
    bool vratScale = false;      // while not animating, hold the initial scale
    TypAnimace typAnimace = TypAnimace::Horizontalni;
    float rychlostAnimace = 6.f;  // radians per second of the wave; curve seconds per second
    float rozsahAnimace = 1.f;    // amplitude (rect units, or scale)
    pf::Curve krivkaX;
    pf::Curve krivkaY;
    float offsetHodnoty = 0.f;  // added to the wave
    float offsetAnimace = 0.f;  // phase of the wave (radians); start time on the curves

    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<GUIAnimaceTransform>& f);

private:
    void Zachyt();

    bool zachyceno = false;
    pf::Vector2 pocatecniPozice;
    pf::Vector3 pocatecniScale{1.f, 1.f, 1.f};
    float casKrivky = 0.f;
    float delkaKrivky = 0.f;
};

inline constexpr pf::EnumEntry<GUIAnimaceTransform::TypAnimace> kTypAnimaceNames[] = {
    {"Horizontalni", GUIAnimaceTransform::TypAnimace::Horizontalni},
    {"Vertikalni", GUIAnimaceTransform::TypAnimace::Vertikalni},
    {"Scale", GUIAnimaceTransform::TypAnimace::Scale},
    {"Krivky", GUIAnimaceTransform::TypAnimace::Krivky}};
constexpr std::span<const pf::EnumEntry<GUIAnimaceTransform::TypAnimace>> EnumNames(
    GUIAnimaceTransform::TypAnimace) {
    return kTypAnimaceNames;
}

}  // namespace pondhop
