/*
 * Turns primitive shapes into triangles for the bake and tests whether a point lies inside one.
 * ShapeProblem is the shared gate: AppendPrimitive adds nothing and InsidePrimitive answers false
 * for a shape it objects to. Boxes and wedges come from eight corners, flat shapes from a grid,
 * and round ones from a profile turned about the y axis. Everything ends in AddTriangle, which
 * fixes the winding and drops collapsed triangles, so the builders need not care about either. All
 * coordinates are local to the shape.
 */
#include "platform/navigation/internal/navigation_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"

namespace pf::detail {

namespace {

constexpr int kRoundSegments = 16;  // around the axis of round shapes
constexpr int kSphereRings = 8;     // pole to pole

// Rejects infinity as well as zero and negatives; NaN fails the finite test.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.f;
}

// An empty string means the value is fine, which lets ShapeProblem chain its checks and report the
// first bad field.
std::string NeedPositive(const char* field, float v) {
    return Positive(v) ? "" : std::string(field) + " must be > 0 (got " + FloatToText(v) + ")";
}

// Adds one triangle wound so that its normal points away from `interior`.
void AddTriangle(TriangleSoup& out, int a, int b, int c, const Vector3& interior) {
    const Vector3& va = out.vertices[a];
    const Vector3& vb = out.vertices[b];
    const Vector3& vc = out.vertices[c];
    const Vector3 normal = Vector3::Cross(vb - va, vc - va);
    // The cross product's length is twice the triangle's area, so this drops triangles whose
    // doubled area is below 1e-7.
    if (normal.SqrMagnitude() < 1e-14f) {
        return;  // collapsed (a pole or a capsule without a middle)
    }
    const Vector3 centroid = (va + vb + vc) / 3.f;
    // Comparing with the direction from `interior` is only reliable if that point lies behind the
    // triangle's plane, so callers must choose one inside the shape.
    if (Vector3::Dot(normal, centroid - interior) < 0.f) {
        std::swap(b, c);
    }
    out.indices.insert(out.indices.end(), {a, b, c});
}

// The corners must run around the edge, in either direction, as the quad is split along a to c. If
// two neighbouring corners coincide, one triangle collapses and the other still closes the face.
void AddQuad(TriangleSoup& out, int a, int b, int c, int d, const Vector3& interior) {
    AddTriangle(out, a, b, c, interior);
    AddTriangle(out, a, c, d, interior);
}

int AddVertex(TriangleSoup& out, const Vector3& v) {
    out.vertices.push_back(v);
    return static_cast<int>(out.vertices.size()) - 1;
}

// The box's six faces; for the wedge the top edge at -z is lowered to the bottom.
void AppendBox(const Vector3& size, bool wedge, TriangleSoup& out) {
    const Vector3 h = size * 0.5f;
    const int base = static_cast<int>(out.vertices.size());
    // The bits of i pick the side on x, y and z: corner 5 (binary 101) is at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? h.x : -h.x;
        const float y = (i & 2) ? h.y : -h.y;
        const float z = (i & 4) ? h.z : -h.z;
        // Matches corners 2 and 3, which fall onto 0 and 1. The -z face then vanishes and each x
        // side keeps a single triangle.
        const bool lowered = wedge && (i & 2) && !(i & 4);
        AddVertex(out, {x, lowered ? -h.y : y, z});
    }
    // The wedge's interior point lies under its ramp; the box's is the centre.
    const Vector3 interior = wedge ? Vector3{0.f, -h.y * 0.5f, h.z * 0.5f} : Vector3::Zero;
    // Indices are offset by `base` because the soup may already hold other shapes.
    auto v = [base](int i) { return base + i; };
    AddQuad(out, v(0), v(1), v(3), v(2), interior);  // -z
    AddQuad(out, v(4), v(5), v(7), v(6), interior);  // +z
    AddQuad(out, v(0), v(2), v(6), v(4), interior);  // -x
    AddQuad(out, v(1), v(3), v(7), v(5), interior);  // +x
    AddQuad(out, v(0), v(1), v(5), v(4), interior);  // -y
    AddQuad(out, v(2), v(3), v(7), v(6), interior);  // +y (the ramp for the wedge)
}

