// Collider settings → Bullet shapes, and the triangles of primitive meshes.

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/internal/physics_internal.h"

namespace pf {

namespace {

constexpr float kHullMargin = 0.005f;  // Bullet's default 0.04 would fatten hulls visibly at toy scale

// Signs are dropped, so a mirrored object with scale (-2, 1, 1) gives the same factors as (2, 1,
// 1). The positivity checks in MakeShapeKey count on that, and so does BuildShape: a negative
// factor would flip the winding of the scaled triangles.
Vector3 AbsScale(const Collider& c) {
    const Vector3 s = c.GetTransform().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// NaN already fails v > 0, so isfinite is there to refuse infinity. Zero is refused as well, which
// turns down a collider flattened by a zero scale.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.f;
}

std::string Vec(Vector3 v) {
    std::string text = "(";
    text += FloatToText(v.x);
    text += ", ";
    text += FloatToText(v.y);
    text += ", ";
    text += FloatToText(v.z);
    return text + ")";
}

// Revolves a profile of (radius, y) points about +y into `mesh`.
void Lathe(TriangleMesh& mesh, const std::vector<Vector2>& profile, int segments) {
    // Each profile point becomes a ring of `segments` vertices appended after whatever the mesh
    // already holds, so ring i starts at base + i * segments. The profile has to run from bottom
    // to top, because that order makes the triangles below face outwards.
    const int base = static_cast<int>(mesh.vertices.size());
    for (const Vector2& p : profile) {
        for (int j = 0; j < segments; ++j) {
            const float a = 2.f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            mesh.vertices.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            // The last column wraps round to the first instead of repeating the seam vertices:
            // with 16 segments, j = 15 connects to column 0.
            const int jn = (j + 1) % segments;
            const int p00 = base + static_cast<int>(i) * segments + j;
            const int p01 = base + static_cast<int>(i) * segments + jn;
            const int p10 = p00 + segments;
            const int p11 = p01 + segments;
            // A radius of 0 collapses a ring to one point, so p00 and p01 coincide and this
            // triangle would have no area; the second test does the same for the upper ring. A
            // cylinder profile with radii 0, r, r, 0 and 16 segments therefore gives 16 + 32 + 16
            // = 64 triangles.
            if (profile[i].x > 0.f) {
                mesh.indices.insert(mesh.indices.end(), {p00, p10, p01});
            }
            if (profile[i + 1].x > 0.f) {
                mesh.indices.insert(mesh.indices.end(), {p01, p10, p11});
            }
        }
    }
}

void Quad(TriangleMesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // a b c d counter-clockwise seen from outside.
    const int base = static_cast<int>(mesh.vertices.size());
    // Corners are not shared with neighbouring faces. The quad is split along the a-c diagonal,
    // and its facing comes purely from the argument order, so swapping two corners turns it inside
    // out.
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c, d});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Follows the same winding rule as Quad: a, b, c counter-clockwise seen from outside.
void Triangle(TriangleMesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
    const int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Lays a flat sheet at y = 0, centred on the origin, with (cells + 1) squared vertices. `cells` is
// a divisor and must be at least 1; with 2 cells and sizeX 10 the columns fall at x = -5, 0 and 5.
void Grid(TriangleMesh& mesh, float sizeX, float sizeZ, int cells) {
    const int base = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            mesh.vertices.push_back({sizeX * (static_cast<float>(j) / cells - 0.5f), 0.f,
                                     sizeZ * (static_cast<float>(i) / cells - 0.5f)});
        }
    }
    // A row has one vertex more than it has cells, so with 2 cells the stride to the next row is
    // 3.
    const int row = cells + 1;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const int v = base + i * row + j;
            // Up-facing: (v, v+row, v+1) has cross((0,0,dz), (dx,0,0)) = (0, dz·dx, 0).
            mesh.indices.insert(mesh.indices.end(), {v, v + row, v + 1, v + 1, v + row, v + row + 1});
        }
    }
}

