#pragma once
// Navigation for creatures: a mesh baked from the scene's marked geometry,
// agents that walk it, obstacles they steer around and links they cross.
//
// Scene data: objects with `"nav": "walkable"` or `"blocking"` and a primitive
// mesh shape the mesh; a NavMeshSurface carries the bake settings and bakes
// when first enabled; OffMeshLink objects join places the mesh leaves apart.
// One mesh exists per run: the last successful bake. Agents move once per
// frame by the frame time, right after OnUpdate (see runtime.h), so they
// stand still while the game is paused.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/status.h"

namespace pf {

class TypeRegistry;
class NavigationWorld;
namespace detail {
struct AgentState;
}

enum class NavPathStatus : int32_t {
    Complete,  // reaches the destination
    Partial,   // ends at the reachable point nearest to the destination
    Invalid,   // no path (the agent or the destination is not on the mesh)
};

// Outcome of a bake, with what the new mesh holds when it succeeded.
struct BakeStatus : Status {
    int polygons = 0;  // walkable polygons of the new mesh
    int links = 0;     // off-mesh links accepted
};

// Bake settings of the level's mesh. Bakes when first enabled (every object
// of its scene exists then) and again on Bake(). Geometry is every loaded
// object with a navigation role and a primitive MeshRenderer, whether or not
// the object is active or the renderer enabled, so helper geometry that hides
// itself at creation still shapes the mesh. Walkable triangles no steeper
// than maxSlope are walked; blocking objects are solid and never walked.
// Polygons enclosed inside a solid primitive (the floor under a tall box)
// are left out. Destroying the surface drops the mesh it baked.
class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;  // m, [0, 127 cells]: the mesh keeps this far from walls and solids
    float agentHeight = 2.f;   // m, > 0: free height needed above the mesh
    float maxSlope = 45.f;     // degrees, [0, 90): steeper walkable triangles are not walked
    float stepHeight = 0.4f;   // m, >= 0: ledges up to this height are climbed
    float cellSize = 0.1f;     // m, > 0: horizontal resolution (finer = slower bake)
    float cellHeight = 0.05f;  // m, > 0: vertical resolution; mesh heights sit up to this above a floor

    // Rebuilds the mesh from the current scene. A failure logs one line
    // naming this object and keeps the previous mesh.
    BakeStatus Bake();

    void OnEnable() override;
    void OnDestroy() override;
    static void Reflect(Fields<NavMeshSurface>& f);

private:
    bool baked = false;
};

// A connection the agents may take between two points of the mesh (a jump,
// a drop, a climb). Read at bake time: moving or adding links needs a new
// Bake(). Each end must lie within `radius` of the mesh and is snapped onto
// it; a link that fails this is left out with a log line naming it.
class OffMeshLink : public Component {
public:
    Ref<Transform> start;       // where the link begins
    Ref<Transform> end;         // where it lands
    bool biDirectional = true;  // also usable from end to start
    float radius = 1.f;         // m, > 0: how far each end may be from the mesh

    static void Reflect(Fields<OffMeshLink>& f);
};

// An avoidance circle agents steer around (a creature stops short of it or
// walks around it; it never changes the mesh). The radius may change every
// frame. Method: the circle, grown by the agent's radius, is never entered by
// the agent's centre. A step that would enter it slides along the rim toward
// the side of the next path corner beyond the circle; when the path ends
// inside the circle the agent waits at the rim. An agent the circle grows
// over walks straight out.
class NavMeshObstacle : public Component {
public:
    float radius = 0.5f;  // m, >= 0 (0 = no effect), in world units
    Vector3 center;       // offset of the circle's centre in the object's local space

    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<NavMeshObstacle>& f);

private:
    friend class NavigationWorld;
    bool loggedInvalid = false;  // one log line while its values are unusable
};

// The link an agent stands on.
struct OffMeshLinkData {
    bool valid = false;
    Vector3 startPos;       // where the agent stopped (on the mesh)
    Vector3 endPos;         // where it continues (on the mesh), for two-way links the far end
    Ref<OffMeshLink> link;  // the placed link object
};

