// Navigation cost: baking a level of a few hundred primitives, and one frame
// of 10 to 300 agents walking across a level around an obstacle and around
// each other. Each is measured through the engine layer and as the same work
// in raw Recast/Detour calls (the same mesh, agents, targets, neighbours and
// velocity sampling); the ratio of the two is the layer's overhead. Agent
// frames report mean_us and p99_us per frame.

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "frame_times.h"
#include "platform/core/engine_types.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_world.h"

namespace {

// Simulated step handed to both variants, so agents cover the same ground per frame however long
// the frame really takes to compute.
constexpr float kDt = 1.f / 60.f;
constexpr float kRing = 20.f;  // agents walk across a ring of this radius
constexpr float kObstacleRadius = 2.f;

// `size` holds full edge lengths, not half extents; AppendBox halves them around `centre`.
struct Box {
    pf::Vector3 centre;
    pf::Vector3 size;
    bool walkable;
};

// A square floor `side` m wide and `count` crates (a third walkable, the rest
// blocking), kept off the centre so agents crossing it meet the obstacle there.
std::vector<Box> Level(int count, float side = 60.f) {
    // The floor is entry 0 and its top face lies at y = 0: centre -0.5 plus half of its 1 m
    // height.
    std::vector<Box> boxes{{{0.f, -0.5f, 0.f}, {side, 1.f, side}, true}};
    // The fixed seed gives the layer and raw benchmarks identical crates. Adding or reordering
    // draws below changes the level for both.
    pf::RandomGenerator rng(5);
    const float reach = side * 0.5f - 2.f;
    // `<=` because the floor is already in the list: a count of 20 ends with 21 boxes.
    while (static_cast<int>(boxes.size()) <= count) {
        const pf::Vector3 p{rng.Range(-reach, reach), 0.f, rng.Range(-reach, reach)};
        // A rejected position is drawn again and does not count. The floor must stay wider than
        // about 12.5 m, otherwise even its corners are within 6 m of the centre and the loop
        // cannot end.
        if (p.Magnitude() < 6.f) {
            continue;
        }
        const pf::Vector3 size{rng.Range(0.5f, 1.5f), rng.Range(0.3f, 2.5f), rng.Range(0.5f, 1.5f)};
        // The size is read before the push, so it equals the new crate's index: crates 3, 6, 9 and
        // so on are walkable. Lifting the centre by half the height stands the crate on the floor.
        boxes.push_back({p + pf::Vector3{0.f, size.y * 0.5f, 0.f}, size, boxes.size() % 3 == 0});
    }
    return boxes;
}

// ---- through the engine layer ----

struct LayerLevel {
    // Declared before `navigation` so that it is constructed first and destroyed last.
    pf::World world;
    pf::NavigationWorld navigation;
    pf::NavMeshSurface* surface = nullptr;

    explicit LayerLevel(const std::vector<Box>& boxes) {
        for (const Box& b : boxes) {
            pf::GameObject& o = pf::GameObject::Create("Box");
            o.SetNavigationRole(b.walkable ? "walkable" : "blocking");
            o.GetTransform().SetPosition(b.centre);
            auto& r = o.AddComponent<pf::MeshRenderer>();
            r.shape.primitive = pf::Primitive::Box;
            r.shape.size = b.size;
        }
        surface = &pf::GameObject::Create("Navigation").AddComponent<pf::NavMeshSurface>();
    }
};

// Point i of `count` evenly spaced ones. A `side` of -1 gives the point diametrically opposite, so
// a straight crossing passes through the origin. With count 4 and i 1 the angle is a quarter turn:
// side 1 gives z = 20, side -1 gives z = -20.
pf::Vector3 RingPoint(int i, int count, float side) {
    const float a = 2.f * pf::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
    return {side * kRing * std::cos(a), 0.f, side * kRing * std::sin(a)};
}

// Arguments: primitives, floor side (m), cell size (cm).
void BakeArguments(benchmark::internal::Benchmark* b) {
    // Benchmark arguments are integers, hence centimetres: 10 becomes 0.1 m. The second set
    // coarsens the cells, the third packs the same crates onto a quarter of the area.
    b->Args({300, 60, 10})->Args({300, 60, 20})->Args({300, 30, 10})->Unit(benchmark::kMillisecond);
}

void BM_NavigationBake_Layer(benchmark::State& state) {
    // Built outside the timed loop, so only the repeated Bake calls on one unchanged level are
    // measured.
    LayerLevel level(Level(static_cast<int>(state.range(0)), static_cast<float>(state.range(1))));
    level.surface->cellSize = static_cast<float>(state.range(2)) / 100.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.surface->Bake().polygons);
    }
}
BENCHMARK(BM_NavigationBake_Layer)->Apply(BakeArguments);

