#pragma once
// Line renderers (the controller's pointer beam) as flat ribbons of their
// width turned toward the eye, in world units, for the UI pipeline.

#include "platform/core/math.h"
#include "render/ui_mesh.h"

namespace pf {

// Appends every active, enabled LineRenderer with two or more points.
void AppendLines(Vector3 eye, UiMesh& out);

}  // namespace pf
