#pragma once
// Shared pieces of the scripted movers: the space their end points live in
// and the progress rules.

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

enum class TypProstoru : int32_t { World = 0, Local = 1 };
inline constexpr pf::EnumEntry<TypProstoru> kTypProstoruNames[] = {{"World", TypProstoru::World},
                                                                   {"Local", TypProstoru::Local}};
constexpr std::span<const pf::EnumEntry<TypProstoru>> EnumNames(TypProstoru) {
    return kTypProstoruNames;
}

// Writes `pozice` as the local position (Local) or the world position (World).
inline void NastavPozici(pf::Transform& tr, TypProstoru prostor, pf::Vector3 pozice) {
    if (prostor == TypProstoru::Local) {
        tr.SetLocalPosition(pozice);
    } else {
        tr.SetPosition(pozice);
    }
}

// Frame time of a mover: unscaled while it animates during pause.
float CasMoveru(bool animujPriPauze);

}  // namespace pondhop
