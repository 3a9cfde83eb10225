#pragma once
// How a player controller first becomes active. Note the spaced values.

#include "platform/core/reflect.h"

namespace pondhop {

enum class TypAktivace : int32_t {
    Aktivni = 0,            // active from the start
    AktivniInterakci = 10,  // active on the first input
    Neaktivni = 100,        // not activated here; another component activates it
};
inline constexpr pf::EnumEntry<TypAktivace> kTypAktivaceNames[] = {
    {"Aktivni", TypAktivace::Aktivni},
    {"AktivniInterakci", TypAktivace::AktivniInterakci},
    {"Neaktivni", TypAktivace::Neaktivni}};
constexpr std::span<const pf::EnumEntry<TypAktivace>> EnumNames(TypAktivace) {
    return kTypAktivaceNames;
}

}  // namespace pondhop
