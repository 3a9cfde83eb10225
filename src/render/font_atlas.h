#pragma once
// Glyphs of one TrueType font rasterised on demand into a single-channel
// atlas (coverage 0…255). The atlas is CPU-side; the renderer uploads it when
// Dirty(). Collections (.ttc) use their first face.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates 0…1, v down
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad (bake pixels) from the pen on the baseline, y up
    float advance = 0;                     // bake pixels
};

class FontAtlas {
public:
    static constexpr int kSize = 2048;          // atlas side (pixels)
    static constexpr float kBakePixels = 48.f;  // glyph height the atlas holds

    // nullptr with a log line naming the file when it cannot be read or is not a font.
    static std::unique_ptr<FontAtlas> Load(const std::string& path);
    ~FontAtlas();

    // The glyph of a Unicode code point, rasterised on first use; a full
    // atlas or a code point the font lacks gives the font's missing glyph.
    const Glyph& Get(uint32_t codePoint);
    float Ascent() const { return ascent; }          // bake pixels above the baseline
    float LineHeight() const { return lineHeight; }  // bake pixels

    const std::vector<uint8_t>& Pixels() const { return pixels; }
    bool Dirty() const { return dirty; }
    void ClearDirty() { dirty = false; }

private:
    FontAtlas() = default;
    struct Face;
    std::unique_ptr<Face> face;
    std::vector<uint8_t> pixels;
    std::unordered_map<uint32_t, Glyph> glyphs;
    float ascent = 0, lineHeight = 0;
    int penX = 1, penY = 1, rowHeight = 0;  // shelf packing
    bool dirty = true;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace pf
