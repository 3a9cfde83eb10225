/*
 * Flattens a canvas's object tree into a vertex list and a list of draws for the renderer.
 * AppendCanvas walks the tree parents first, and each visible image, raw image or text is built in
 * its rect's local units, then mapped to world space by a RectFrame. The Writer collects the
 * triangles and starts a new draw only when the texture changes. Triangle order is painting order,
 * so later objects cover earlier ones.
 */
#include "render/ui_mesh.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "render/text_layout.h"

namespace pf {

namespace {

constexpr int kRadialSteps = 64;  // segments of a full radial fill

// Maps rect-local points (origin lower left, local units) to the rect's world corners.
struct RectFrame {
    Vector3 origin, xAxis, yAxis;  // per local unit
    float width, height;

    Vector3 At(float x, float y) const { return origin + xAxis * x + yAxis * y; }
};

std::optional<RectFrame> FrameOf(const RectTransform& rect) {
    const UiRect r = rect.Rect();
    // Written as a negated test so that NaN sizes are rejected too; the divisions below need sizes
    // above zero.
    if (!(r.width > 0.f) || !(r.height > 0.f)) {
        return std::nullopt;
    }
    const auto corners = rect.WorldCorners();  // BL, TL, TR, BR
    // Each edge is divided by its local length: a rect 200 units wide whose bottom edge spans 2
    // world units gets an xAxis 0.01 long. Rotation and scale are thus carried by the axes.
    return RectFrame{corners[0], (corners[3] - corners[0]) * (1.f / r.width),
                     (corners[1] - corners[0]) * (1.f / r.height), r.width, r.height};
}

class Writer {
public:
    explicit Writer(UiMesh& out) : out(out) {}

    // `sprite` names the picture of a Sprite texture.
    void Triangle(UiTexture texture, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                  const std::string& sprite = "") {
        const std::shared_ptr<const WebTexture> shown = texture == UiTexture::Picture ? picture : nullptr;
        // Only the last draw can be extended. Merging with an earlier one would save a draw but
        // change what covers what: White, Font, White has to stay three draws.
        if (out.draws.empty() || out.draws.back().texture != texture || out.draws.back().sprite != sprite ||
            out.draws.back().picture != shown) {
            // The draw starts at the vertex count before this triangle is added, so this must come
            // before the insert.
            out.draws.push_back({texture, sprite, shown, static_cast<int>(out.vertices.size()), 0});
        }
        out.vertices.insert(out.vertices.end(), {a, b, c});
        out.draws.back().count += 3;
    }

    void Quad(UiTexture texture, const RectFrame& f, float x0, float y0, float x1, float y1, float u0,
              float v0, float u1, float v1, Color c, const std::string& sprite = "") {
        // Corners run lower left, upper left, upper right, lower right, and both triangles go
        // round the same way, sharing the diagonal from a to d.
        const UiVertex a = Vertex(f.At(x0, y0), u0, v0, c), b = Vertex(f.At(x0, y1), u0, v1, c);
        const UiVertex d = Vertex(f.At(x1, y1), u1, v1, c), e = Vertex(f.At(x1, y0), u1, v0, c);
        Triangle(texture, a, b, d, sprite);
        Triangle(texture, a, d, e, sprite);
    }

    static UiVertex Vertex(Vector3 p, float u, float v, Color c) {
        return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
    }