std::vector<Vector2> CapsuleProfile(float radius, float height, int rings) {
    // Half the distance between the two cap centres: height 2 and radius 0.5 give 0.5, which puts
    // the poles at y = -1 and y = 1. The floor at 0 turns a height below the diameter into a
    // sphere.
    const float half = std::max(height * 0.5f - radius, 0.f);
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {  // bottom hemisphere, pole first
        const float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(i) / rings;
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    }
    // The top hemisphere runs from equator to pole. Both loops emit the equator, one at -half and
    // one at +half, and the band between those two rings is the straight side. Four rings give 10
    // profile points.
    for (int i = 0; i <= rings; ++i) {
        const float a = Mathf::PI * 0.5f * static_cast<float>(i) / rings;
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    // Rounding can leave the cosine at the poles slightly off zero. Exact zeros place the whole
    // ring on the axis and let the radius tests in Lathe drop the triangles that have no area.
    profile.front().x = 0.f;
    profile.back().x = 0.f;
    return profile;
}

}  // namespace

std::string Describe(const Component& component) {
    return component.TypeName() + " on \"" + component.Name() + "\"";
}

// SyncCollider keeps the existing shape while the keys compare equal. A MeshShape field that
// affects the triangles must be compared here, otherwise editing it would leave the old shape in
// use.
bool MeshShapeKey::operator==(const MeshShapeKey& o) const {
    return shape.primitive == o.shape.primitive && shape.size == o.shape.size &&
           shape.radius == o.shape.radius && shape.height == o.shape.height &&
           shape.subdivisions == o.shape.subdivisions && convex == o.convex && scale == o.scale;
}

// Vertices come out in the object's own unscaled space, centred on the origin; BuildShape
// multiplies in the scale afterwards. Primitive::None yields an empty mesh.
TriangleMesh PrimitiveTriangles(const MeshShape& shape) {
    TriangleMesh mesh;
    const Vector3 h = shape.size * 0.5f;
    constexpr int kSegments = 16;
    constexpr int kRings = 4;
    switch (shape.primitive) {
        case Primitive::Box:
            // Six separate quads make 24 vertices and 36 indices, each corner appearing once for
            // each of the three faces it belongs to.
            Quad(mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});  // -z
            Quad(mesh, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});      // +z
            Quad(mesh, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z});  // -x
            Quad(mesh, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});      // +x
            Quad(mesh, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});  // -y
            Quad(mesh, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});      // +y
            break;
        case Primitive::Wedge:
            // A ramp: full footprint at the bottom, rising from the -z edge to the top of the +z face.
            Quad(mesh, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});  // bottom
            Quad(mesh, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});  // back (+z)
            // Joins the lower -z edge to the upper +z edge, so the normal points up and towards
            // -z.
            Quad(mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z});  // slope
            Triangle(mesh, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z});               // -x
            Triangle(mesh, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});                  // +x
            break;
        case Primitive::Plane:
            Grid(mesh, shape.size.x, shape.size.z, 1);
            break;
        case Primitive::Grid:
            // The clamp keeps the divisor in Grid above zero and bounds the cost: 0 becomes 1, and
            // 1000 becomes 256, which is already 131072 triangles.
            Grid(mesh, shape.size.x, shape.size.z, std::clamp(shape.subdivisions, 1, 256));
            break;
        case Primitive::Sphere:
            // A height equal to the diameter makes the straight part 0 long, so both equator rings
            // lie at y = 0.
            Lathe(mesh, CapsuleProfile(shape.radius, 2.f * shape.radius, kRings), kSegments);
            break;
        case Primitive::Capsule:
            Lathe(mesh, CapsuleProfile(shape.radius, std::max(shape.height, 2.f * shape.radius), kRings),
                  kSegments);
            break;
        case Primitive::Cylinder: {
            const float y = shape.height * 0.5f;
            // Bottom centre, bottom rim, top rim, top centre: the zero radii at the ends close the
            // caps, and the order follows the upward direction Lathe needs.
            Lathe(mesh, {{0.f, -y}, {shape.radius, -y}, {shape.radius, y}, {0.f, y}}, kSegments);
            break;
        }
        case Primitive::None:
            break;
    }
    return mesh;
}

