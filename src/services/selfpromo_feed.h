#pragma once
// Reading the promotion feeds: plain text, one record per line (a trailing
// CR is dropped), fields separated by ";". A missing field reads as empty,
// so a short or empty line never stops the lines after it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pondhop::selfpromo {

using Radek = std::vector<std::string>;

inline constexpr std::size_t kMaxFeedBytes = 256 * 1024;
inline constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
inline constexpr double kDownloadSeconds = 15.0;

std::vector<Radek> RozdelFeed(std::string_view text);
// Field `index` of a line; "" when the line is shorter.
const std::string& Pole(const Radek& radek, std::size_t index);

// Why an address from a feed may not be opened ("" = it may): it must be an
// absolute https address with a host and without user information.
std::string ProcNelzeOtevrit(std::string_view adresa);
// A campaign id: 1 to 64 of A-Z, a-z, 0-9, '_' and '-'.
bool PlatneIdKampane(std::string_view id);
// '<' and '>' replaced by look-alike angle quotes, so feed text cannot add markup.
std::string BezZnacek(std::string_view text);

}  // namespace pondhop::selfpromo
