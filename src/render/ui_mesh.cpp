#include "render/ui_mesh.h"

#include <algorithm>
#include <cmath>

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
    if (!(r.width > 0.f) || !(r.height > 0.f)) {
        return std::nullopt;
    }
    const auto corners = rect.WorldCorners();  // BL, TL, TR, BR
    return RectFrame{corners[0], (corners[3] - corners[0]) * (1.f / r.width), (corners[1] - corners[0]) * (1.f / r.height),
                     r.width, r.height};
}

class Writer {
public:
    explicit Writer(UiMesh& out) : out(out) {}

    void Triangle(UiTexture texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        if (out.draws.empty() || out.draws.back().texture != texture) {
            out.draws.push_back({texture, static_cast<int>(out.vertices.size()), 0});
        }
        out.vertices.insert(out.vertices.end(), {a, b, c});
        out.draws.back().count += 3;
    }

    void Quad(UiTexture texture, const RectFrame& f, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, Color c) {
        const UiVertex a = Vertex(f.At(x0, y0), u0, v0, c), b = Vertex(f.At(x0, y1), u0, v1, c);
        const UiVertex d = Vertex(f.At(x1, y1), u1, v1, c), e = Vertex(f.At(x1, y0), u1, v0, c);
        Triangle(texture, a, b, d);
        Triangle(texture, a, d, e);
    }

    static UiVertex Vertex(Vector3 p, float u, float v, Color c) { return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}; }

private:
    UiMesh& out;
};

// A point on the rect's border in direction `angle` (radians clockwise from up) from the centre.
Vector2 BorderPoint(const RectFrame& f, float angle) {
    const float dx = std::sin(angle), dy = std::cos(angle);
    const float hw = f.width * 0.5f, hh = f.height * 0.5f;
    const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    return {hw + dx * t, hh + dy * t};
}

void AppendImage(const Image& image, const RectFrame& f, Writer& w) {
    const Color c = image.DrawnColor();
    const float fill = image.type == ImageType::Filled ? image.FillAmount() : 1.f;
    if (fill <= 0.f || c.a <= 0.f) {
        return;
    }
    if (image.type != ImageType::Filled || image.fillMethod == FillMethod::Horizontal) {
        w.Quad(UiTexture::White, f, 0.f, 0.f, f.width * fill, f.height, 0.f, 0.f, 1.f, 1.f, c);
    } else if (image.fillMethod == FillMethod::Vertical) {
        w.Quad(UiTexture::White, f, 0.f, 0.f, f.width, f.height * fill, 0.f, 0.f, 1.f, 1.f, c);
    } else {
        const UiVertex centre = Writer::Vertex(f.At(f.width * 0.5f, f.height * 0.5f), 0.5f, 0.5f, c);
        const int steps = std::max(1, static_cast<int>(std::ceil(kRadialSteps * fill)));
        const float end = fill * 2.f * Mathf::PI;
        for (int s = 0; s < steps; ++s) {
            const Vector2 a = BorderPoint(f, end * static_cast<float>(s) / steps);
            const Vector2 b = BorderPoint(f, end * static_cast<float>(s + 1) / steps);
            w.Triangle(UiTexture::White, centre, Writer::Vertex(f.At(a.x, a.y), 0.f, 0.f, c),
                       Writer::Vertex(f.At(b.x, b.y), 0.f, 0.f, c));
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
    if (style.color.a <= 0.f || text.text.empty()) {
        return;
    }
    for (const PlacedGlyph& g : LayOutText(text.text, style, f.width, f.height, font)) {
        w.Quad(UiTexture::Font, f, g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.color);
    }
}

void AppendObject(GameObject& object, FontAtlas* font, Writer& w) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        if (auto frame = FrameOf(*rect)) {
            if (const Image* image = object.GetComponent<Image>(); image && image->Enabled()) {
                AppendImage(*image, *frame, w);
            }
            if (const RawImage* raw = object.GetComponent<RawImage>(); raw && raw->Enabled()) {
                const Color c = raw->DrawnColor();
                w.Quad(UiTexture::White, *frame, 0.f, 0.f, frame->width, frame->height, 0.f, 0.f, 1.f, 1.f, c);
            }
            if (const Text* text = object.GetComponent<Text>(); text && text->Enabled() && font) {
                AppendText(*text, *frame, *font, w);
            }
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        AppendObject(child->GetGameObject(), font, w);
    }
}

}  // namespace

void AppendCanvas(Canvas& canvas, FontAtlas* font, UiMesh& out) {
    Writer w(out);
    AppendObject(canvas.GetGameObject(), font, w);
}

std::vector<Canvas*> DrawnRootCanvases(bool screenSpace) {
    std::vector<Canvas*> out;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->IsScreenSpace() == screenSpace) {
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace pf