void BM_NavigationAgents_Layer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LayerLevel level(Level(20));
    // Left at its default position in the middle of the ring, where the raw variant tests its
    // circle around the origin.
    auto& obstacle = pf::GameObject::Create("Frog").AddComponent<pf::NavMeshObstacle>();
    obstacle.radius = kObstacleRadius;
    std::vector<pf::NavMeshAgent*> agents;
    std::vector<float> side(static_cast<size_t>(count), -1.f);
    for (int i = 0; i < count; ++i) {
        pf::GameObject& o = pf::GameObject::Create("Creature");
        o.GetTransform().SetPosition(RingPoint(i, count, 1.f));
        agents.push_back(&o.AddComponent<pf::NavMeshAgent>());
        agents.back()->SetDestination(RingPoint(i, count, -1.f));
    }
    bench::FrameTimes times;
    for (auto _ : state) {
        // The arrival checks and new destinations are timed together with the update, because
        // RawStep also does its arrival check and replanning inside the timed part.
        times.Time([&] {
            level.navigation.Update(kDt);
            for (size_t i = 0; i < agents.size(); ++i) {
                // An agent whose path is still pending is passed over, so it is not taken for
                // arrived before it has a path to measure.
                if (!agents[i]->PathPending() && agents[i]->RemainingDistance() < 0.1f) {
                    side[i] = -side[i];
                    agents[i]->SetDestination(RingPoint(static_cast<int>(i), count, -side[i]));
                }
            }
        });
    }
    times.Report(state, count);
}
BENCHMARK(BM_NavigationAgents_Layer)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// ---- the same work in raw Recast/Detour calls ----

void AppendBox(const Box& b, std::vector<float>& verts, std::vector<int>& tris,
               std::vector<unsigned char>& walk) {
    // Index of this box's first corner, taken before the corners are appended, since the triangles
    // index into the shared vertex list.
    const int base = static_cast<int>(verts.size() / 3);
    // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary 101) is
    // therefore +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        verts.push_back(b.centre.x + ((i & 1) ? 0.5f : -0.5f) * b.size.x);
        verts.push_back(b.centre.y + ((i & 2) ? 0.5f : -0.5f) * b.size.y);
        verts.push_back(b.centre.z + ((i & 4) ? 0.5f : -0.5f) * b.size.z);
    }
    // Wound so that cross(b - a, c - a) points outward.
    const int faces[12][3] = {{0, 3, 1}, {0, 2, 3}, {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2},
                              {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}};
    // `walk` runs parallel to the triangles, one flag each, so every box adds 12 entries to it.
    for (const auto& f : faces) {
        tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
        walk.push_back(b.walkable ? 1 : 0);
    }
}

