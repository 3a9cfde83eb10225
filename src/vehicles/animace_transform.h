#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Scripted motion of a scene object; `typPosunu` says whether and how it moves.

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

enum class TypPosunu : int32_t { Vypnuto = 0, PingPong = 1, Jednou = 2 };
inline constexpr pf::EnumEntry<TypPosunu> kTypPosunuNames[] = {
    {"Vypnuto", TypPosunu::Vypnuto}, {"PingPong", TypPosunu::PingPong}, {"Jednou", TypPosunu::Jednou}};
constexpr std::span<const pf::EnumEntry<TypPosunu>> EnumNames(TypPosunu) { return kTypPosunuNames; }

class AnimaceTransform : public pf::Component {
public:
    TypPosunu typPosunu = TypPosunu::Vypnuto;  // off / back and forth / once

    static void Reflect(pf::Fields<AnimaceTransform>& f);
};

}  // namespace pondhop
