/*
 * Turns one TrueType font into glyph bitmaps packed row by row into a square coverage image, and
 * decodes UTF-8 text into the code points that select them. Load parses the font and fixes the
 * scale that Get then works with. Get answers from its cache, or rasterises the glyph at a pen
 * that moves right and then down and does not go back to used space. Each new bitmap marks the
 * atlas dirty, so its owner knows to upload it.
 */
#include "render/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/core/log.h"

namespace pf {

// info keeps pointers into data, so the bytes must stay alive and unmoved for as long as the font
// is used.
struct FontAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.f;
};

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log("Render: cannot read font file " + path);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        Log("Render: " + path + " is not a TrueType font");
        return nullptr;
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    face->scale = stbtt_ScaleForPixelHeight(&face->info, kBakePixels);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
    atlas->ascent = static_cast<float>(asc) * face->scale;
    // desc is negative below the baseline, hence the subtraction: asc 1900, desc -500 and gap 0 at
    // scale 0.02 give an ascent of 38 and a line height of 48.
    atlas->lineHeight = static_cast<float>(asc - desc + gap) * face->scale;
    atlas->face = std::move(face);
    atlas->pixels.assign(static_cast<size_t>(kSize) * kSize, 0);
    return atlas;
}

// Defined here because unique_ptr needs the complete Face to delete it.
FontAtlas::~FontAtlas() = default;

const Glyph& FontAtlas::Get(uint32_t codePoint) {
    if (auto it = glyphs.find(codePoint); it != glyphs.end()) {
        return it->second;
    }
    const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codePoint));
    // Index 0 is the font's missing glyph. It is cached under the asked code point as well, and
    // the codePoint test stops the recursion.
    if (index == 0 && codePoint != 0) {
        return glyphs[codePoint] = Get(0);
    }
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * face->scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, face->scale, face->scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        // One empty pixel stays between glyphs so that linear filtering picks up no neighbour.
        // With penX 2040 and w 10 the sum 2051 exceeds 2048, so a new row starts below the tallest
        // glyph of the last one.
        if (penX + w + 1 > kSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > kSize) {
            g.advance = 0;  // the atlas is full: the glyph stays blank
            return glyphs[codePoint] = g;
        }
        stbtt_MakeGlyphBitmap(&face->info, pixels.data() + static_cast<size_t>(penY) * kSize + penX, w, h,
                              kSize, face->scale, face->scale, index);
        const float inv = 1.f / kSize;
        g.u0 = static_cast<float>(penX) * inv;
        g.v0 = static_cast<float>(penY) * inv;
        g.u1 = static_cast<float>(penX + w) * inv;
        g.v1 = static_cast<float>(penY + h) * inv;
        // stb's boxes are y down from the baseline.
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        // Negating swaps the ends: a box from -30 to 5 becomes y0 = -5, y1 = 30, so v0 belongs to
        // y1.
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
        dirty = true;
    }
    return glyphs[codePoint] = g;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only its first byte is skipped, so a valid character right behind
        // it is still read.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace pf
