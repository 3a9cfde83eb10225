#pragma once
// Triangle meshes of the drawable primitives, in the renderer's local units (m).

#include "platform/core/engine_types.h"
#include "platform/render/render.h"

namespace pf {

// Box: size; sphere: radius; capsule: radius and end-to-end height along y;
// cylinder: radius and height along y; wedge: a ramp over size, floor at
// -size.y/2, rising from the -z edge to full height at the +z edge; plane and
// grid: as BuildFlatMesh. Normals point outward. None gives an empty mesh.
MeshData BuildPrimitiveMesh(const MeshShape& shape);

}  // namespace pf