// A creature walking the mesh: plans with Detour, follows its path corner to
// corner, speeds up and brakes at `acceleration`, turns about y toward its
// movement at `angularSpeed`. While walking it steers clear of the other
// agents (sampled velocity obstacles over a 2.5 s horizon, each side taking
// half of the avoiding; not on the step onto a link). Its object's position is the mesh point plus
// baseOffset up; moving the object from outside while updatePosition is on
// moves the agent there (keeping its destination). A disabled or inactive
// agent neither moves nor plans, and forgets its path.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;                   // m/s, >= 0: top speed along the path
    float angularSpeed = 120.f;           // deg/s, >= 0
    float acceleration = 8.f;             // m/s², >= 0
    float stoppingDistance = 0.f;         // m, >= 0: stops this far (along the path) before the end
    bool autoBraking = true;              // slow down to stop at the end; off = full speed up to it
    float radius = 0.5f;                  // m, >= 0: clearance kept from obstacles
    float height = 2.f;                   // m, > 0: used to find the mesh under the object
    float baseOffset = 0.f;               // m: height of the object above the mesh
    bool autoTraverseOffMeshLink = true;  // off = stop on a link until CompleteOffMeshLink()
    bool updatePosition = true;           // off = simulate only (see NextPosition)
    bool updateRotation = true;           // off = never turn the object

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Projects `target` onto the mesh (searching boxes of half size 2, 8 and
    // 32 m) and plans at the next agent update: PathPending() reads true until
    // then. False, with a log line naming this object, when the target is not
    // finite, lies farther from the mesh, or no mesh is baked; the old path stays.
    bool SetDestination(const Vector3& target);
    const Vector3& Destination() const;  // the projected target last accepted
    void ResetPath();                    // forgets path and destination request
    bool IsStopped() const;
    void SetStopped(bool stopped);  // brakes to a halt but keeps the path
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    bool HasPath() const;
    // Length along the path's corners to its reachable end (m): +infinity while
    // a path is pending, 0 without a path.
    float RemainingDistance() const;
    // Places the agent at the mesh point nearest `position` and clears its
    // path. False (and a log line) when nothing is near or it is not finite.
    bool Warp(const Vector3& position);
    Vector3 Velocity() const;            // m/s, of the last step
    void SetVelocity(const Vector3& v);  // the next step moves by v instead of steering
    Vector3 NextPosition() const;        // simulated position (mesh point + base offset)
    bool IsOnNavMesh() const;
    bool IsOnOffMeshLink() const;
    const OffMeshLinkData& CurrentOffMeshLinkData() const;  // valid while on a link
    // Ends the link the agent stands on: it is placed at the link's end and
    // walks on along its path. Nothing happens when it is not on a link.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<NavMeshAgent>& f);

private:
    friend class NavigationWorld;
    std::unique_ptr<detail::AgentState> state;
};

// A point found on the mesh.
struct NavMeshHit {
    Vector3 position;
    float distance = 0;  // m, from the query point
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;  // start, every turn, the reachable end
    float Length() const;
};

// Queries on the current mesh. Each returns "nothing" when no mesh is baked.
struct NavMesh {
    static bool IsBaked();
    // The mesh point nearest `point` within `maxDistance` m (> 0).
    static std::optional<NavMeshHit> SamplePosition(const Vector3& point, float maxDistance);
    // A path between the mesh points nearest both ends (projected as
    // NavMeshAgent::SetDestination does).
    static NavPath CalculatePath(const Vector3& from, const Vector3& to);
    // Walks the straight line from `from` (on the mesh) toward `to` over the
    // mesh: the point where it first meets the mesh's edge, or nothing when
    // it gets through.
    static std::optional<NavMeshHit> Raycast(const Vector3& from, const Vector3& to);
    // Up to `attempts` tries of center + (random point in the unit ball ×
    // radius), each sampled within `sampleDistance`; the first hit wins. Draws
    // from the game-wide random stream.
    static std::optional<Vector3> RandomPoint(const Vector3& center, float radius, int attempts = 30,
                                              float sampleDistance = 1.f);
};

// Registers NavMeshSurface, NavMeshAgent, NavMeshObstacle and OffMeshLink.
void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace pf