// Lays a flat sheet centred on the origin. With 2 cells and a size of 10, the columns stand at -5,
// 0 and 5, giving 9 vertices and 8 triangles.
void AppendFlat(const Vector3& size, int cells, TriangleSoup& out) {
    const int base = static_cast<int>(out.vertices.size());
    for (int iz = 0; iz <= cells; ++iz) {
        for (int ix = 0; ix <= cells; ++ix) {
            AddVertex(out, {size.x * (static_cast<float>(ix) / cells - 0.5f), 0.f,
                            size.z * (static_cast<float>(iz) / cells - 0.5f)});
        }
    }
    // A point under the sheet stands in for its interior, which makes all normals face up.
    const Vector3 below{0.f, -1.f, 0.f};
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            const int a = base + iz * (cells + 1) + ix;
            AddQuad(out, a, a + 1, a + cells + 2, a + cells + 1, below);
        }
    }
}

// A surface of revolution about y from a profile of (distance from the axis,
// height) points, bottom to top.
void AppendLathe(const std::vector<Vector2>& profile, TriangleSoup& out) {
    const int base = static_cast<int>(out.vertices.size());
    for (const Vector2& p : profile) {
        for (int s = 0; s < kRoundSegments; ++s) {
            const float angle = 2.f * Mathf::PI * static_cast<float>(s) / kRoundSegments;
            AddVertex(out, {p.x * std::cos(angle), p.y, p.x * std::sin(angle)});
        }
    }
    // Joins each ring to the one above; the modulo closes the seam from segment 15 back to 0.
    // Rings on the axis have all their vertices in nearly one place, so half of each quad there is
    // dropped. The origin serves as interior, so the profile must enclose it.
    for (size_t ring = 0; ring + 1 < profile.size(); ++ring) {
        for (int s = 0; s < kRoundSegments; ++s) {
            const int next = (s + 1) % kRoundSegments;
            const int a = base + static_cast<int>(ring) * kRoundSegments;
            const int b = a + kRoundSegments;
            AddQuad(out, a + s, a + next, b + next, b + s, Vector3::Zero);
        }
    }
}

// Quarter circles of radius r centred at heights `low` (bottom half) and `high` (top half).
std::vector<Vector2> RoundProfile(float r, float low, float high) {
    std::vector<Vector2> profile;
    // Steps from -90 to 90 degrees in 22.5 degree steps, bottom to top.
    for (int i = 0; i <= kSphereRings; ++i) {
        const float angle = Mathf::PI * (static_cast<float>(i) / kSphereRings - 0.5f);
        const float centre = i <= kSphereRings / 2 ? low : high;
        profile.push_back({r * std::cos(angle), centre + r * std::sin(angle)});
        // A capsule repeats the equator at the upper centre, which makes its straight wall: 10
        // points instead of the sphere's 9.
        if (i == kSphereRings / 2 && high > low) {
            profile.push_back({r, high});
        }
    }
    return profile;
}

}  // namespace

// Returns an empty string for a usable shape, otherwise the first problem found. Only the fields
// the primitive uses are checked, so a plane may have any size.y.
std::string ShapeProblem(const MeshShape& shape) {
    switch (shape.primitive) {
        case Primitive::None:
            return "has no primitive shape";
        case Primitive::Box:
        case Primitive::Wedge: {
            std::string p = NeedPositive("size.x", shape.size.x);
            p = p.empty() ? NeedPositive("size.y", shape.size.y) : p;
            return p.empty() ? NeedPositive("size.z", shape.size.z) : p;
        }
        case Primitive::Plane:
        case Primitive::Grid: {
            const std::string p = NeedPositive("size.x", shape.size.x);
            return p.empty() ? NeedPositive("size.z", shape.size.z) : p;
        }
        case Primitive::Sphere:
            return NeedPositive("radius", shape.radius);
        case Primitive::Capsule:
        case Primitive::Cylinder: {
            const std::string p = NeedPositive("radius", shape.radius);
            return p.empty() ? NeedPositive("height", shape.height) : p;
        }
    }
    return "has an unknown primitive";
}

