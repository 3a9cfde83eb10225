// The Recast chain from world triangles to a single-tile Detour mesh.

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/navigation/internal/navigation_detour.h"
#include "platform/navigation/internal/navigation_geometry.h"

namespace pf::detail {

namespace {

// Six is Detour's own limit for vertices per polygon; dtCreateNavMeshData refuses a larger nvp.
constexpr int kMaxVertsPerPoly = 6;
constexpr long long kMaxGridCells = 4096LL * 4096LL;  // memory guard (~64 MB of compact cells)
// 13 bits hold values up to 8191, so this limit stays just below what a span can store.
constexpr int kMaxHeightCells = 8000;                 // spans store heights in 13 bits
// Size of the query's pool of search nodes; a search that uses them all up ends with a partial
// result.
constexpr int kMaxQueryNodes = 2048;

// Keeps Recast's error messages for the bake status.
class BakeContext : public rcContext {
public:
    // True switches logging on; with it off, rcContext drops messages before they reach doLog.
    BakeContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) {
            // Each error replaces the one before, so a failed bake reports the last; warnings and
            // progress messages are ignored.
            lastError.assign(msg, static_cast<size_t>(len));
        }
    }
};

// One deleter type with an overload per Recast structure, so RecastPtr frees each through its
// matching function on every early return.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Gives back false so that a failing step can fill the status and leave in one statement. The
// brackets with Recast's message are left out when it logged no error, as for the size checks made
// before the first allocation.
bool Fail(BakeStatus& status, const std::string& reason, const BakeContext& ctx) {
    status.ok = false;
    status.reason = reason + (ctx.lastError.empty() ? "" : " (" + ctx.lastError + ")");
    return false;
}

struct PolyMeshes {
    RecastPtr<rcPolyMesh> poly;
    RecastPtr<rcPolyMeshDetail> detail;
};

// Runs the Recast stages in their fixed order, each one reading the result of the one before. The
// input needs at least one vertex, since the bounds start from the first, and one `walkable` entry
// per triangle. On false, `out` may be partly filled and must not be used.
bool BuildPolyMeshes(const BakeInput& in, PolyMeshes& out, BakeStatus& status) {
    BakeContext ctx;
    rcConfig cfg{};
    cfg.cs = in.cellSize;
    cfg.ch = in.cellHeight;
    cfg.walkableSlopeAngle = in.maxSlope;
    // Height and radius round up and the climb rounds down, so the grid never grants the agent
    // more than its real size allows. With cells 0.15 high, a height of 2 gives 13.3 and becomes
    // 14, while a step of 0.4 gives 2.7 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(in.agentHeight / in.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(in.stepHeight / in.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / in.cellSize));
    // Recast wants this in cells: 12 units at a cellSize of 0.25 are 48 cells.
    cfg.maxEdgeLen = static_cast<int>(12.f / in.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Both areas count cells, so their real size follows cellSize: at 0.25, isolated regions under
    // 4 square units are dropped and those under 25 are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // Heights are sampled every six cells and may stray from the surface by about one cellHeight.
    cfg.detailSampleDist = in.cellSize * 6.f;
    cfg.detailSampleMaxError = in.cellHeight;

    const int vertexCount = static_cast<int>(in.vertices.size() / 3);
    const int triangleCount = static_cast<int>(in.triangles.size() / 3);
    rcCalcBounds(in.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    const double heightCells = (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch;
    // The product is taken in 64 bits because two valid int sides can overflow: 60000 x 60000 is
    // 3.6 billion. The check comes before the height field is allocated, so an oversized world
    // costs no memory.
    if (cfg.width < 1 || cfg.height < 1 || static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        return Fail(status,
                    "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                        " cells of cellSize; at most " + std::to_string(kMaxGridCells) + " are allowed",
                    ctx);
    }
    if (heightCells > kMaxHeightCells) {
        return Fail(status,
                    "the geometry is " + std::to_string(static_cast<long long>(heightCells)) +
                        " cells of cellHeight tall; at most " + std::to_string(kMaxHeightCells) +
                        " are allowed",
                    ctx);
    }
    // Erosion compares distances in half cells held in one byte: 127 cells make 254, which fits,
    // while 128 would make 256 and wrap to 0.
    if (cfg.walkableRadius > 127) {
        return Fail(status, "agentRadius is more than 127 cells of cellSize", ctx);
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Fail(status, "out of memory for the height field", ctx);
    }
    // All triangles start as not walkable, because the marking call only sets those within the
    // slope limit and leaves the rest untouched.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), vertexCount,
                            in.triangles.data(), triangleCount, areas.data());
    // This has to follow the slope marking, which would otherwise set the area again. Triangles
    // cleared here are still rasterized, so they block the agent without carrying it.
    for (size_t i = 0; i < areas.size(); ++i) {
        if (!in.walkable[i]) {
            areas[i] = RC_NULL_AREA;
        }
    }
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), vertexCount, in.triangles.data(), areas.data(),
                              triangleCount, *solid, cfg.walkableClimb)) {
        return Fail(status, "rasterizing the triangles failed", ctx);
    }
    // The low obstacle filter goes first: it makes steppable spans such as kerbs walkable again,
    // and would undo the ledge filter's work if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return Fail(status, "building the compact height field failed", ctx);
    }
    // The later stages read only the compact field, so the solid one is released early to lower
    // the peak memory.
    solid.reset();
    // Eroding by the agent's radius first lets the agent be treated as a point on the finished
    // mesh. The regions are grown from the distance field, so that must exist before them; the 0
    // is the border size, as a single tile has no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail(status, "building the walkable regions failed", ctx);
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return Fail(status, "tracing the region contours failed", ctx);
    }
    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.poly)) {
        return Fail(status, "building the polygons failed", ctx);
    }
    // The detail mesh takes its outlines from the polygons and its heights from the compact field,
    // so both must still be alive here.
    out.detail.reset(rcAllocPolyMeshDetail());
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, *compact, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        return Fail(status, "building the polygon heights failed", ctx);
    }
    return true;
}

