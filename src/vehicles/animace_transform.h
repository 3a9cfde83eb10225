#pragma once
// Scripted motion of a scene object: back and forth (or once) between two
// points along a curve, and spinning about its own axes. `typPosunu` is also
// written by the level start (hazards hold still until play starts) and by a
// caught fly.

#include "platform/core/curve.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "vehicles/typ_prostoru.h"

namespace pondhop {

enum class TypPosunu : int32_t { Vypnuto = 0, PingPong = 1, Jednou = 2 };
inline constexpr pf::EnumEntry<TypPosunu> kTypPosunuNames[] = {
    {"Vypnuto", TypPosunu::Vypnuto}, {"PingPong", TypPosunu::PingPong}, {"Jednou", TypPosunu::Jednou}};
constexpr std::span<const pf::EnumEntry<TypPosunu>> EnumNames(TypPosunu) {
    return kTypPosunuNames;
}

class AnimaceTransform : public pf::Component {
public:
    bool animujPriPauze = false;               // unscaled time: moves while paused
    TypPosunu typPosunu = TypPosunu::Vypnuto;  // off / back and forth / once A -> B
    TypProstoru typProstoru = TypProstoru::World;
    float rychlostPosunu = 0.1f;  // progress per second (1 = one A -> B run per second)
    pf::Curve prubehPozice;       // progress 0..1 -> weight between A and B
    float offsetPosunu = 0.f;     // starting progress
    bool offsetNastav = true;     // place the object at its starting progress at creation
    pf::Vector3 poziceA;
    pf::Vector3 poziceB;
    float rychlostOtaceni = 200.f;  // degrees per second
    bool nahodnaStrana = false;     // spin direction picked at random
    bool rotX = false;
    bool rotY = false;
    bool rotZ = false;

    float pingPongHodnota = 0.f;
    float deltaTimePouzity = 0.f;
    float vaha = 0.f;  // current progress 0..1

    // Places the object at `offsetPosunu` between A and B (straight line).
    void NastavOffsetPozici();

    void OnCreate() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<AnimaceTransform>& f);
};

}  // namespace pondhop
