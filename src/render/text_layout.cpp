/*
 * Turns a string into positioned glyph quads in three passes. ReadMarkup decodes the UTF-8 and
 * resolves colour tags into one colour per letter, the letters are then cut into lines by index
 * range, and each line is placed by the alignment. Advances and metrics come from the font atlas
 * at its baked size and are scaled to the style's font size, so wrapping and placing measure
 * alike.
 */
#include "render/text_layout.h"

#include <cstdint>
#include <string_view>

namespace pf {

namespace {

struct Letter {
    uint32_t codePoint;
    Color color;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The letters of `text` with their colours; recognised tags are consumed.
std::vector<Letter> ReadMarkup(const std::string& text, const TextStyle& style) {
    std::vector<Letter> out;
    std::vector<Color> colors{style.color};
    const std::vector<uint32_t> codes = DecodeUtf8(text);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (style.richText && codes[i] == '<') {
            size_t end = i + 1;
            std::string tag;
            // The scan ends at '>', at a non-ASCII character or at the end of the text. Without a
            // known tag the '<' is kept as a letter and reading resumes just after it, so in "1<2
            // <b>" the first '<' is shown and <b> is still removed.
            while (end < codes.size() && codes[end] != '>' && codes[end] < 0x80) {
                tag += static_cast<char>(codes[end++]);
            }
            const bool known = StartsWith(tag, "color=") || tag == "/color" || tag == "b" || tag == "/b" ||
                               tag == "i" || tag == "/i" || StartsWith(tag, "size=") || tag == "/size";
            if (end < codes.size() && codes[end] == '>' && known) {
                if (StartsWith(tag, "color=")) {
                    // An unreadable colour also pushes an entry, so its </color> does not pop the
                    // colour outside it.
                    Color c = Color::Parse(tag.substr(6)).value_or(colors.back());
                    c.a *= style.color.a;
                    colors.push_back(c);
                } else if (tag == "/color" && colors.size() > 1) {
                    colors.pop_back();
                }
                i = end;
                continue;
            }
        }
        out.push_back({codes[i], colors.back()});
    }
    return out;
}

}  // namespace

std::vector<PlacedGlyph> LayOutText(const std::string& text, const TextStyle& style, float width,
                                    float height, FontAtlas& font) {
    const std::vector<Letter> letters = ReadMarkup(text, style);
    const float scale = style.fontSize / FontAtlas::kBakePixels;

    // Break into lines: at '\n', and at the last space before the width runs out
    // (a word longer than the width breaks where it overflows).
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t begin = 0, lastSpace = SIZE_MAX;
    float x = 0.f;
    auto advanceOf = [&](size_t i) { return font.Get(letters[i].codePoint).advance * scale; };
    auto widthOf = [&](size_t from, size_t to) {
        float w = 0.f;
        // Trailing spaces do not count, so they cannot shift centred or right-aligned lines.
        while (to > from && letters[to - 1].codePoint == ' ') {
            --to;
        }
        for (size_t k = from; k < to; ++k) {
            w += advanceOf(k);
        }
        return w;
    };
    for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i].codePoint == '\n') {
            lines.push_back({begin, i, widthOf(begin, i)});
            begin = i + 1;
            lastSpace = SIZE_MAX;
            x = 0.f;
            continue;
        }
        const float a = advanceOf(i);
        // Spaces may hang over the edge and never start a new line. `i > begin` leaves at least
        // one letter on each wrapped line; a width of 0 or less turns wrapping off.
        if (width > 0.f && x + a > width && i > begin && letters[i].codePoint != ' ') {
            // With advances of 10 and a width of 50, "ab cdef" overflows at 'e': the cut falls
            // after the space, the first line measures 20, and x restarts at 30 for "cde".
            const size_t cut = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            lines.push_back({begin, cut, widthOf(begin, cut)});
            begin = cut;
            lastSpace = SIZE_MAX;
            x = widthOf(begin, i + 1);
            continue;
        }
        if (letters[i].codePoint == ' ') {
            lastSpace = i;
        }
        x += a;
    }
    lines.push_back({begin, letters.size(), widthOf(begin, letters.size())});

    const float lineHeight = font.LineHeight() * scale * style.lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The anchors must be numbered row by row, three to a row: 5 gives row 1, column 2, the middle
    // right.
    const int anchor = static_cast<int>(style.alignment);
    const int row = anchor / 3, column = anchor % 3;  // row 0 upper, column 0 left
    // With height 100 and a total of 40, the text's top lies at 100, 70 or 40.
    const float top = row == 0 ? height : row == 1 ? (height + total) * 0.5f : total;

    std::vector<PlacedGlyph> out;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = column == 0 ? 0.f : column == 1 ? (width - line.width) * 0.5f : width - line.width;
        const float baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(l);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.Get(letters[i].codePoint);
            // Glyphs without width, such as a space, get no quad but still move the pen.
            if (g.x1 > g.x0) {
                out.push_back({pen + g.x0 * scale, baseline + g.y0 * scale, pen + g.x1 * scale,
                               baseline + g.y1 * scale, g.u0, g.v1, g.u1, g.v0, letters[i].color});
            }
            pen += g.advance * scale;
        }
    }
    return out;
}

}  // namespace pf
