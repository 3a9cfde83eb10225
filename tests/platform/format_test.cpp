/*
 * Pins down the exact text that numbers, booleans and strings turn into, mostly with tables of
 * inputs and expected results. The number tests separate two rounding rules: `FormatFixed` sends
 * ties away from zero, while `RoundHalfEven` sends them to the even digit and is applied before
 * formatting. The shortest-text functions are checked both against fixed strings and, for floats,
 * by parsing random values back. The string tests then cover ASCII case, UTF-8 cutting, replacing
 * and splitting.
 */
#include "platform/core/format.h"

#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace pf {
namespace {

TEST(FormatTest, FormatFixedRoundsTheExactValueHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Rounding works on the stored binary value, not on the decimal written in the source, so only
    // values that binary holds exactly can be ties. A carry may add a digit: 9.9999 at two
    // decimals becomes "10.00".
    const Case cases[] = {
        {-1.5, 2, "-1.50"},
        {2.0, 2, "2.00"},
        {0.0, 3, "0.000"},
        {3.14159, 0, "3"},
        // Exact binary halves are real ties and go away from zero.
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        // 1.005 and 9.995 are stored just below the half, so they round down.
        {1.005, 2, "1.00"},
        {9.995, 2, "9.99"},
        {-0.005, 2, "-0.01"},  // stored just beyond the half
        {9.9999, 2, "10.00"},
        {99.5, 0, "100"},
        {123456789.125, 2, "123456789.13"},
        {1e21, 0, "1000000000000000000000"},
        {0.1, 20, "0.10000000000000000555"},
        {3.7, -1, "4"},  // decimals clamp to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
    }
}

TEST(FormatTest, FormatFixedDropsTheMinusWhenOnlyZerosShow) {
    EXPECT_EQ(FormatFixed(-0.004, 2), "0.00");
    EXPECT_EQ(FormatFixed(-0.0, 1), "0.0");
    EXPECT_EQ(FormatFixed(-0.4, 0), "0");
    // The minus depends on the rounded digits: -0.4 rounds to 0 and loses it, while -0.5 is a tie
    // that goes to -1 and keeps it.
    EXPECT_EQ(FormatFixed(-0.5, 0), "-1");
}

TEST(FormatTest, FormatFixedNonFinite) {
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(FormatTest, RoundHalfEvenThenFormatFixed) {
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {2.25f, 1, "2.2"},  // 2.25 and 2.75 are exact: true halves
        {2.75f, 1, "2.8"},
        {-2.25f, 1, "-2.2"},
        {0.125f, 2, "0.12"},
        {0.375f, 2, "0.38"},
        {12.345f, 2, "12.35"},  // stored as 12.3450002..., above the half
        {99.95f, 1, "99.9"},    // stored as 99.9499969..., below the half
        {9.96f, 1, "10.0"},
        {10.9f, 0, "11"},
        {0.5f, 0, "0"},
        {1.5f, 0, "2"},
        {2.5f, 0, "2"},
        {-0.004f, 2, "0.00"},
        {1.0f - 0.9f, 2, "0.10"},
        {123.456f, 5, "123.45600"},
        {16777216.0f, 2, "16777216.00"},
    };
    for (const Case& c : cases) {
        // The first call settles the tie, the second only prints. For 2.25 at one decimal the
        // first gives the float nearest 2.2, printed as "2.2"; `FormatFixed` alone would round the
        // tie away from zero to "2.3".
        EXPECT_EQ(FormatFixed(RoundHalfEven(c.value, c.decimals), c.decimals), c.expected)
            << c.value << " at " << c.decimals;
    }
}

TEST(FormatTest, RoundHalfEvenReturnsTheNearestFloat) {
    EXPECT_EQ(RoundHalfEven(2.25f, 1), 2.2f);
    EXPECT_EQ(RoundHalfEven(2.75f, 1), 2.8f);
    EXPECT_EQ(RoundHalfEven(-2.75f, 1), -2.8f);
    EXPECT_EQ(RoundHalfEven(12.345f, 2), 12.35f);
    EXPECT_EQ(RoundHalfEven(10.9f, 0), 11.0f);
    float negativeZero = RoundHalfEven(-0.004f, 2);
    EXPECT_EQ(negativeZero, 0.0f);
    // Negative zero compares equal to zero, so only the sign bit can show that the minus is really
    // gone.
    EXPECT_FALSE(std::signbit(negativeZero));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<float>::quiet_NaN(), 2)));
    // At the top of the range the value must come back unchanged and not overflow while being
    // rounded.
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<float>::max(), 0), std::numeric_limits<float>::max());
}