// Validates the settings and reduces them to the values that define the shape, with the scale
// taken into account. On success `key` is written; a rejected setting leaves it untouched and puts
// the reason in `problem`. `kind` must match the collider's real type, since the casts below are
// unchecked.
bool MakeShapeKey(const Collider& collider, ColliderKind kind, ShapeKey& key, std::string& problem) {
    const Vector3 s = AbsScale(collider);
    // The center is checked up front for all kinds. It does not go into the key, because it
    // affects where the shape sits and not the shape itself.
    if (!Finite(collider.center)) {
        problem = "center must be finite, got " + Vec(collider.center);
        return false;
    }
    switch (kind) {
        case ColliderKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            // The scaled size is what gets tested, so size (1, 2, 1) under scale (2, 1, 0) is
            // rejected because z becomes 0.
            const Vector3 size = Vector3::Scale(box.size, s);
            if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z)) {
                problem = "size must be positive and finite (scale included), got " + Vec(size);
                return false;
            }
            key = BoxShapeKey{size};
            return true;
        }
        case ColliderKind::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1,
            // 2, 1) becomes 1.
            const float r = static_cast<const SphereCollider&>(collider).radius * std::max({s.x, s.y, s.z});
            if (!Positive(r)) {
                problem = "radius must be positive and finite (scale included), got " + FloatToText(r);
                return false;
            }
            key = SphereShapeKey{r};
            return true;
        }
        case ColliderKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            // Must come before the axis lookup, where direction is used as an array index.
            if (capsule.direction < 0 || capsule.direction > 2) {
                problem = "direction must be 0, 1 or 2, got " + std::to_string(capsule.direction);
                return false;
            }
            const float axis[3] = {s.x, s.y, s.z};
            // The modulo picks the two axes across the capsule. For direction 1 they are z and x,
            // so radius 0.5 and height 2 under scale (1, 3, 2) give r = 1 and h = 6.
            const float across =
                std::max(axis[(capsule.direction + 1) % 3], axis[(capsule.direction + 2) % 3]);
            const float r = capsule.radius * across;
            const float h = capsule.height * axis[capsule.direction];
            if (!Positive(r) || !std::isfinite(h) || h < 0.f) {
                problem = "radius must be positive and height non-negative (scale included), got radius " +
                          FloatToText(r) + ", height " + FloatToText(h);
                return false;
            }
            // Raising the height to the diameter keeps the cylinder part from going negative; a
            // height of 0 with radius 0.5 is stored as 1, which is a sphere.
            key = CapsuleShapeKey{r, std::max(h, 2.f * r), capsule.direction};
            return true;
        }
        case ColliderKind::Mesh: {
            const auto* renderer = collider.GetComponent<MeshRenderer>();
            if (!renderer || renderer->shape.primitive == Primitive::None) {
                problem = "needs a MeshRenderer with a primitive on the same object";
                return false;
            }
            const MeshShape& m = renderer->shape;
            const bool flat = m.primitive == Primitive::Plane || m.primitive == Primitive::Grid;
            // Decides which fields the primitive reads in PrimitiveTriangles, so stale values in
            // the others do not reject the collider. Flat primitives ignore size.y in the same
            // way, and a sphere ignores height.
            const bool usesSize = flat || m.primitive == Primitive::Box || m.primitive == Primitive::Wedge;
            const Vector3 size = Vector3::Scale(m.size, s);
            if (usesSize && (!Positive(size.x) || !Positive(size.z) || (!flat && !Positive(size.y)))) {
                problem =
                    "the primitive's size must be positive and finite (scale included), got " + Vec(size);
                return false;
            }
            if (!usesSize && (!Positive(m.radius) || !Positive(s.x) || !Positive(s.y) || !Positive(s.z) ||
                              (m.primitive != Primitive::Sphere && !Positive(m.height)))) {
                problem = "the primitive's radius, height and the scale must be positive and finite";
                return false;
            }
            // The primitive stays unscaled and the scale is stored beside it, because BuildShape
            // scales each vertex. A round primitive can thus be stretched unevenly, unlike a
            // SphereCollider.
            key = MeshShapeKey{m, static_cast<const MeshCollider&>(collider).convex, s};
            return true;
        }
        case ColliderKind::Character: {
            const auto& cc = static_cast<const CharacterController&>(collider);
            // Character dimensions are used as given; the object's scale is not applied to them.
            if (!Positive(cc.radius) || !Positive(cc.height)) {
                problem = "radius and height must be positive and finite, got radius " +
                          FloatToText(cc.radius) + ", height " + FloatToText(cc.height);
                return false;
            }
            // SyncCollider builds a sweep capsule of radius minus skinWidth, so the skin has to
            // stay below the radius for that capsule to have any thickness.
            if (!std::isfinite(cc.skinWidth) || cc.skinWidth < 0.f || cc.skinWidth >= cc.radius) {
                problem = "skinWidth must be in [0, radius), got " + FloatToText(cc.skinWidth);
                return false;
            }
            if (!std::isfinite(cc.stepOffset) || cc.stepOffset < 0.f) {
                problem = "stepOffset must be finite and >= 0, got " + FloatToText(cc.stepOffset);
                return false;
            }
            if (!std::isfinite(cc.slopeLimit) || cc.slopeLimit < 0.f || cc.slopeLimit > 180.f) {
                problem = "slopeLimit must be in [0, 180] degrees, got " + FloatToText(cc.slopeLimit);
                return false;
            }
            if (!std::isfinite(cc.minMoveDistance) || cc.minMoveDistance < 0.f) {
                problem = "minMoveDistance must be finite and >= 0, got " + FloatToText(cc.minMoveDistance);
                return false;
            }
            key = CharacterShapeKey{cc.radius,     std::max(cc.height, 2.f * cc.radius),
                                    cc.skinWidth,  cc.stepOffset,
                                    cc.slopeLimit, cc.minMoveDistance};
            return true;
        }
    }
    return false;
}

