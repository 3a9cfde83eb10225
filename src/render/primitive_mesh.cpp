/*
 * Builds vertices, normals and triangle indices for a shape, choosing one builder per primitive.
 * Flat-sided shapes are put together from quads and triangles that own their vertices, which keeps
 * edges hard. Round ones describe a profile from bottom to top and sweep it around y, sharing
 * vertices between neighbouring bands so that shading is smooth. The helpers append to the same
 * mesh and offset their indices by the vertex count found on entry, so parts can be combined in
 * one mesh.
 */
#include "render/primitive_mesh.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr int kRoundSegments = 24;  // around the y axis
// Keep this even: each half sphere takes half of it by integer division, so an odd count would
// lose a band. With 12, a half has 6 bands of 15 degrees.
constexpr int kRoundRings = 12;     // pole to pole of a sphere

// Normalizes here, so callers may pass a normal of any nonzero length, as the wedge's slope does.
void AddVertex(MeshData& m, Vector3 p, Vector3 n) {
    m.vertices.push_back(p);
    m.normals.push_back(n.Normalized());
}

// A flat quad a, b, c, d (in order around it) with one normal.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<int32_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c, d}) {
        AddVertex(m, p, n);
    }
    for (int32_t i : {0, 1, 2, 0, 2, 3}) {
        m.triangles.push_back(base + i);
    }
}

void AddTriangle(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
    const auto base = static_cast<int32_t>(m.vertices.size());
    AddVertex(m, a, n);
    AddVertex(m, b, n);
    AddVertex(m, c, n);
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

MeshData Box(Vector3 s) {
    const Vector3 h = s * 0.5f;
    MeshData m;
    auto p = [&](float x, float y, float z) { return Vector3{x * h.x, y * h.y, z * h.z}; };
    // Corners are ordered so that (b - a) × (c - a) points along the face's normal; reversing the
    // order would flip the winding but not the stored normal.
    AddQuad(m, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), Vector3::Right);
    AddQuad(m, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), Vector3::Left);
    AddQuad(m, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), Vector3::Up);
    AddQuad(m, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), Vector3::Down);
    AddQuad(m, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), Vector3::Forward);
    AddQuad(m, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), Vector3::Back);
    return m;
}

MeshData Wedge(Vector3 s) {
    const Vector3 h = s * 0.5f;
    MeshData m;
    const Vector3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z};  // low edge
    const Vector3 fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};    // floor at the high end
    const Vector3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};      // top of the high end
    AddQuad(m, fl, bl, br, fr, Vector3::Down);
    AddQuad(m, fr, tr, tl, fl, Vector3::Forward);
    // The slope runs along (0, s.y, s.z), and this normal is perpendicular to it. Height 3 over
    // depth 4 gives (0, 4, -3), stored as (0, 0.8, -0.6).
    AddQuad(m, bl, tl, tr, br, Vector3{0.f, s.z, -s.y});
    AddTriangle(m, br, tr, fr, Vector3::Right);
    AddTriangle(m, fl, tl, bl, Vector3::Left);
    return m;
}

// A surface of revolution around y: profile points (radius, y, normal radius, normal y)
// from bottom to top, joined ring to ring.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadius;
    float normalY;
};

void AddRevolution(MeshData& m, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<int32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        // The inclusive bound repeats the first vertex at the full turn, making 25 per ring, so
        // the last segment can use s + 1 without wrapping. The row stride below must match.
        for (int s = 0; s <= kRoundSegments; ++s) {
            const float a = 2.f * Mathf::PI * static_cast<float>(s) / kRoundSegments;
            const float c = std::cos(a), sn = std::sin(a);
            AddVertex(m, {p.radius * c, p.y, p.radius * sn},
                      {p.normalRadius * c, p.normalY, p.normalRadius * sn});
        }
    }
    const int32_t row = kRoundSegments + 1;
    for (int32_t r = 0; r + 1 < static_cast<int32_t>(profile.size()); ++r) {
        for (int32_t s = 0; s < kRoundSegments; ++s) {
            // b lies directly above a in the next ring. The profile must run bottom to top, or
            // these triangles would face inward.
            const int32_t a = base + r * row + s, b = a + row;
            m.triangles.insert(m.triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
}

// Half a sphere's rings, bottom to top: the lower half ends at the equator, the upper starts there.
void AddCapProfile(std::vector<ProfilePoint>& out, float radius, float centreY, bool top) {
    const int rings = kRoundRings / 2;
    for (int i = 0; i <= rings; ++i) {
        // The lower half counts down from pole to equator, so both halves rise in y. For its i =
        // 2, t is 4/6 and the angle 60 degrees: half the radius, 0.87 of it below the centre.
        const float t = static_cast<float>(top ? i : rings - i) / rings;
        const float a = t * Mathf::PI * 0.5f;
        const float y = std::sin(a) * (top ? 1.f : -1.f);
        out.push_back({radius * std::cos(a), centreY + radius * y, std::cos(a), y});
    }
}

// The disc has its own rim vertices instead of reusing the cylinder side's, because the two need
// different normals at the same positions.
void AddDisc(MeshData& m, float radius, float y, bool up) {
    const auto centre = static_cast<int32_t>(m.vertices.size());
    const Vector3 n = up ? Vector3::Up : Vector3::Down;
    AddVertex(m, {0.f, y, 0.f}, n);
    for (int s = 0; s <= kRoundSegments; ++s) {
        const float a = 2.f * Mathf::PI * static_cast<float>(s) / kRoundSegments;
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int32_t s = 0; s < kRoundSegments; ++s) {
        m.triangles.insert(m.triangles.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
}

}  // namespace

MeshData BuildPrimitiveMesh(const MeshShape& shape) {
    MeshData m;
    switch (shape.primitive) {
        case Primitive::None:
            break;
        case Primitive::Box:
            m = Box(shape.size);
            break;
        case Primitive::Wedge:
            m = Wedge(shape.size);
            break;
        case Primitive::Plane:
        case Primitive::Grid:
            m = BuildFlatMesh(shape);
            break;
        case Primitive::Sphere: {
            std::vector<ProfilePoint> profile;
            AddCapProfile(profile, shape.radius, 0.f, false);
            // Keeping both copies would add a band of zero height. The result is 13 rings and 12
            // bands.
            profile.pop_back();  // the equator comes again with the top half
            AddCapProfile(profile, shape.radius, 0.f, true);
            AddRevolution(m, profile);
            break;
        }
        case Primitive::Capsule: {
            const float r = shape.radius;
            // Half the straight part's length: radius 0.5 and height 2 give 0.5, with the poles at
            // ±1. A height below twice the radius gives 0, which leaves a full sphere taller than
            // the height asked for.
            const float half = std::max(shape.height * 0.5f - r, 0.f);
            std::vector<ProfilePoint> profile;
            // Both equator rings stay here, since the band between them is the capsule's straight
            // side.
            AddCapProfile(profile, r, -half, false);
            AddCapProfile(profile, r, half, true);
            AddRevolution(m, profile);
            break;
        }
        case Primitive::Cylinder: {
            const float r = shape.radius, h = shape.height * 0.5f;
            AddRevolution(m, {{r, -h, 1.f, 0.f}, {r, h, 1.f, 0.f}});
            AddDisc(m, r, h, true);
            AddDisc(m, r, -h, false);
            break;
        }
    }
    return m;
}

}  // namespace pf