    std::shared_ptr<const WebTexture> picture;  // what Picture triangles show

private:
    UiMesh& out;
};

// A point on the rect's border in direction `angle` (radians clockwise from up) from the centre.
Vector2 BorderPoint(const RectFrame& f, float angle) {
    const float dx = std::sin(angle), dy = std::cos(angle);
    const float hw = f.width * 0.5f, hh = f.height * 0.5f;
    // The nearer of the two edges along the ray wins; a direction almost parallel to an edge gets
    // a huge distance instead of a division by zero. In a 200 × 100 rect, angle 0 gives {100, 100}
    // and a quarter turn gives {200, 50}.
    const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                             std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    return {hw + dx * t, hh + dy * t};
}

// Nine quads: the corners keep the border's size, the edges stretch one way, the middle both.
void AppendSliced(const Image& image, const RectFrame& f, int pw, int ph, Color c, const std::string& sprite,
                  Writer& w) {
    float left = image.border[0], bottom = image.border[1], right = image.border[2], top = image.border[3];
    // Borders wider than the rect shrink together so the middle never turns inside out.
    const float sx = left + right > f.width ? f.width / (left + right) : 1.f;
    const float sy = bottom + top > f.height ? f.height / (bottom + top) : 1.f;
    const float xs[4] = {0.f, left * sx, f.width - right * sx, f.width};
    const float ys[4] = {0.f, bottom * sy, f.height - top * sy, f.height};
    // Texture positions use the unshrunk borders, so a narrowed corner still shows its whole part
    // of the picture: a border of 16 in a picture 64 wide ends at u = 0.25.
    const float us[4] = {0.f, left / pw, 1.f - right / pw, 1.f};
    // v runs from 1 at the bottom to 0 at the top, because the picture's first row is its top.
    const float vs[4] = {1.f, 1.f - bottom / ph, top / ph, 0.f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Strips without width or height are left out, as with a border of 0.
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j]) {
                w.Quad(UiTexture::Sprite, f, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1],
                       vs[j + 1], c, sprite);
            }
        }
    }
}

// The picture at its own size from the lower left corner, cut off at the rect's far edges.
void AppendTiled(const RectFrame& f, int pw, int ph, Color c, const std::string& sprite, Writer& w) {
    constexpr int kMaxTiles = 4096;  // a tiny picture over a huge rect is drawn stretched past this
    const float tw = static_cast<float>(pw), th = static_cast<float>(ph);
    // A 1 × 1 picture over 100 × 100 would need 10000 quads, so it becomes one. The division
    // relies on the caller passing sizes above zero.
    if (std::ceil(f.width / tw) * std::ceil(f.height / th) > kMaxTiles) {
        w.Quad(UiTexture::Sprite, f, 0.f, 0.f, f.width, f.height, 0.f, 1.f, 1.f, 0.f, c, sprite);
        return;
    }
    for (float y = 0.f; y < f.height; y += th) {
        const float y1 = std::min(y + th, f.height);
        for (float x = 0.f; x < f.width; x += tw) {
            const float x1 = std::min(x + tw, f.width);
            // The last tile is cut, not squeezed: a 64-pixel picture across 100 units leaves 36,
            // so u ends at 36 / 64 = 0.5625. At the top edge the lower part of the picture
            // remains, as v starts from 1.
            w.Quad(UiTexture::Sprite, f, x, y, x1, y1, 0.f, 1.f, (x1 - x) / tw, 1.f - (y1 - y) / th, c,
                   sprite);
        }
    }
}

void AppendImage(const Image& image, const RectFrame& f, const PictureSize& pictureSize, Writer& w) {
    const Color c = image.DrawnColor();
    const float fill = image.type == ImageType::Filled ? image.FillAmount() : 1.f;
    if (fill <= 0.f || c.a <= 0.f) {
        return;
    }
    const std::string& sprite = image.DrawnSprite().path;
    const UiTexture texture = sprite.empty() ? UiTexture::White : UiTexture::Sprite;
    // The picture spans the whole rect; a fill shows part of it in place.
    auto vertex = [&](float x, float y) {
        return Writer::Vertex(f.At(x, y), x / f.width, 1.f - y / f.height, c);
    };
    int pw = 0, ph = 0;
    // Slicing and tiling need the picture's pixel size. Without a sprite, a size callback or a
    // readable picture, the image falls through to the plain quad below.
    const bool sized = !sprite.empty() && pictureSize && pictureSize(sprite, pw, ph) && pw > 0 && ph > 0;
    if (sized && image.type == ImageType::Sliced && image.border.size() == 4) {
        AppendSliced(image, f, pw, ph, c, sprite, w);
        return;
    }
    if (sized && image.type == ImageType::Tiled) {
        AppendTiled(f, pw, ph, c, sprite, w);
        return;
    }
    // Unfilled images arrive with fill 1 and cover the whole rect. A horizontal fill cuts u along
    // with the width, so at 0.25 a 200-wide rect shows the left quarter of its picture 50 units
    // wide.
    if (image.type != ImageType::Filled || image.fillMethod == FillMethod::Horizontal) {
        w.Quad(texture, f, 0.f, 0.f, f.width * fill, f.height, 0.f, 1.f, fill, 0.f, c, sprite);
    } else if (image.fillMethod == FillMethod::Vertical) {
        // Grows from the bottom: v starts at 1 there and stops at 1 - fill.
        w.Quad(texture, f, 0.f, 0.f, f.width, f.height * fill, 0.f, 1.f, 1.f, 1.f - fill, c, sprite);
    } else {
        const UiVertex centre = vertex(f.width * 0.5f, f.height * 0.5f);
        // A fan around the centre, clockwise from the top, with segments in proportion to the
        // fill: 0.25 takes 16 steps up to a quarter turn. The smallest fill still gets one.
        const int steps = std::max(1, static_cast<int>(std::ceil(kRadialSteps * fill)));
        const float end = fill * 2.f * Mathf::PI;
        for (int s = 0; s < steps; ++s) {
            const Vector2 a = BorderPoint(f, end * static_cast<float>(s) / steps);
            const Vector2 b = BorderPoint(f, end * static_cast<float>(s + 1) / steps);
            w.Triangle(texture, centre, vertex(a.x, a.y), vertex(b.x, b.y), sprite);
        }
    }
}

