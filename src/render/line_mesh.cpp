/*
 * Draws each segment of a line as its own quad of two triangles in world space, adding it to the
 * mesh's last draw when that one uses the white texture.
 */
#include "render/line_mesh.h"

#include "platform/render/render.h"

namespace pf {

void AppendLines(Vector3 eye, UiMesh& out) {
    for (LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
        if (!line->IsActiveAndEnabled() || line->positions.size() < 2) {
            continue;
        }
        const Transform& t = line->GetTransform();
        const Color c = line->color;
        for (size_t i = 0; i + 1 < line->positions.size(); ++i) {
            const Vector3 a = line->useWorldSpace ? line->positions[i] : t.TransformPoint(line->positions[i]);
            const Vector3 b =
                line->useWorldSpace ? line->positions[i + 1] : t.TransformPoint(line->positions[i + 1]);
            // The cross product is perpendicular to both the segment and the sight line to its
            // midpoint, which turns the quad's face to the eye. Half the width goes to each side:
            // a width of 0.1 gives an offset of 0.05.
            const Vector3 side =
                Vector3::Cross(b - a, eye - (a + b) * 0.5f).Normalized() * (line->width * 0.5f);
            if (side.SqrMagnitude() == 0.f) {
                continue;  // a zero-length segment, or one pointing straight at the eye
            }
            // Must come before the vertices are inserted, because a new draw starts at the current
            // vertex count.
            if (out.draws.empty() || out.draws.back().texture != UiTexture::White) {
                out.draws.push_back(
                    {UiTexture::White, "", nullptr, static_cast<int>(out.vertices.size()), 0});
            }
            auto v = [&](Vector3 p) { return UiVertex{p.x, p.y, p.z, 0.f, 0.f, c.r, c.g, c.b, c.a}; };
            out.vertices.insert(out.vertices.end(), {v(a - side), v(a + side), v(b + side), v(a - side),
                                                     v(b + side), v(b - side)});
            out.draws.back().count += 6;
        }
    }
}

}  // namespace pf
