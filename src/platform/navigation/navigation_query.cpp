// NavMesh: queries on the current mesh for game code.

#include <cfloat>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/navigation/internal/navigation_detour.h"
#include "platform/navigation/navigation_world.h"

namespace pf {

namespace {

// Looked up anew by each query, because a bake replaces the mesh and the end of a world brings the
// previous one back.
const detail::NavMeshData* CurrentMesh() {
    const NavigationWorld* world = NavigationWorld::Current();
    return world ? world->Mesh() : nullptr;
}

// Callers chain this with ||, so a call logs the first bad point at most, and nothing when there
// is no mesh.
bool Usable(const char* query, const Vector3& p, const char* what) {
    if (detail::Finite(p)) {
        return true;
    }
    Log(std::string("NavMesh.") + query + ": " + what + " " + detail::Text(p) + " is not finite");
    return false;
}

}  // namespace

float NavPath::Length() const {
    float length = 0.f;
    // Starting at 1 gives 0 for an empty or single-corner path, with no size() - 1 that would wrap
    // on an empty one.
    for (size_t i = 1; i < corners.size(); ++i) {
        length += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return length;
}

bool NavMesh::IsBaked() {
    return CurrentMesh() != nullptr;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const Vector3& point, float maxDistance) {
    const detail::NavMeshData* nav = CurrentMesh();
    if (!nav || !Usable("SamplePosition", point, "point")) {
        return std::nullopt;
    }
    if (!std::isfinite(maxDistance) || maxDistance <= 0.f) {
        Log("NavMesh.SamplePosition: maxDistance " + FloatToText(maxDistance) + " must be > 0");
        return std::nullopt;
    }
    const detail::NavMeshData::Nearest n = nav->FindNearest(point, {maxDistance, maxDistance, maxDistance});
    const float distance = Vector3::Distance(point, n.point);
    // The search volume is a box, whose corners lie farther away than maxDistance. With
    // maxDistance 2, an offset of (1.5, 0, 1.5) is inside the box but about 2.12 away, so it is
    // rejected here.
    if (!n.ref || distance > maxDistance) {
        return std::nullopt;
    }
    return NavMeshHit{n.point, distance};
}

NavPath NavMesh::CalculatePath(const Vector3& from, const Vector3& to) {
    NavPath out;
    const detail::NavMeshData* nav = CurrentMesh();
    if (!nav || !Usable("CalculatePath", from, "start") || !Usable("CalculatePath", to, "end")) {
        return out;
    }
    // Both ends are snapped to the mesh first, so the corners run between the snapped points and
    // not between `from` and `to` themselves.
    const detail::NavMeshData::Nearest a = nav->Project(from);
    const detail::NavMeshData::Nearest b = nav->Project(to);
    if (!a.ref || !b.ref) {
        return out;
    }
    dtPolyRef polys[detail::kMaxPathPolys];
    int count = 0;
    const dtStatus status = nav->query->findPath(a.ref, b.ref, detail::Dt(a.point), detail::Dt(b.point),
                                                 &nav->filter, polys, &count, detail::kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        return out;
    }
    float verts[detail::kMaxCorners * 3];
    int corners = 0;
    nav->query->findStraightPath(detail::Dt(a.point), detail::Dt(b.point), polys, count, verts, nullptr,
                                 nullptr, &corners, detail::kMaxCorners);
    for (int i = 0; i < corners; ++i) {
        out.corners.push_back(detail::FromDt(&verts[i * 3]));
    }
    // Detour succeeds even when the end cannot be reached: it sets the partial flag and leads to
    // the closest polygon it found. Comparing the last polygon with the goal also catches a path
    // cut off at kMaxPathPolys.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != b.ref;
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out;
}

std::optional<NavMeshHit> NavMesh::Raycast(const Vector3& from, const Vector3& to) {
    const detail::NavMeshData* nav = CurrentMesh();
    if (!nav || !Usable("Raycast", from, "start") || !Usable("Raycast", to, "end")) {
        return std::nullopt;
    }
    // A single narrow box, unlike the widening search of CalculatePath: a start far from the mesh
    // gives no result instead of a ray from somewhere else.
    const detail::NavMeshData::Nearest start = nav->FindNearest(from, {1.f, 2.f, 1.f});
    if (!start.ref) {
        return std::nullopt;
    }
    float t = 0.f;
    Vector3 normal;
    dtPolyRef visited[detail::kMaxPathPolys];
    int count = 0;
    // Detour reports FLT_MAX when the ray reaches the end without meeting a wall. An empty result
    // therefore stands for a clear line as well as for a failed query.
    if (dtStatusFailed(nav->query->raycast(start.ref, detail::Dt(start.point), detail::Dt(to), &nav->filter,
                                           &t, detail::Dt(normal), visited, &count, detail::kMaxPathPolys)) ||
        t == FLT_MAX) {
        return std::nullopt;
    }
    // t is a fraction of the way from the snapped start, so that point has to be the base here: t
    // 0.25 between x 0 and x 8 gives x 2. Detour casts in the ground plane, so the interpolated y
    // need not lie on the mesh; the last visited polygon supplies the height, and the interpolated
    // one stays if that lookup fails.
    Vector3 hit = Vector3::LerpUnclamped(start.point, to, t);
    float height = hit.y;
    if (count > 0 &&
        dtStatusSucceed(nav->query->getPolyHeight(visited[count - 1], detail::Dt(hit), &height))) {
        hit.y = height;
    }
    return NavMeshHit{hit, Vector3::Distance(from, hit)};
}

std::optional<Vector3> NavMesh::RandomPoint(const Vector3& center, float radius, int attempts,
                                            float sampleDistance) {
    if (!CurrentMesh() || !Usable("RandomPoint", center, "center")) {
        return std::nullopt;
    }
    if (!std::isfinite(radius) || radius < 0.f) {
        Log("NavMesh.RandomPoint: radius " + FloatToText(radius) + " must be >= 0");
        return std::nullopt;
    }
    // With attempts at 0 or below the loop is skipped and the result is empty. The point returned
    // is the snapped one, up to sampleDistance from its probe, so it can lie outside `radius`.
    for (int i = 0; i < attempts; ++i) {
        const Vector3 probe = center + Random::InsideUnitSphere() * radius;
        if (const auto hit = SamplePosition(probe, sampleDistance)) {
            return hit->position;
        }
    }
    return std::nullopt;
}

}  // namespace pf