// Appends to what `out` already holds; an unusable shape leaves it unchanged.
void AppendPrimitive(const MeshShape& shape, TriangleSoup& out) {
    if (!ShapeProblem(shape).empty()) {
        return;
    }
    switch (shape.primitive) {
        case Primitive::Box:
            AppendBox(shape.size, false, out);
            break;
        case Primitive::Wedge:
            AppendBox(shape.size, true, out);
            break;
        case Primitive::Plane:
            AppendFlat(shape.size, 1, out);
            break;
        case Primitive::Grid:
            // The clamp bounds the cost: 256 cells a side already make 257 x 257 = 66049 vertices.
            AppendFlat(shape.size, std::clamp(shape.subdivisions, 1, 256), out);
            break;
        case Primitive::Sphere:
            AppendLathe(RoundProfile(shape.radius, 0.f, 0.f), out);
            break;
        case Primitive::Capsule: {
            // The height includes both caps: height 2 and radius 0.5 put their centres at -0.5 and
            // 0.5. If the height is less than twice the radius, the middle is 0 and the shape is a
            // sphere.
            const float middle = std::max(0.f, shape.height * 0.5f - shape.radius);
            AppendLathe(RoundProfile(shape.radius, -middle, middle), out);
            break;
        }
        case Primitive::Cylinder: {
            const float h = shape.height * 0.5f;
            // The profile runs out along the bottom, up the wall and back to the axis, so both
            // ends are closed.
            AppendLathe({{0.f, -h}, {shape.radius, -h}, {shape.radius, h}, {0.f, h}}, out);
            break;
        }
        case Primitive::None:
            break;
    }
}

// Takes a point in the shape's local space. The comparisons are strict, so the surface itself is
// outside, and flat shapes contain nothing.
bool InsidePrimitive(const MeshShape& shape, const Vector3& p) {
    if (!ShapeProblem(shape).empty()) {
        return false;
    }
    const Vector3 h = shape.size * 0.5f;
    const bool inBox = std::fabs(p.x) < h.x && std::fabs(p.y) < h.y && std::fabs(p.z) < h.z;
    switch (shape.primitive) {
        case Primitive::Box:
            return inBox;
        case Primitive::Wedge:
            // The ramp rises from the bottom at -z to the top at +z. For a size of (2, 2, 4), at z
            // = 0 it stands at -1 + 2 / 4 * 2 = 0, so only points below 0 are inside.
            return inBox && p.y < -h.y + (p.z + h.z) / shape.size.z * shape.size.y;
        case Primitive::Sphere:
            return p.SqrMagnitude() < shape.radius * shape.radius;
        case Primitive::Capsule: {
            const float middle = std::max(0.f, shape.height * 0.5f - shape.radius);
            // The nearest point on the capsule's core line. With a middle of 0.5 and a radius of
            // 0.5, a point on the axis at y = 0.8 is 0.3 away and so inside.
            const Vector3 axis{0.f, std::clamp(p.y, -middle, middle), 0.f};
            return (p - axis).SqrMagnitude() < shape.radius * shape.radius;
        }
        case Primitive::Cylinder:
            return p.x * p.x + p.z * p.z < shape.radius * shape.radius &&
                   std::fabs(p.y) < shape.height * 0.5f;
        case Primitive::Plane:
        case Primitive::Grid:
        case Primitive::None:
            return false;
    }
    return false;
}

}  // namespace pf::detail
