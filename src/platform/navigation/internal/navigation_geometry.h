#pragma once
// Primitive shapes as triangles for the navigation bake, in the shape's local
// units. Every triangle (a, b, c) is wound so that Cross(b - a, c - a) points
// out of the shape: Recast reads that side as the walkable top.
//
// Conventions: box, sphere, capsule and cylinder are centred on the origin,
// capsule and cylinder along y; plane and grid lie flat at y = 0 facing up;
// the wedge fills the box of `size` under a ramp rising from its bottom at
// -z to its top at +z (the +z face is vertical).

#include <string>
#include <vector>

#include "platform/core/engine_types.h"
#include "platform/core/math.h"

namespace pf::detail {

struct TriangleSoup {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
};

// Empty when the shape's dimensions are usable; otherwise what is wrong
// ("size.x must be > 0").
std::string ShapeProblem(const MeshShape& shape);

// Appends the shape's triangles (local units). Shapes with a problem append nothing.
void AppendPrimitive(const MeshShape& shape, TriangleSoup& out);

// True when `localPoint` lies strictly inside the solid (never for plane and grid).
bool InsidePrimitive(const MeshShape& shape, const Vector3& localPoint);

}  // namespace pf::detail