// A polygon whose centre, raised by half the agent height, lies inside a
// solid primitive is enclosed (the floor under a tall box): never walked.
bool Enclosed(const rcPolyMesh& pm, int poly, const BakeInput& in) {
    // Each polygon takes 2 * nvp entries, first its vertex indices and then its neighbours. With
    // nvp at 6, polygon 3 starts at entry 36.
    const unsigned short* p = &pm.polys[poly * 2 * pm.nvp];
    Vector3 centre;
    int count = 0;
    // Polygons with fewer than nvp corners are padded with RC_MESH_NULL_IDX, which ends the loop.
    for (int j = 0; j < pm.nvp && p[j] != RC_MESH_NULL_IDX; ++j) {
        const unsigned short* v = &pm.verts[p[j] * 3];
        // Vertices are stored in cells from the mesh's lower corner: with bmin.x at -10 and cells
        // of 0.25, a stored 5 means x = -8.75.
        centre += Vector3{pm.bmin[0] + v[0] * pm.cs, pm.bmin[1] + v[1] * pm.ch, pm.bmin[2] + v[2] * pm.cs};
        ++count;
    }
    // A polygon without corners counts as enclosed, which also keeps the division below from
    // meeting zero.
    if (count == 0) {
        return true;
    }
    centre = centre / static_cast<float>(count) + Vector3{0.f, in.agentHeight * 0.5f, 0.f};
    for (const SolidShape& s : in.solids) {
        // The cheap test against the world bounds spares most shapes the inverse transform. The
        // comparisons are strict, so a point exactly on a face is outside.
        const bool inBounds = centre.x > s.boundsMin.x && centre.x < s.boundsMax.x &&
                              centre.y > s.boundsMin.y && centre.y < s.boundsMax.y &&
                              centre.z > s.boundsMin.z && centre.z < s.boundsMax.z;
        if (inBounds &&
            InsidePrimitive(s.shape, InverseTransformPoint(s.position, s.rotation, s.scale, centre))) {
            return true;
        }
    }
    return false;
}

// Parallel arrays in the layout Detour reads: six floats per link in `verts` (start, then end) and
// one entry per link in each of the others. They must grow together.
struct Links {
    std::vector<float> verts;
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> dirs;
    std::vector<unsigned int> ids;
};