// Owns the mesh and the query on it, and frees the query first because it refers to the mesh.
// Handled through unique_ptr, as a plain copy would free both twice.
struct RawMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~RawMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Turns the boxes into a one-tile Detour mesh: triangles are voxelised, filtered, eroded, split
// into regions, traced as contours and rebuilt as polygons. Each stage reads the result of the one
// before, so the order is fixed.
std::unique_ptr<RawMesh> RawBake(const std::vector<Box>& boxes, float cellSize = 0.1f) {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> walk;
    for (const Box& b : boxes) {
        AppendBox(b, verts, tris, walk);
    }
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = cellSize;
    cfg.ch = 0.05f;
    cfg.walkableSlopeAngle = 45.f;
    // Height and climb count vertical cells of 0.05 m: 40 cells are 2 m and 8 are 0.4 m. They must
    // agree with the metre values given to Detour further down.
    cfg.walkableHeight = 40;
    cfg.walkableClimb = 8;
    // Rounded up so the margin is never below the 0.5 m agent radius: 5 cells at 0.1 m, but 3
    // cells (0.6 m) at 0.2 m.
    cfg.walkableRadius = static_cast<int>(std::ceil(0.5f / cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.f / cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size grows with the cell: 64 cells are 0.64
    // m² at 0.1 m and 2.56 m² at 0.2 m.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cellSize * 6.f;
    cfg.detailSampleMaxError = 0.05f;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    for (int i = 0; i < nt; ++i) {
        // Triangles of blocking boxes lose their walkable mark but are still rasterised, so they
        // take up space in the heightfield instead of vanishing from it.
        areas[static_cast<size_t>(i)] = walk[static_cast<size_t>(i)] ? areas[static_cast<size_t>(i)] : 0;
    }
    rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    // This pass can make spans walkable again, while the next two only take the mark away, so it
    // has to run first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Pulls the walkable area back from walls and edges by the agent radius, so path queries can
    // treat an agent as a point. It must precede the distance field and regions, which are built
    // from what remains.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Kept until here because the detail mesh samples its heights from the compact field.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // The default query filter rejects polygons without any flag set, so each one gets a nonzero
    // value.
    std::vector<unsigned short> flags(static_cast<size_t>(pmesh->npolys), 1);
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyFlags = flags.data();
    p.polyAreas = pmesh->areas;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.walkableHeight = 2.f;
    p.walkableRadius = 0.5f;
    p.walkableClimb = 0.4f;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Packs everything into one new buffer, which is why both Recast meshes can be freed right
    // after.
    dtCreateNavMeshData(&p, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    auto out = std::make_unique<RawMesh>();
    out->mesh = dtAllocNavMesh();
    // The flag hands the buffer to the mesh, which releases it when freed; it must not be freed
    // here as well.
    out->mesh->init(data, size, DT_TILE_FREE_DATA);
    out->query = dtAllocNavMeshQuery();
    out->query->init(out->mesh, 2048);
    return out;
}

void BM_NavigationBake_Raw(benchmark::State& state) {
    const std::vector<Box> boxes =
        Level(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    for (auto _ : state) {
        // The temporary result is destroyed within the iteration, so freeing the mesh counts
        // towards the time, as does building the triangle list.
        benchmark::DoNotOptimize(RawBake(boxes, static_cast<float>(state.range(2)) / 100.f)->mesh);
    }
}
BENCHMARK(BM_NavigationBake_Raw)->Apply(BakeArguments);

// A bare agent: the polygon corridor, corner following, a speed ramp, the
// six nearest agents avoided with Detour's velocity sampling and the obstacle
// circle, with no components, transforms or checks around it.
struct RawAgent {
    // The corridor of polygons to the target. Entry 0 is the polygon the agent stands on, which
    // RawStep keeps true after each move.
    dtPolyRef path[256];
    int count = 0;
    float pos[3];
    float target[3];
    float vel[3] = {0, 0, 0};
    float speed = 0.f;
    int index = 0;
    // RawPlan aims at the opposite sign, so flipping this and planning again sends the agent back
    // across the ring.
    float side = -1.f;
};

struct RawCrowd {
    std::unique_ptr<RawMesh> mesh;
    std::vector<RawAgent> agents;
    dtObstacleAvoidanceQuery* avoidance = dtAllocObstacleAvoidanceQuery();
    dtObstacleAvoidanceParams params{};
    ~RawCrowd() { dtFreeObstacleAvoidanceQuery(avoidance); }
};

void RawPlan(RawMesh& m, RawAgent& a, int count) {
    const pf::Vector3 goal = RingPoint(a.index, count, -a.side);
    const float ext[3] = {2.f, 2.f, 2.f};
    dtPolyRef start = 0;
    dtPolyRef end = 0;
    float startPos[3];
    m.query->findNearestPoly(a.pos, ext, &m.filter, &start, startPos);
    // Passes the vector as three consecutive floats. The goal is snapped to the mesh and stored in
    // `target`, so remaining distances are measured to a point on the mesh.
    m.query->findNearestPoly(&goal.x, ext, &m.filter, &end, a.target);
    m.query->findPath(start, end, startPos, a.target, &m.filter, a.path, &a.count, 256);
}

// The layer's neighbours: the six nearest within twelve radii.
void RawAvoid(RawCrowd& crowd, const RawAgent& a, const float* desired, float* out) {
    constexpr float kRadius = 0.5f;
    constexpr float kRange = kRadius * 12.f + kRadius;
    std::pair<float, const RawAgent*> near[6];
    int n = 0;
    for (const RawAgent& o : crowd.agents) {
        const float dx = o.pos[0] - a.pos[0];
        const float dz = o.pos[2] - a.pos[2];
        const float d2 = dx * dx + dz * dz;
        // The agent recognises itself by address, so callers must pass a reference into
        // crowd.agents, not a copy.
        if (&o == &a || d2 >= kRange * kRange) {
            continue;
        }
        if (n < 6) {
            near[n++] = {d2, &o};
        } else if (d2 < near[5].first) {
            // The list is sorted nearest first, so the last slot holds the farthest neighbour and
            // is the one to give up.
            near[5] = {d2, &o};
        } else {
            continue;
        }
        // In both cases the new entry sits at n - 1 and moves forward until the order holds again.
        for (int i = n - 1; i > 0 && near[i].first < near[i - 1].first; --i) {
            std::swap(near[i], near[i - 1]);
        }
    }
    if (n == 0) {
        dtVcopy(out, desired);
        return;
    }
    crowd.avoidance->reset();
    for (int i = 0; i < n; ++i) {
        const RawAgent& o = *near[i].second;
        crowd.avoidance->addCircle(o.pos, kRadius, o.vel, o.vel);
    }
    crowd.avoidance->sampleVelocityAdaptive(a.pos, kRadius, 3.5f, a.vel, desired, out, &crowd.params);
}

void RawStep(RawCrowd& crowd, RawAgent& a) {
    RawMesh& m = *crowd.mesh;
    float corners[64 * 3];
    int n = 0;
    // Recomputed every step from the current position. The first corner returned is the start
    // itself, so the one to steer for is the second.
    m.query->findStraightPath(a.pos, a.target, a.path, a.count, corners, nullptr, nullptr, &n, 64);
    float remaining = 0.f;
    const float* prev = a.pos;
    for (int i = 0; i < n; ++i) {
        remaining += dtVdist(prev, &corners[i * 3]);
        prev = &corners[i * 3];
    }
    // On arrival the step only plans the way back; position and velocity stay as they were until
    // the next step.
    if (remaining < 0.1f) {
        a.side = -a.side;
        RawPlan(m, a, static_cast<int>(crowd.agents.size()));
        return;
    }
    // Speed grows by 8 m/s² up to 3.5 m/s, and the root is the highest speed that the same rate
    // can still brake to zero. Braking therefore begins about 0.77 m before the target (3.5² /
    // 16).
    a.speed = std::min(3.5f, std::min(a.speed + 8.f * kDt, std::sqrt(16.f * remaining)));
    const float* next = n > 1 ? &corners[3] : &corners[0];
    float dir[3];
    dtVsub(dir, next, a.pos);
    const float len = std::max(dtVlen(dir), 1e-6f);
    float desired[3];
    // Capped so that one step cannot overshoot the corner: at 0.03 m away the limit is 1.8 m/s.
    dtVscale(desired, dir, std::min(a.speed, len / kDt) / len);
    float velocity[3];
    RawAvoid(crowd, a, desired, velocity);
    float step[3];
    dtVscale(step, velocity, kDt);
    // The obstacle circle at the origin, grown by the agent radius.
    const float reach = kObstacleRadius + 0.5f;
    const float px = a.pos[0] + step[0];
    const float pz = a.pos[2] + step[2];
    const float d = std::sqrt(px * px + pz * pz);
    // A point inside the circle is moved out along its radius: (1.2, 1.6) lies 2 m from the centre
    // and becomes (1.5, 2), on the 2.5 m rim. The lower bound avoids dividing by zero at the
    // centre.
    if (d < reach && d > 1e-5f) {
        step[0] = px / d * reach - a.pos[0];
        step[2] = pz / d * reach - a.pos[2];
    }
    float wanted[3];
    dtVadd(wanted, a.pos, step);
    dtPolyRef visited[16];
    int nvisited = 0;
    float result[3];
    m.query->moveAlongSurface(a.path[0], a.pos, wanted, &m.filter, result, visited, &nvisited, 16);
    // Finds the latest visited polygon still in the corridor, drops what lies before it and puts
    // the polygons visited after it in front, newest first. Corridor A B C with visits A B becomes
    // B C; with visits A X it becomes X A B C.
    for (int i = nvisited - 1; i >= 0; --i) {
        int j = 0;
        while (j < a.count && a.path[j] != visited[i]) {
            ++j;
        }
        if (j < a.count) {
            const int prefix = nvisited - 1 - i;
            // A full corridor loses its far end, never the part next to the agent.
            const int keep = std::min(a.count - j, 256 - prefix);
            std::memmove(a.path + prefix, a.path + j, sizeof(dtPolyRef) * static_cast<size_t>(keep));
            for (int k = 0; k < prefix; ++k) {
                a.path[k] = visited[nvisited - 1 - k];
            }
            a.count = prefix + keep;
            break;
        }
    }
    // Sliding along the surface does not follow the height, so it is read from the detail mesh.
    // This needs entry 0 to be the current polygon, hence after the corridor update.
    m.query->getPolyHeight(a.path[0], result, &result[1]);
    // Taken from the distance really moved, so neighbours avoiding this agent see the effect of
    // walls and the obstacle.
    dtVsub(a.vel, result, a.pos);
    dtVscale(a.vel, a.vel, 1.f / kDt);
    dtVcopy(a.pos, result);
}

void BM_NavigationAgents_Raw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RawCrowd crowd;
    crowd.mesh = RawBake(Level(20));
    // Room for six circles, matching the neighbour list in RawAvoid, and for no wall segments.
    crowd.avoidance->init(6, 0);
    // The layer's sampling: three rings of eight directions over a 2.5 s horizon.
    crowd.params.velBias = 0.f;
    crowd.params.weightDesVel = 2.f;
    crowd.params.weightCurVel = 0.75f;
    crowd.params.weightSide = 0.f;
    crowd.params.weightToi = 2.5f;
    crowd.params.horizTime = 2.5f;
    crowd.params.gridSize = 33;
    crowd.params.adaptiveDivs = 8;
    crowd.params.adaptiveRings = 3;
    crowd.params.adaptiveDepth = 1;
    crowd.agents.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RawAgent& a = crowd.agents[static_cast<size_t>(i)];
        const pf::Vector3 p = RingPoint(i, count, 1.f);
        a.index = i;
        dtVcopy(a.pos, &p.x);
        RawPlan(*crowd.mesh, a, count);
    }
    bench::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] {
            // Agents move one after another in place, so later ones already see the new positions
            // and velocities of earlier ones.
            for (RawAgent& a : crowd.agents) {
                RawStep(crowd, a);
            }
        });
    }
    times.Report(state, count);
}
BENCHMARK(BM_NavigationAgents_Raw)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
