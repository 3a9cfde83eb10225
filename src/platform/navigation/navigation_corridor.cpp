/*
 * Keeps an agent's route as a list of polygon refs together with its position and target. Reset
 * and SetPath fill the list, MovePosition slides the position along the mesh and mends the front
 * of the list to match, and FindCorners turns the list into points to steer for.
 * MoveOverOffMeshLink drops the part up to a link and puts the agent at its far end. They all lean
 * on one rule: the first polygon is the one under the position, so the two must change together.
 */
#include <algorithm>
#include <iterator>

#include "platform/navigation/internal/navigation_detour.h"

namespace pf::detail {

namespace {
constexpr int kMaxVisited = 16;          // polygons one step may cross
constexpr float kSameCornerSqr = 1e-6f;  // (1 mm)²: a corner the agent already stands on
}  // namespace

void PathCorridor::Reset(dtPolyRef ref, const Vector3& p) {
    path.assign(1, ref);
    position = p;
    target = p;
}

// Leaves the position alone, so the new list must begin with the polygon the agent stands on.
void PathCorridor::SetPath(const Vector3& t, const dtPolyRef* polys, int count) {
    target = t;
    path.assign(polys, polys + count);
}

bool PathCorridor::MovePosition(const Vector3& desired, const NavMeshData& nav) {
    if (path.empty()) {
        return false;
    }
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    Vector3 result;
    if (dtStatusFailed(nav.query->moveAlongSurface(path[0], Dt(position), Dt(desired), &nav.filter,
                                                   Dt(result), visited, &visitedCount, kMaxVisited)) ||
        visitedCount == 0) {
        return false;
    }
    // The furthest visited polygon that is also on the path joins the two:
    // new path = the visited polygons after it (walked back) + the path from it.
    int joinVisited = -1;
    size_t joinPath = 0;
    // Searching from the last visited polygon back keeps the mended path short. With path A B C D
    // and visited A B X, the join is B and the path becomes X B C D.
    for (int i = visitedCount - 1; i >= 0 && joinVisited < 0; --i) {
        const auto it = std::find(path.begin(), path.end(), visited[i]);
        if (it != path.end()) {
            joinVisited = i;
            joinPath = static_cast<size_t>(it - path.begin());
        }
    }
    // The move left the path entirely, so only the polygon reached is kept and the old target is
    // given up; a new SetPath is needed to go on to it.
    if (joinVisited < 0) {
        path.assign(1, visited[visitedCount - 1]);
        target = result;
    } else {
        // In place, without a new allocation: the prefix before the join goes,
        // the visited polygons beyond it come first, furthest first.
        const auto prefix = static_cast<std::ptrdiff_t>(visitedCount - 1 - joinVisited);
        path.erase(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(joinPath));
        path.insert(path.begin(), std::reverse_iterator(visited + visitedCount),
                    std::reverse_iterator(visited + visitedCount) + prefix);
    }
    // moveAlongSurface does not fit the height to the surface, so it is read from the polygon; if
    // that fails, the height it gave stays.
    float height = result.y;
    if (dtStatusSucceed(nav.query->getPolyHeight(path[0], Dt(result), &height))) {
        result.y = height;
    }
    position = result;
    return true;
}

int PathCorridor::FindCorners(const NavMeshData& nav, Corner* corners, int maxCorners) const {
    if (path.empty() || maxCorners <= 0) {
        return 0;
    }
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    nav.query->findStraightPath(Dt(position), Dt(target), path.data(), static_cast<int>(path.size()), verts,
                                flags, refs, &count, kMaxCorners);
    int out = 0;
    for (int i = 0; i < count && out < maxCorners; ++i) {
        const Vector3 p = FromDt(&verts[i * 3]);
        const bool link = flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION;
        // Skips the start and corners already reached, but keeps link entrances and the final
        // point even when the agent stands on them, so arrival can be noticed.
        if ((flags[i] & DT_STRAIGHTPATH_START) ||
            (!link && (p - position).SqrMagnitude() < kSameCornerSqr && !(flags[i] & DT_STRAIGHTPATH_END))) {
            continue;
        }
        corners[out++] = {p, flags[i], refs[i]};
    }
    return out;
}

bool PathCorridor::MoveOverOffMeshLink(dtPolyRef linkRef, const NavMeshData& nav, Vector3& start,
                                       Vector3& end) {
    const auto it = std::find(path.begin(), path.end(), linkRef);
    // A link at the very front is refused too: the polygon before it tells Detour which end is the
    // entrance.
    if (it == path.begin() || it == path.end()) {
        return false;
    }
    const dtPolyRef before = *(it - 1);
    if (dtStatusFailed(nav.mesh->getOffMeshConnectionPolyEndPoints(before, linkRef, Dt(start), Dt(end)))) {
        return false;
    }
    path.erase(path.begin(), it + 1);
    // The link was the last polygon, so the path restarts from the mesh polygon nearest to the
    // landing point.
    if (path.empty()) {
        const NavMeshData::Nearest landing = nav.FindNearest(end, {0.5f, 0.5f, 0.5f});
        if (!landing.ref) {
            return false;
        }
        path.assign(1, landing.ref);
        target = landing.point;
    }
    position = end;
    return true;
}

}  // namespace pf::detail
