/*
 * Turns text and sprite components into world-space triangles appended to a UiMesh.
 * AppendWorldText walks the text first and the sprites second, and passes each glyph or picture as
 * a local rectangle to Quad. Quad transforms the corners and extends the current draw or starts a
 * new one, so the order of calls is the draw order.
 */
#include "render/world_text.h"

#include "platform/render/render.h"
#include "render/text_layout.h"

namespace pf {

namespace {

void Quad(UiMesh& out, UiTexture texture, const std::string& sprite, const Transform& t, float x0, float y0,
          float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    // Neighbouring quads with the same texture and sprite share a draw: three glyphs in a row give
    // one draw of 18 vertices. This relies on the last draw ending where the vertex list ends.
    if (out.draws.empty() || out.draws.back().texture != texture || out.draws.back().sprite != sprite) {
        out.draws.push_back({texture, sprite, nullptr, static_cast<int>(out.vertices.size()), 0});
    }
    auto v = [&](float x, float y, float u, float w) {
        const Vector3 p = t.TransformPoint({x, y, 0.f});
        return UiVertex{p.x, p.y, p.z, u, w, c.r, c.g, c.b, c.a};
    };
    const UiVertex a = v(x0, y0, u0, v0), b = v(x0, y1, u0, v1), d = v(x1, y1, u1, v1), e = v(x1, y0, u1, v0);
    // Two triangles share the diagonal from a to d, both wound the same way.
    out.vertices.insert(out.vertices.end(), {a, b, d, a, d, e});
    out.draws.back().count += 6;
}

}  // namespace

void AppendWorldText(FontAtlas* font, UiMesh& out) {
    for (TextMesh* text : FindObjectsOfType<TextMesh>()) {
        if (!font || !text->IsActiveAndEnabled() || text->text.empty() || text->color.a <= 0.f) {
            continue;
        }
        const float line = text->characterSize * static_cast<float>(text->fontSize) * kTextMeshLineMetres;
        // Written as a negation so that NaN is skipped along with zero and negative sizes.
        if (!(line > 0.f)) {
            continue;
        }
        TextStyle style;
        style.fontSize = line;
        style.alignment = TextAnchor::MiddleCenter;
        style.color = text->color;
        // Laid out in a wide box centred on the object, so short texts stay on one line.
        const float width = line * 40.f, height = line * 8.f;
        for (const PlacedGlyph& g : LayOutText(text->text, style, width, height, *font)) {
            // The layout measures from the box's corner; taking off half the box puts its middle
            // on the object's origin. With characterSize 1 and fontSize 10 a line is 1 m, the box
            // 40 by 8 m, and the shift 20 and 4 m.
            Quad(out, UiTexture::Font, "", text->GetTransform(), g.x0 - width / 2, g.y0 - height / 2,
                 g.x1 - width / 2, g.y1 - height / 2, g.u0, g.v0, g.u1, g.v1, g.color);
        }
    }
    for (SpriteRenderer* s : FindObjectsOfType<SpriteRenderer>()) {
        if (!s->IsActiveAndEnabled() || !s->sprite || s->color.a <= 0.f) {
            continue;
        }
        // v is 1 at the bottom edge and 0 at the top, since v runs down the picture while local y
        // runs up.
        Quad(out, UiTexture::Sprite, s->sprite.path, s->GetTransform(), -0.5f, -0.5f, 0.5f, 0.5f, 0.f, 1.f,
             1.f, 0.f, s->color);
    }
}

}  // namespace pf