namespace {
std::unique_ptr<btCollisionShape> Capsule(float radius, float height, int axis) {
    // Bullet measures a capsule between its cap centres, while the keys hold the full length:
    // height 2 with radius 0.5 passes 1. The caller must supply a height of at least twice the
    // radius, which MakeShapeKey ensures.
    const float cylinder = height - 2.f * radius;
    if (axis == 0) {
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    }
    if (axis == 2) {
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}
}  // namespace

// Expects a key that MakeShapeKey produced for this same collider. `forBody` asks for a shape that
// can move with a rigid body, which for a mesh means a convex hull.
ShapeBuild BuildShape(const Collider& collider, const ShapeKey& key, bool forBody) {
    ShapeBuild out;
    // The variant's index is read as a ColliderKind, so the alternatives of ShapeKey must stay in
    // the same order as the enumerators; otherwise std::get throws.
    switch (static_cast<ColliderKind>(key.index())) {
        case ColliderKind::Box:
            // Bullet takes half extents, so a size of 2 becomes 1.
            out.shape = std::make_unique<btBoxShape>(ToBt(std::get<BoxShapeKey>(key).size * 0.5f));
            break;
        case ColliderKind::Sphere:
            out.shape = std::make_unique<btSphereShape>(std::get<SphereShapeKey>(key).radius);
            break;
        case ColliderKind::Capsule: {
            const auto& capsule = std::get<CapsuleShapeKey>(key);
            out.shape = Capsule(capsule.radius, capsule.height, capsule.direction);
            break;
        }
        case ColliderKind::Character: {
            const auto& character = std::get<CharacterShapeKey>(key);
            // Characters stand along y, hence the fixed axis 1.
            out.shape = Capsule(character.radius, character.height, 1);
            break;
        }
        case ColliderKind::Mesh: {
            const auto& renderer = *collider.GetComponent<MeshRenderer>();
            const auto& meshKey = std::get<MeshShapeKey>(key);
            const TriangleMesh tris = PrimitiveTriangles(renderer.shape);
            const Vector3 scale = meshKey.scale;
            const bool convex = meshKey.convex || forBody;
            if (!convex && forBody) {
                Log(Describe(collider) +
                    ": a non-convex mesh cannot move with a rigid body; using its convex hull");
            }
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : tris.vertices) {
                    // Passing false skips the bounds update for each point; recalcLocalAabb below
                    // does it once for the whole hull and must follow the last point.
                    hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
                }
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                out.shape = std::move(hull);
            } else {
                // The flags choose 32-bit indices and three-component vertices.
                auto mesh = std::make_unique<btTriangleMesh>(true, false);
                for (size_t i = 0; i + 2 < tris.indices.size(); i += 3) {
                    mesh->addTriangle(ToBt(Vector3::Scale(tris.vertices[tris.indices[i]], scale)),
                                      ToBt(Vector3::Scale(tris.vertices[tris.indices[i + 1]], scale)),
                                      ToBt(Vector3::Scale(tris.vertices[tris.indices[i + 2]], scale)));
                }
                // The BVH shape keeps a pointer to the triangle mesh and does not own it, so the
                // mesh is handed back in `out` and has to live as long as the shape.
                out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                out.mesh = std::move(mesh);
            }
            break;
        }
    }
    return out;
}

}  // namespace pf
