/*
 * Turns numbers into text with fixed rounding and layout rules, and holds small text helpers.
 * Fixed-place output and half-even rounding share `RoundedMagnitude`, which works on the absolute
 * value and leaves the sign to its callers. Shortest output takes the standard library's
 * scientific digits and lays them out again in `LayOutShortest`. Case handling covers ASCII
 * letters only.
 */
#include "platform/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace pf {

namespace {

// Tied to the buffer in `ToFixed`: a tie prints one place more, so 309 digits, the point and 21
// decimals need 331 of its 340 characters. Raise both together.
constexpr int kMaxDecimals = 20;

enum class Tie { AwayFromZero, ToEven };

// Fixed notation with `decimals` places, rounded to nearest by the standard
// library; exact for the ties handled below.
std::string ToFixed(double magnitude, int decimals) {
    // 309 integer digits at most, the point and the decimals.
    char buffer[340];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// True when `magnitude` lies exactly halfway between two values with
// `decimals` places. That needs magnitude * 10^decimals = k + 1/2, which for
// a binary fraction holds exactly when magnitude * 2^(decimals + 1) is an
// odd whole number.
bool IsTie(double magnitude, int decimals) {
    // 0.125 at 2 places gives 0.125 * 8 = 1, odd, so it is a tie; 2.5 at 0 places gives 5, also a
    // tie. Scaling by a power of two adds no rounding error here.
    double scaled = std::ldexp(magnitude, decimals + 1);
    // Scaling overflows only for huge magnitudes, which are whole numbers and so cannot be ties.
    return std::isfinite(scaled) && std::fmod(scaled, 2.0) == 1.0;
}

// Adds one unit in the last place of a non-negative decimal text.
void IncrementLastDigit(std::string& text) {
    // Carries leftwards through nines: "9.99" turns into "0.00" and the insert after the loop
    // makes it "10.00". The test `i-- > 0` lets the unsigned index reach 0 without wrapping.
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.') {
            continue;
        }
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

// Text of a finite, non-negative value rounded to `decimals` places.
std::string RoundedMagnitude(double magnitude, int decimals, Tie tie) {
    if (!IsTie(magnitude, decimals)) {
        return ToFixed(magnitude, decimals);
    }
    // A tie has exactly decimals + 1 places, the last being 5: print them all,
    // drop the 5 and decide the kept digit ourselves.
    std::string text = ToFixed(magnitude, decimals + 1);
    // 0.125 at 2 places prints as "0.125" and becomes "0.12". The kept digit 2 is even, so
    // `ToEven` leaves it, while `AwayFromZero` makes it "0.13".
    text.pop_back();
    if (decimals == 0) {
        text.pop_back();  // the "."
    }
    char kept = text.back();
    if (tie == Tie::AwayFromZero || (kept - '0') % 2 == 1) {
        IncrementLastDigit(text);
    }
    return text;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0.0 ? "-Infinity" : "Infinity";
}

// Lays out the shortest round-trip digits of a finite non-zero value.
// `scientific` is the standard library's shortest scientific form, such as
// "-1.2345e+07" or "5e-324".
std::string LayOutShortest(std::string_view scientific, int plainDigitLimit) {
    std::string text;
    if (scientific.front() == '-') {
        text += '-';
        scientific.remove_prefix(1);
    }
    size_t exponentAt = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, exponentAt)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(exponentAt + 1);
    // `from_chars` accepts a minus sign but not a plus.
    if (exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    int digitCount = static_cast<int>(digits.size());
    // Plain notation starts at 0.0001 and reaches up to the digit limit, or further when the
    // digits themselves do. With limit 7, 1234567 stays plain and 10000000 becomes "1E+07", but
    // 12345678 stays plain because it has eight digits of its own.
    if (exponent > -5 && exponent < std::max(digitCount, plainDigitLimit)) {
        // 1.23e-03 has digits "123" and exponent -3, so two zeros follow "0." and the text is
        // "0.00123".
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += digits;
        } else if (digitCount <= exponent + 1) {
            text += digits;
            // 1.2e+03 has two digits and needs four places before the point, so two zeros are
            // added: "1200".
            text.append(static_cast<size_t>(exponent + 1 - digitCount), '0');
        } else {
            // 1.25e+01 splits after exponent + 1 = 2 digits into "12.5".
            text.append(digits, 0, static_cast<size_t>(exponent + 1));
            text += '.';
            text.append(digits, static_cast<size_t>(exponent + 1));
        }
        return text;
    }
    text += digits[0];
    if (digitCount > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    int magnitude = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to at least two digits, as in "1E-05"; longer ones such as 100 stay whole.
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

// `T` must stay the caller's type, since the shortest digits depend on it: 0.1f gives "0.1" as a
// float, but widened to double it would need many more digits.
template <typename T>
std::string ShortestText(T value, int plainDigitLimit) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // Catches negative zero as well, which therefore loses its sign.
    if (value == 0) {
        return "0";
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return LayOutShortest(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)),
                          plainDigitLimit);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string text = RoundedMagnitude(std::fabs(value), decimals, Tie::AwayFromZero);
    // Drops the minus when every digit rounds to zero: -0.001 at 2 places gives "0.00", not
    // "-0.00".
    bool showsNonZero = text.find_first_of("123456789") != std::string::npos;
    return std::signbit(value) && showsNonZero ? "-" + text : text;
}

// Rounds in decimal text and reads the result back, so the value returned is the float nearest to
// the rounded decimal. At 0 places 2.5 gives 2 and 3.5 gives 4.
float RoundHalfEven(float value, int decimals) {
    if (!std::isfinite(value)) {
        return value;
    }
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string text = RoundedMagnitude(std::fabs(static_cast<double>(value)), decimals, Tie::ToEven);
    float magnitude = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Returns plain zero, so -0.4 at 0 places does not become negative zero.
    if (magnitude == 0.0f) {
        return 0.0f;
    }
    return std::signbit(value) ? -magnitude : magnitude;
}

std::string FloatToText(float value) {
    return ShortestText(value, 7);
}

std::string DoubleToText(double value) {
    return ShortestText(value, 15);
}

int TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exact as a float; every float below it truncates into range.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    // The comparison is strict because -2^31 is itself a valid int and converts unchanged.
    if (value < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

std::string ToUpperInvariant(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // Bytes of multi-byte UTF-8 characters lie outside this range and pass through unchanged.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Utf8Truncate(std::string_view text, size_t maxCodePoints) {
    size_t codePoints = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the top bits 10; any other byte begins a code point.
        bool startsCodePoint = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (startsCodePoint) {
            // Cuts only where the next code point begins, so no character is split into partial
            // bytes: "aéb" with a limit of 2 keeps the three bytes of "aé".
            if (codePoints == maxCodePoints) {
                return std::string(text.substr(0, i));
            }
            ++codePoints;
        }
    }
    return std::string(text);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` matches everywhere without moving `start` forward, so the loop would not
    // end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string result;
    size_t start = 0;
    for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text, start, found - start);
        result.append(to);
        // Continues behind the match in the source, so inserted text is not searched again and
        // matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        start = found + from.size();
    }
    result.append(text, start);
    return result;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + 1;
    }
    // The rest is added even when empty, so there is one piece more than there are separators:
    // "a,,b" gives "a", "" and "b", and empty text gives one empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace pf
