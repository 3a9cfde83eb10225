#pragma once
// Number-to-text and small string helpers. Output never depends on the
// process locale: the decimal separator is always "." and there is no digit
// grouping.

#include <string>
#include <string_view>
#include <vector>

namespace pf {

// `value` with exactly `decimals` digits after the "." (none and no "." for 0;
// clamped to 0..20). Rounds the exact binary value to the nearest; a value
// exactly halfway (only possible when it is a binary fraction such as 0.125
// or 2.5) goes away from zero. A result that shows only zeros carries no
// minus sign: -0.004 at 2 places is "0.00", not "-0.00", so a timer never
// reads "-0.00". NaN is "NaN", infinities "Infinity" and "-Infinity".
std::string FormatFixed(double value, int decimals);

// Rounds the float's exact decimal value to `decimals` places (clamped to
// 0..20), exact halves to the even digit, and returns the nearest float.
// 2.25f -> 2.2f and 2.75f -> 2.8f (true halves); 12.345f is stored as
// 12.3450002... and goes to 12.35f. Zero results are +0; NaN and infinities
// pass through. FormatFixed(RoundHalfEven(v, n), n) prints it.
float RoundHalfEven(float value, int decimals);

// Shortest text that reads back as the same value: "12.3", "1", "0.1".
// Plain notation while the decimal exponent is above -5 and below the number
// of digits or 7 (float) / 15 (double), whichever is larger; otherwise
// "1E-07", "1.5E+20" style. Zero of either sign is "0"; NaN is "NaN";
// infinities are "Infinity" and "-Infinity".
std::string FloatToText(float value);
std::string DoubleToText(double value);

// Drops the fraction (toward zero): 10.9f -> 10, -10.9f -> -10. Values past
// the int range saturate; NaN gives 0.
int TruncateToInt(float value);

std::string_view BoolText(bool value);  // "True" / "False"

// Upper-cases a-z only; every other byte, UTF-8 sequences included, is kept.
std::string ToUpperInvariant(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);  // ASCII letters only

// The first `maxCodePoints` UTF-8 code points of `text`, never cutting a
// multi-byte sequence. Stray continuation bytes stay with the code point
// before them.
std::string Utf8Truncate(std::string_view text, size_t maxCodePoints);

// Every non-overlapping `from`, left to right, replaced; an empty `from`
// returns the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
bool StartsWith(std::string_view text, std::string_view prefix);
bool Contains(std::string_view text, std::string_view part);
// Pieces between separators, empty ones kept: "a,,b" -> {"a", "", "b"};
// "" -> {""}.
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace pf
