// UI text layout over the game's font: alignment, breaking, colour markup and
// the scripts the translations use.

#include <gtest/gtest.h>

#include <algorithm>

#include "render/text_layout.h"

namespace {

// Lays short strings out with one shared font and checks where the glyph boxes land. Lay fixes the
// font size at 20 and defaults to a 400 × 100 rect; Left, Right, Top and Bottom then reduce its
// glyphs to the outer edges of the text, with y growing upwards from the rect's bottom. Positions
// are compared with some slack, because a glyph's box need not touch the edge of its line.
class TextLayoutTest : public ::testing::Test {
protected:
    // The suite owns the font through a raw static pointer: release gives up the unique_ptr's
    // ownership, and the teardown below must delete it.
    static void SetUpTestSuite() { font = pf::FontAtlas::Load(PONDHOP_UI_FONT).release(); }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    // A fatal failure here skips the test body, so the tests may dereference the font freely.
    void SetUp() override { ASSERT_NE(font, nullptr) << PONDHOP_UI_FONT; }

    static std::vector<pf::PlacedGlyph> Lay(const std::string& text,
                                            pf::TextAnchor anchor = pf::TextAnchor::UpperLeft,
                                            float width = 400.f, float height = 100.f) {
        pf::TextStyle style;
        style.fontSize = 20.f;
        style.alignment = anchor;
        return pf::LayOutText(text, style, width, height, *font);
    }
    // Needs at least one glyph, as do the three helpers below: on an empty list the search returns
    // end(), which must not be dereferenced.
    static float Left(const std::vector<pf::PlacedGlyph>& g) {
        return std::min_element(g.begin(), g.end(), [](auto& a, auto& b) { return a.x0 < b.x0; })->x0;
    }
    static float Right(const std::vector<pf::PlacedGlyph>& g) {
        return std::max_element(g.begin(), g.end(), [](auto& a, auto& b) { return a.x1 < b.x1; })->x1;
    }
    static float Top(const std::vector<pf::PlacedGlyph>& g) {
        return std::max_element(g.begin(), g.end(), [](auto& a, auto& b) { return a.y1 < b.y1; })->y1;
    }
    static float Bottom(const std::vector<pf::PlacedGlyph>& g) {
        return std::min_element(g.begin(), g.end(), [](auto& a, auto& b) { return a.y0 < b.y0; })->y0;
    }

    static pf::FontAtlas* font;
};

pf::FontAtlas* TextLayoutTest::font = nullptr;

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInItsRect) {
    const struct {
        pf::TextAnchor anchor;
        float left, right, top, bottom;  // expected margins to the 400 × 100 rect; -1 = not checked
    } cases[] = {
        {pf::TextAnchor::UpperLeft, 0.f, -1.f, 0.f, -1.f},
        {pf::TextAnchor::LowerRight, -1.f, 0.f, -1.f, 0.f},
    };
    for (const auto& c : cases) {
        const auto g = Lay("Hello", c.anchor);
        ASSERT_EQ(g.size(), 5u);
        if (c.left >= 0) {
            EXPECT_NEAR(Left(g), c.left, 3.f) << static_cast<int>(c.anchor);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(400.f - Right(g), c.right, 3.f) << static_cast<int>(c.anchor);
        }
        if (c.top >= 0) {
            EXPECT_NEAR(100.f - Top(g), c.top, 8.f) << static_cast<int>(c.anchor);
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(Bottom(g), c.bottom, 8.f) << static_cast<int>(c.anchor);
        }
    }
    const auto centred = Lay("Hello", pf::TextAnchor::MiddleCenter);
    // Centring is checked by comparing opposite margins, so the width of the word need not be
    // known.
    EXPECT_NEAR(Left(centred), 400.f - Right(centred), 3.f);
    EXPECT_NEAR(Bottom(centred), 100.f - Top(centred), 8.f);
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsWordsAtTheWidth) {
    const auto two = Lay("ab\ncd");
    // The newline yields no glyph, so index 2 is the "c" that opens the second line.
    ASSERT_EQ(two.size(), 4u);
    EXPECT_GT(two[0].y0, two[2].y1 - 5.f);
    EXPECT_NEAR(two[0].x0, two[2].x0, 1.f) << "each line starts at the left edge";

    // "wide" fits the width, "wide wide" does not: the second word goes to a new line.
    const float oneWord = Right(Lay("wide"));
    const auto wrapped = Lay("wide wide", pf::TextAnchor::UpperLeft, oneWord + 5.f);
    // Nine characters give eight glyphs because the space at the break places none; index 4 is
    // therefore the second "w".
    ASSERT_EQ(wrapped.size(), 8u);
    EXPECT_LT(wrapped[4].y1, wrapped[0].y0 + 5.f);
    EXPECT_NEAR(wrapped[4].x0, wrapped[0].x0, 1.f);

    // A word wider than the rect breaks where it overflows.
    const auto forced = Lay("mmmmmmmm", pf::TextAnchor::UpperLeft, 40.f);
    EXPECT_LE(Right(forced), 45.f);
    // A single line at size 20 could not span 40 units, so this proves that the word was broken.
    EXPECT_LT(Bottom(forced), Top(forced) - 40.f);
}

TEST_F(TextLayoutTest, ColourMarkupAndOtherTags) {
    pf::TextStyle style;
    style.fontSize = 20.f;
    style.color = pf::Color{1, 1, 1, 0.5f};
    const auto g = pf::LayOutText("<color=#FF0000>a<b>b</b></color>c<unknown>", style, 400.f, 100.f, *font);
    // The three letters a, b and c, plus the nine characters of "<unknown>".
    ASSERT_EQ(g.size(), 3u + 9u) << "known tags vanish; an unknown tag stays as text";
    EXPECT_EQ(g[0].color, (pf::Color{1, 0, 0, 0.5f})) << "the markup colour, with the text's alpha";
    // The nested bold tag must not disturb the colour around it.
    EXPECT_EQ(g[1].color, (pf::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(g[2].color, style.color) << "</color> returns to the text's colour";

    style.richText = false;
    // Three characters of opening tag, one letter and four of closing tag.
    EXPECT_EQ(pf::LayOutText("<b>x</b>", style, 400.f, 100.f, *font).size(), 8u)
        << "without richText tags are text";
}

TEST_F(TextLayoutTest, LatinCyrillicAndCjkAllHaveGlyphs) {
    for (const char* text : {"Žabka", "Лягушка", "青蛙", "カエル"}) {
        const auto codes = pf::DecodeUtf8(text);
        // One glyph per code point, so a character that was dropped for want of a glyph would make
        // the counts differ.
        EXPECT_EQ(Lay(text).size(), codes.size()) << text;
    }
    // The literal is split because "b" is a hex digit and would otherwise join the \xff escape.
    // The invalid byte becomes one replacement character, and decoding resumes at the next byte.
    EXPECT_EQ(pf::DecodeUtf8("a\xff"
                             "b"),
              (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
    // These are the first two bytes of a three-byte sequence; each gets its own replacement
    // character instead of one for the pair.
    EXPECT_EQ(pf::DecodeUtf8("\xe9\x9d"), (std::vector<uint32_t>{0xFFFD, 0xFFFD})) << "cut short";
}

}  // namespace
