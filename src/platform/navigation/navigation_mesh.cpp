/*
 * Finite and Text screen and print vectors, while NavMeshData owns a Detour mesh and query and
 * answers nearest-polygon lookups in which a zero ref means nothing was found. Project repeats
 * FindNearest with growing boxes.
 */
#include <cmath>

#include "platform/core/format.h"
#include "platform/navigation/internal/navigation_detour.h"

namespace pf::detail {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Text(const Vector3& v) {
    return "(" + FloatToText(v.x) + ", " + FloatToText(v.y) + ", " + FloatToText(v.z) + ")";
}

NavMeshData::NavMeshData() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
}

NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

NavMeshData::Nearest NavMeshData::FindNearest(const Vector3& p, const Vector3& extents) const {
    Nearest out;
    if (!query || !Finite(p) || !Finite(extents)) {
        return out;
    }
    if (dtStatusFailed(query->findNearestPoly(Dt(p), Dt(extents), &filter, &out.ref, Dt(out.point)))) {
        out.ref = 0;
    }
    return out;
}

NavMeshData::Nearest NavMeshData::Project(const Vector3& p) const {
    // Stops at the first box that hits, so near polygons win: a flat floor 5 below p is missed
    // with 2 and found with 8.
    for (const float reach : {2.f, 8.f, 32.f}) {
        const Nearest n = FindNearest(p, {reach, reach, reach});
        if (n.ref) {
            return n;
        }
    }
    return {};
}

}  // namespace pf::detail