TEST(FormatTest, TruncateToIntDropsTheFraction) {
    EXPECT_EQ(TruncateToInt(10.9f), 10);
    EXPECT_EQ(TruncateToInt(-10.9f), -10);
    EXPECT_EQ(TruncateToInt(0.99999f), 0);
    // In float arithmetic 0.7f * 10 is exactly 7; in double it would be 6.99999988.
    EXPECT_EQ(TruncateToInt(0.7f * 10.0f), 7);
    // Out-of-range values stop at the integer limits. A plain cast would be undefined behaviour
    // here, as it would be for NaN, which gives 0.
    EXPECT_EQ(TruncateToInt(1e10f), INT_MAX);
    EXPECT_EQ(TruncateToInt(-1e10f), INT_MIN);
    // -2147483648 is exactly representable as a float and is a valid int, so it is a true result
    // and not a clamped one.
    EXPECT_EQ(TruncateToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(FormatTest, FloatToTextIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* expected;
    };
    // The text is the fewest digits that read back as the same float, so the smallest denormal is
    // just "1E-45". Size alone does not decide on an exponent: 1e7 becomes "1E+07", while the
    // larger 12345678 has eight significant digits and stays plain. Exponents carry a sign and at
    // least two digits, and negative zero loses its minus.
    const Case cases[] = {
        {12.3f, "12.3"},
        {1.0f, "1"},
        {100.0f, "100"},
        {-2.5f, "-2.5"},
        {0.1f * 3.0f, "0.3"},  // float arithmetic lands on 0.3f
        {1.0f - 0.9f, "0.100000024"},
        {0.1f + 0.7f, "0.8"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1e-7f, "1E-07"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {12345678.0f, "12345678"},
        {1.5e20f, "1.5E+20"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToText(c.value), c.expected);
    }
}

TEST(FormatTest, FloatToTextReadsBackExactly) {
    // The fixed seed makes the same 2000 bit patterns come up on each run, so a failure can be
    // repeated.
    RandomGenerator generator(21);
    for (int i = 0; i < 2000; ++i) {
        uint32_t bits = generator.NextUInt();
        float value = 0.0f;
        // Copying the bits reaches floats of every magnitude, denormals included, which a random
        // number in a range would hardly touch.
        std::memcpy(&value, &bits, sizeof value);
        // NaN never equals itself and infinity is covered by the fixed table, so both are left out
        // of the comparison.
        if (!std::isfinite(value)) {
            continue;
        }
        std::string text = FloatToText(value);
        float parsed = 1.0f;
        auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The parser must stop exactly at the end; otherwise a valid prefix followed by stray
        // characters could pass.
        EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(parsed, value) << text;
    }
}

TEST(FormatTest, DoubleToTextIsShortestRoundTrip) {
    EXPECT_EQ(DoubleToText(0.1 + 0.2), "0.30000000000000004");
    // The float is widened to double first, so the digits show the float's own error and not 0.1.
    EXPECT_EQ(DoubleToText(0.1f), "0.10000000149011612");
    EXPECT_EQ(DoubleToText(0.001), "0.001");
    EXPECT_EQ(DoubleToText(123456789012.0), "123456789012");
    // Powers of ten switch to an exponent between 1e14 and 1e15. Exponents are padded to two
    // digits, as in E-08, and longer ones such as E-324 are kept whole.
    EXPECT_EQ(DoubleToText(1e14), "100000000000000");
    EXPECT_EQ(DoubleToText(1e15), "1E+15");
    EXPECT_EQ(DoubleToText(-1.25e-8), "-1.25E-08");
    EXPECT_EQ(DoubleToText(5e-324), "5E-324");
}

TEST(FormatTest, BoolText) {
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(FormatTest, CaseHelpersTouchAsciiOnly) {
    EXPECT_EQ(ToUpperInvariant("jump 2x!"), "JUMP 2X!");
    EXPECT_EQ(ToUpperInvariant("\xC5\xBE"), "\xC5\xBE");          // ž stays
    EXPECT_EQ(ToUpperInvariant("\xC5\xBEluva"), "\xC5\xBELUVA");  // žluva
    // The literal is split because a hex escape takes in every hex digit after it: "\x9Fe" would
    // be read as one oversized escape.
    EXPECT_EQ(ToUpperInvariant("stra\xC3\x9F"
                               "e"),
              "STRA\xC3\x9F"
              "E");                                                       // straße
    EXPECT_EQ(ToUpperInvariant("\xE3\x81\x8B\x61"), "\xE3\x81\x8B\x41");  // か then a
    EXPECT_TRUE(EqualsIgnoreCase("Frog", "fROG"));
    EXPECT_FALSE(EqualsIgnoreCase("Frog", "Frogs"));
    EXPECT_FALSE(EqualsIgnoreCase("\xC5\xBE", "\xC5\xBD"));  // ž vs Ž: not folded
    // "@" is 0x40 and "`" is 0x60, the same distance as between "A" and "a". Comparing with that
    // bit ignored, without checking for letters, would call them equal.
    EXPECT_FALSE(EqualsIgnoreCase("@", "`"));                // neighbours of the letter ranges
}

TEST(FormatTest, Utf8TruncateCountsCodePoints) {
    // "a", "é" (2 bytes), "日" (3 bytes), "😀" (4 bytes), "b".
    const std::string text =
        "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"
        "b";
    // Entry n is the byte length of the first n code points: 1, then 1+2=3, 3+3=6, 6+4=10,
    // 10+1=11. The last entry asks for more than the five there are and gets the whole text.
    const size_t expectedBytes[] = {0, 1, 3, 6, 10, 11, 11};
    for (size_t limit = 0; limit < std::size(expectedBytes); ++limit) {
        EXPECT_EQ(Utf8Truncate(text, limit), text.substr(0, expectedBytes[limit])) << limit;
    }
    EXPECT_EQ(Utf8Truncate("", 3), "");
    // A stray continuation byte stays attached to the code point before it.
    EXPECT_EQ(Utf8Truncate("a\x80"
                           "bc",
                           2),
              "a\x80"
              "b");
}

TEST(FormatTest, ReplaceStartsWithContains) {
    EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // last "a" remains.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "abc", ""), "");
    // An empty pattern leaves the text unchanged instead of matching between all the letters.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("{n} of {n}", "{n}", "3"), "3 of 3");
    EXPECT_TRUE(StartsWith("level_03", "level_"));
    EXPECT_FALSE(StartsWith("lev", "level_"));
    EXPECT_TRUE(StartsWith("x", ""));
    EXPECT_TRUE(Contains("pond hop", "d h"));
    EXPECT_FALSE(Contains("pond", "Pond"));
}

TEST(FormatTest, SplitKeepsEmptyPieces) {
    // There is one piece more than there are separators, so an empty input still gives one empty
    // piece.
    EXPECT_EQ(Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Split(",a,", ','), (std::vector<std::string>{"", "a", ""}));
    EXPECT_EQ(Split("abc", ','), (std::vector<std::string>{"abc"}));
}

}  // namespace
}  // namespace pf
