#pragma once
// Inside the navigation files only (includes Detour): the baked mesh with its
// query, the bake input, the path corridor agents walk and each agent's
// run-time state.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/engine_types.h"
#include "platform/navigation/navigation.h"

namespace pf::detail {

inline constexpr unsigned short kWalkFlag = 1;  // every usable polygon and link; 0 = left out
inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxCorners = 64;

inline const float* Dt(const Vector3& v) {
    return &v.x;
}
inline float* Dt(Vector3& v) {
    return &v.x;
}
inline Vector3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}
bool Finite(const Vector3& v);
std::string Text(const Vector3& v);  // "(1, 2.5, 0)" for log lines

// One baked mesh. Poly refs are only meaningful with the generation they came from.
struct NavMeshData {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<Ref<OffMeshLink>> links;  // a link's Detour userId is its index here
    Ref<NavMeshSurface> owner;
    uint32_t generation = 0;

    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    struct Nearest {
        dtPolyRef ref = 0;  // 0 = nothing found
        Vector3 point;
    };
    // The nearest usable polygon overlapping the box of half size `extents` around p.
    Nearest FindNearest(const Vector3& p, const Vector3& extents) const;
    // A destination's projection: boxes of half size 2, then 8, then 32 m.
    Nearest Project(const Vector3& p) const;
};

// A solid primitive in world placement, for leaving out enclosed polygons.
struct SolidShape {
    MeshShape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 boundsMin;  // world box around its triangles
    Vector3 boundsMax;
};

struct LinkInput {
    std::string name;  // the link object's name, for log lines
    Vector3 start;
    Vector3 end;
    float radius = 1.f;
    bool biDirectional = true;
    uint32_t userId = 0;
};

struct BakeInput {
    std::vector<float> vertices;    // world x, y, z
    std::vector<int> triangles;     // three indices each
    std::vector<uint8_t> walkable;  // per triangle: 1 from a walkable object, 0 blocking
    std::vector<SolidShape> solids;
    std::vector<LinkInput> links;
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float maxSlope = 45.f;
    float stepHeight = 0.4f;
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
};

// Runs the Recast chain and builds a Detour mesh. Settings were checked by
// the caller. Rejected links are logged by name and left out; `status`
// carries the reason of a failure (nullptr returned) and the counts.
std::unique_ptr<NavMeshData> BuildNavMesh(const BakeInput& input, BakeStatus& status);

struct Corner {
    Vector3 position;
    unsigned char flags = 0;  // DT_STRAIGHTPATH_*
    dtPolyRef ref = 0;        // the polygon (or link) entered at this corner
};

// The polygons from the agent's polygon to its target, kept in step with the
// agent as it moves along the surface.
class PathCorridor {
public:
    void Reset(dtPolyRef ref, const Vector3& position);
    // `polys` must start at the current polygon.
    void SetPath(const Vector3& target, const dtPolyRef* polys, int count);
    // Moves toward `desired` along the surface; false when the mesh refused
    // (the agent keeps its place).
    bool MovePosition(const Vector3& desired, const NavMeshData& nav);
    // The straight path from the position to the target, without the start point.
    int FindCorners(const NavMeshData& nav, Corner* corners, int maxCorners) const;
    // Steps over the link `linkRef` (next in the path): the path continues on
    // its landing polygon and the position becomes the landing point.
    bool MoveOverOffMeshLink(dtPolyRef linkRef, const NavMeshData& nav, Vector3& start, Vector3& end);

    const Vector3& Position() const { return position; }
    const Vector3& Target() const { return target; }
    dtPolyRef FirstPoly() const { return path.empty() ? 0 : path.front(); }
    bool Empty() const { return path.empty(); }
    void Clear() { path.clear(); }

private:
    std::vector<dtPolyRef> path;
    Vector3 position;
    Vector3 target;
};

// An obstacle as the agents see it in one update.
struct AvoidCircle {
    Vector3 center;
    float radius = 0;
    const GameObject* owner = nullptr;  // an agent ignores obstacles on its own object
};

// The step `desired` (from `position`) changed so that the agent's centre
// stays outside every circle grown by `agentRadius` (circles owned by `self`
// are ignored). `corners` is the rest of the path (last = its end);
// `pushLength` is how far an agent inside a circle may move out this step.
Vector3 AvoidCircles(const Vector3& position, const Vector3& desired, std::span<const Corner> corners,
                     std::span<const AvoidCircle> circles, float agentRadius, float pushLength,
                     const GameObject* self = nullptr);

// Another agent as an agent sees it in one update (positions and velocities
// taken before any agent moves, so the order of the agents does not matter).
struct AvoidAgent {
    Vector3 position;
    Vector3 velocity;  // m/s, of its last step
    float radius = 0;
    const void* who = nullptr;  // an agent skips its own entry
};

// Velocity-obstacle avoidance between agents, on the ground plane: from a
// fixed pattern of candidate velocities around `desired` (m/s) the one with
// the lowest penalty wins; the penalty grows with the distance from the
// desired and from the current velocity and as the earliest reciprocal
// collision with one of the six nearest neighbours within 12 own radii
// (looked 2.5 s ahead) comes sooner. With no neighbour near, `desired` is
// returned unchanged.
Vector3 AvoidAgents(const Vector3& position, const Vector3& desired, const Vector3& current, float radius,
                    float maxSpeed, std::span<const AvoidAgent> others, const void* self);

struct AgentState {
    PathCorridor corridor;
    uint32_t generation = 0;  // of the mesh the corridor belongs to
    bool placed = false;
    Vector3 lastWritten;  // the object position this agent last wrote
    bool wrote = false;

    Vector3 destination;
    bool hasDestination = false;
    bool pending = false;
    bool hasPath = false;
    NavPathStatus status = NavPathStatus::Invalid;
    float remaining = 0;

    std::array<Corner, kMaxCorners> corners;  // the first cornerCount, from the position
    int cornerCount = 0;
    bool cornersFresh = false;  // corners match the position and path
    float currentSpeed = 0;
    Vector3 velocity;
    bool velocityOverride = false;
    bool stopped = false;

    bool onLink = false;
    OffMeshLinkData link;
    Vector3 linkPoint;     // where the agent is on the link
    float linkTravel = 0;  // m moved along the link while crossing it by itself
    float remainingAfterLink = 0;

    bool loggedPlacement = false;  // one log line per failure spell
    bool loggedSettings = false;
};

// One update of one agent on `nav` (see NavigationWorld::Update).
void StepAgent(NavMeshAgent& agent, AgentState& state, const NavMeshData& nav, float deltaTime,
               std::span<const AvoidCircle> circles, std::span<const AvoidAgent> others = {});

}  // namespace pf::detail
