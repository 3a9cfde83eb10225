#pragma once
// The fixed texts of every message code shows, in all eight languages. One
// row per message form; a message about levels has a second row for its
// mission form (key + "Mise"). Arguments are written as "{vrJmeno}" and
// "{uhel}" where they go in each variant.

#include <array>
#include <span>
#include <string_view>

namespace pondhop {

// Columns of a row. Spanish and Portuguese come twice: with accents (for a
// font that has accented Latin letters) and in plain ASCII letters.
enum class SloupecZpravy : int {
    EN = 0,
    SK,
    CZ,
    CN,
    SP,
    SPBezDiakritiky,
    PT,
    PTBezDiakritiky,
    JP,
    RU,
    Pocet
};

struct RadekZpravy {
    std::string_view klic;  // the message name after "Lokalizace"
    std::array<std::string_view, static_cast<size_t>(SloupecZpravy::Pocet)> texty;

    std::string_view Text(SloupecZpravy s) const { return texty[static_cast<size_t>(s)]; }
};

// Every row, in the order of the message list.
std::span<const RadekZpravy> TabulkaZprav();
// The row of `klic`; nullptr when there is none.
const RadekZpravy* NajdiZpravu(std::string_view klic);

}  // namespace pondhop
