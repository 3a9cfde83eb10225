#pragma once
// Lays a UI text out in its rect: line breaks, word wrapping at the rect's
// width, alignment, and the colour markup <color=#RRGGBB[AA]> … </color>
// (other tags such as <b>, <i>, <size=N> are removed and not applied).

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_widgets.h"
#include "render/font_atlas.h"

namespace pf {

// One glyph quad in the rect's local units, origin at the rect's lower left, y up.
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
};

struct TextStyle {
    float fontSize = 14.f;  // local units per line of the font's pixel height
    float lineSpacing = 1.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    Color color = Color::White;
};

std::vector<PlacedGlyph> LayOutText(const std::string& text, const TextStyle& style, float width,
                                    float height, FontAtlas& font);

}  // namespace pf
