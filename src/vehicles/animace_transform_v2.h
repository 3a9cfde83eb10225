#pragma once
// Second-generation scripted motion: the position animation of
// AnimaceTransform (note its `posun` numbering: PingPong 0, Jednou 1) and a
// spin given per axis. `pozice.aktivni` is also written by the level start.

#include "platform/core/curve.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "vehicles/typ_prostoru.h"

namespace pondhop {

class AnimaceTransform_V2 : public pf::Component {
public:
    enum class TypPosunu : int32_t { PingPong = 0, Jednou = 1 };

    struct Pozice {
        bool aktivni = false;  // the position animation runs
        TypPosunu posun = TypPosunu::PingPong;
        TypProstoru prostor = TypProstoru::World;
        float rychlost = 0.1f;  // progress per second
        pf::Curve prubeh;       // progress 0..1 -> weight between A and B
        float offset = 0.f;     // starting progress
        pf::Vector3 A;
        pf::Vector3 B;
        static void Reflect(pf::Fields<Pozice>& f);
    };
    struct Strana {
        bool X = false;  // that axis spins either way at random
        bool Y = false;
        bool Z = false;
        static void Reflect(pf::Fields<Strana>& f);
    };
    struct Rotace {
        bool aktivni = false;
        Strana nahodnaStrana;
        pf::Vector3 rotace{200.f, 0.f, 0.f};  // degrees per second about the own x, y, z
        static void Reflect(pf::Fields<Rotace>& f);
    };

    bool animujPriPauze = false;
    Pozice pozice;
    Rotace rotace;

    float pingPongHodnota = 0.f;
    float deltaTimePouzity = 0.f;
    float vaha = 0.f;

    // Places the object at `pozice.offset` between A and B (straight line).
    void NastavOffsetPozici();

    void OnCreate() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<AnimaceTransform_V2>& f);
};

inline constexpr pf::EnumEntry<AnimaceTransform_V2::TypPosunu> kTypPosunuV2Names[] = {
    {"PingPong", AnimaceTransform_V2::TypPosunu::PingPong},
    {"Jednou", AnimaceTransform_V2::TypPosunu::Jednou}};
constexpr std::span<const pf::EnumEntry<AnimaceTransform_V2::TypPosunu>> EnumNames(
    AnimaceTransform_V2::TypPosunu) {
    return kTypPosunuV2Names;
}

}  // namespace pondhop