// Packs the polygons and links into one Detour tile and sets up a mesh and a query over it. The
// inputs are only read, so BuildNavMesh can call this twice with the same polygons. On failure it
// returns null and fills `reason`.
std::unique_ptr<NavMeshData> CreateDetour(const BakeInput& in, const PolyMeshes& pm,
                                          const std::vector<unsigned short>& polyFlags, const Links& links,
                                          std::string& reason) {
    dtNavMeshCreateParams params{};
    params.verts = pm.poly->verts;
    params.vertCount = pm.poly->nverts;
    params.polys = pm.poly->polys;
    params.polyFlags = polyFlags.data();
    params.polyAreas = pm.poly->areas;
    params.polyCount = pm.poly->npolys;
    params.nvp = pm.poly->nvp;
    params.detailMeshes = pm.detail->meshes;
    params.detailVerts = pm.detail->verts;
    params.detailVertsCount = pm.detail->nverts;
    params.detailTris = pm.detail->tris;
    params.detailTriCount = pm.detail->ntris;
    params.offMeshConCount = static_cast<int>(links.ids.size());
    if (params.offMeshConCount > 0) {
        params.offMeshConVerts = links.verts.data();
        params.offMeshConRad = links.radii.data();
        params.offMeshConFlags = links.flags.data();
        params.offMeshConAreas = links.areas.data();
        params.offMeshConDir = links.dirs.data();
        params.offMeshConUserID = links.ids.data();
    }
    rcVcopy(params.bmin, pm.poly->bmin);
    rcVcopy(params.bmax, pm.poly->bmax);
    // Detour takes the agent's sizes in world units here, unlike the cell counts of rcConfig.
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.stepHeight;
    params.cs = in.cellSize;
    params.ch = in.cellHeight;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        reason = "Detour refused the polygon data (too many vertices?)";
        return nullptr;
    }
    auto out = std::make_unique<NavMeshData>();
    out->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init makes the mesh the owner of `data`. Only when it
    // fails is the block freed here; the later error path must leave it alone.
    if (!out->mesh || dtStatusFailed(out->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        reason = "Detour could not set up the mesh";
        return nullptr;
    }
    out->query = dtAllocNavMeshQuery();
    if (!out->query || dtStatusFailed(out->query->init(out->mesh, kMaxQueryNodes))) {
        reason = "Detour could not set up the mesh query";
        return nullptr;
    }
    return out;
}

// Checks each link's ends against the mesh without links and snaps them onto it.
Links PlaceLinks(const BakeInput& in, const NavMeshData& plain) {
    Links links;
    for (const LinkInput& link : in.links) {
        // The search reaches at least one step up and down even for a narrow link: a radius of 0.3
        // with a stepHeight of 0.4 looks 0.3 sideways and 0.4 vertically.
        const Vector3 reach{link.radius, std::max(link.radius, in.stepHeight), link.radius};
        const NavMeshData::Nearest a = plain.FindNearest(link.start, reach);
        const NavMeshData::Nearest b = plain.FindNearest(link.end, reach);
        // A link that misses is logged and skipped without failing the bake. When both ends miss,
        // the message names the start.
        if (!a.ref || !b.ref) {
            Log("OffMeshLink \"" + link.name + "\": its " +
                (a.ref ? "end " + Text(link.end) : "start " + Text(link.start)) + " is not within radius " +
                FormatFixed(link.radius, 2) + " of the navigation mesh; link left out");
            continue;
        }
        links.verts.insert(links.verts.end(),
                           {a.point.x, a.point.y, a.point.z, b.point.x, b.point.y, b.point.z});
        links.radii.push_back(link.radius);
        links.flags.push_back(kWalkFlag);
        links.areas.push_back(RC_WALKABLE_AREA);
        // Zero means the link can be taken from start to end only.
        links.dirs.push_back(link.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
        links.ids.push_back(link.userId);
    }
    return links;
}

}  // namespace

// Builds the mesh in up to two passes, because link ends can only be snapped onto a mesh that can
// already be queried. The first pass has no links; if any link finds its place, the mesh is built
// again with them.
std::unique_ptr<NavMeshData> BuildNavMesh(const BakeInput& in, BakeStatus& status) {
    status = BakeStatus{};
    PolyMeshes pm;
    if (!BuildPolyMeshes(in, pm, status)) {
        return nullptr;
    }
    // One entry per polygon, in polygon order. Those left at 0 stay in the mesh data but lack
    // kWalkFlag and are not counted.
    std::vector<unsigned short> polyFlags(static_cast<size_t>(pm.poly->npolys), 0);
    for (int i = 0; i < pm.poly->npolys; ++i) {
        if (pm.poly->areas[i] == RC_WALKABLE_AREA && !Enclosed(*pm.poly, i, in)) {
            polyFlags[static_cast<size_t>(i)] = kWalkFlag;
            ++status.polygons;
        }
    }
    if (status.polygons == 0) {
        status.ok = false;
        status.reason = "the walkable geometry gave no walkable polygons (too small, too steep or covered?)";
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<NavMeshData> mesh = CreateDetour(in, pm, polyFlags, Links{}, reason);
    if (mesh && !in.links.empty()) {
        const Links links = PlaceLinks(in, *mesh);
        // Counts the links placed, not those asked for: three links with one off the mesh give 2.
        // With none placed, the first mesh is kept.
        status.links = static_cast<int>(links.ids.size());
        if (status.links > 0) {
            mesh = CreateDetour(in, pm, polyFlags, links, reason);
        }
    }
    // Catches a failure of either pass; if the rebuild with links fails, the whole bake fails and
    // the plain mesh is not handed out instead.
    if (!mesh) {
        status.ok = false;
        status.reason = reason;
        return nullptr;
    }
    return mesh;
}

}  // namespace pf::detail