void AppendText(const Text& text, const RectFrame& f, FontAtlas& font, Writer& w) {
    TextStyle style;
    style.fontSize = static_cast<float>(text.fontSize);
    style.lineSpacing = text.lineSpacing;
    style.alignment = text.alignment;
    style.richText = text.richText;
    style.color = text.DrawnColor();
    // Zero alpha hides coloured markup as well, since the style's alpha multiplies that of each
    // tag.
    if (style.color.a <= 0.f || text.text.empty()) {
        return;
    }
    for (const PlacedGlyph& g : LayOutText(text.text, style, f.width, f.height, font)) {
        w.Quad(UiTexture::Font, f, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.color);
    }
}

void AppendObject(GameObject& object, FontAtlas* font, const PictureSize& pictureSize, Writer& w) {
    // An inactive object hides its whole subtree. A disabled component or an empty rect hides only
    // itself, because the children are visited either way.
    if (!object.ActiveSelf()) {
        return;
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        if (auto frame = FrameOf(*rect)) {
            if (const Image* image = object.GetComponent<Image>(); image && image->Enabled()) {
                AppendImage(*image, *frame, pictureSize, w);
            }
            if (const RawImage* raw = object.GetComponent<RawImage>(); raw && raw->Enabled()) {
                const std::string& picture = raw->texture.path;
                const UiRect& uv = raw->uvRect;
                const bool downloaded = raw->picture && !raw->picture->Empty();
                // Set before Quad, since Triangle takes the picture from the writer and not from
                // an argument.
                w.picture = downloaded ? raw->picture : nullptr;
                const UiTexture kind = downloaded        ? UiTexture::Picture
                                       : picture.empty() ? UiTexture::White
                                                         : UiTexture::Sprite;
                // uvRect counts from the lower left, so v is flipped: y = 0.5 with height 0.5
                // gives v from 0.5 to 0, the upper half of the picture.
                w.Quad(kind, *frame, 0.f, 0.f, frame->width, frame->height, uv.x, 1.f - uv.y, uv.x + uv.width,
                       1.f - uv.y - uv.height, raw->DrawnColor(), downloaded ? "" : picture);
            }
            if (const Text* text = object.GetComponent<Text>(); text && text->Enabled() && font) {
                AppendText(*text, *frame, *font, w);
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        AppendObject(child->GetGameObject(), font, pictureSize, w);
    }
}

}  // namespace

void AppendCanvas(Canvas& canvas, FontAtlas* font, UiMesh& out, const PictureSize& pictureSize) {
    // `out` is added to, not cleared, so several canvases can share a mesh in painting order, and
    // a matching first draw joins the last one already there. A null font leaves out texts only.
    Writer w(out);
    AppendObject(canvas.GetGameObject(), font, pictureSize, w);
}

std::vector<Canvas*> DrawnRootCanvases(bool screenSpace) {
    std::vector<Canvas*> out;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        // Nested canvases are left out because the walk from their root already reaches them.
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->IsScreenSpace() == screenSpace) {
            out.push_back(c);
        }
    }
    // Lower orders come first and are painted first. The stable sort keeps canvases with equal
    // orders in the sequence they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace pf
