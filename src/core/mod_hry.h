#pragma once
// The game mode of a level. The member names double as the names of the
// music collections, so they are used as text exactly as spelled here.

#include "platform/core/reflect.h"

namespace pondhop {

enum class ModHry : int32_t { Platform = 0, Auticko = 1, Bludiste = 2, Run = 3, Vor = 4 };
inline constexpr pf::EnumEntry<ModHry> kModHryNames[] = {{"Platform", ModHry::Platform},
                                                         {"Auticko", ModHry::Auticko},
                                                         {"Bludiste", ModHry::Bludiste},
                                                         {"Run", ModHry::Run},
                                                         {"Vor", ModHry::Vor}};
constexpr std::span<const pf::EnumEntry<ModHry>> EnumNames(ModHry) {
    return kModHryNames;
}

}  // namespace pondhop
