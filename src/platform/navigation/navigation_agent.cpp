// NavMeshAgent: requests from game code, and its per-frame step.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/navigation/internal/navigation_detour.h"
#include "platform/navigation/navigation_world.h"

namespace pf {

namespace detail {

namespace {

constexpr float kLinkReach = 0.02f;  // m: this close to a link's start the agent is on it
// StepAgent compares the path left after `stoppingDistance` with this, both when choosing a speed
// and when testing for arrival, so a rounding leftover doesn't keep the agent creeping.
constexpr float kArrived = 1e-4f;    // m of path left that count as arrived

// Drops the height, so headings and the distance to a link's start are judged in the ground plane.
Vector3 Flat(const Vector3& v) {
    return {v.x, 0.f, v.z};
}

std::string Who(const NavMeshAgent& a) {
    return "NavMeshAgent \"" + a.Name() + "\": ";
}

// A speed-like setting as a usable value; a bad one is used as 0 and logged once.
float Usable(NavMeshAgent& a, AgentState& s, const char* field, float v) {
    if (std::isfinite(v) && v >= 0.f) {
        return v;
    }
    // One flag serves all the settings: after the first bad one is logged, the others fall back to
    // 0 silently.
    if (!s.loggedSettings) {
        Log(Who(a) + field + " " + FloatToText(v) + " is not a finite value >= 0; using 0");
        s.loggedSettings = true;
    }
    return 0.f;
}

float BaseOffset(const NavMeshAgent& a) {
    return std::isfinite(a.baseOffset) ? a.baseOffset : 0.f;
}

// The search box for the mesh under an agent's object.
Vector3 PlaceReach(const NavMeshAgent& a) {
    // Clamping keeps odd settings from making the search empty or huge: sides stay within 1 to 11
    // m, height within 1 to 10 m. The defaults (radius 0.5, height 2) give {1.5, 2, 1.5}.
    const float side = 1.f + (std::isfinite(a.radius) ? std::clamp(a.radius, 0.f, 10.f) : 0.f);
    const float up = std::isfinite(a.height) ? std::clamp(a.height, 1.f, 10.f) : 1.f;
    return {side, up, side};
}

float PathLength(Vector3 from, std::span<const Corner> corners) {
    float length = 0.f;
    for (const Corner& c : corners) {
        length += Vector3::Distance(from, c.position);
        from = c.position;
    }
    return length;
}

// The point `length` m further along the corners; stops on a link's start
// (its index in `link`, else -1).
Vector3 WalkAlong(Vector3 p, std::span<const Corner> corners, float length, int& link) {
    // Uses up `length` segment by segment. With corners 1 m and then 3 m apart and length 2, the
    // first corner takes 1 m and the result lies a third of the way along the second segment. When
    // the corners run out first, the last one is returned; without corners, p itself.
    link = -1;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 segment = corners[i].position - p;
        const float d = segment.Magnitude();
        // The strict comparison does two jobs: a corner reached exactly counts as reached, so its
        // link is reported, and a segment of length 0 never gets to the division.
        if (d > length) {
            return p + segment * (length / d);
        }
        length -= d;
        p = corners[i].position;
        if (corners[i].flags & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
            link = static_cast<int>(i);
            return p;
        }
    }
    return p;
}

std::span<const Corner> Corners(const AgentState& s) {
    return {s.corners.data(), static_cast<size_t>(s.cornerCount)};
}

// Leaves the destination, the speed and the corridor alone; a caller that also wants the
// corridor's polygons gone resets it itself. The empty corner list already matches having no path,
// hence `cornersFresh` is true.
void ClearPath(AgentState& s) {
    s.hasPath = false;
    s.pending = false;
    s.status = NavPathStatus::Invalid;
    s.remaining = 0.f;
    s.cornerCount = 0;
    s.cornersFresh = true;
}

void RefreshCorners(AgentState& s, const NavMeshData& nav) {
    s.cornersFresh = true;
    s.cornerCount = s.hasPath ? s.corridor.FindCorners(nav, s.corners.data(), kMaxCorners) : 0;
    const std::span<const Corner> corners = Corners(s);
    s.remaining = s.hasPath ? PathLength(s.corridor.Position(), corners) : 0.f;
    // Without the end flag on the last corner, the rest is counted as a straight line to the
    // target, so `remaining` may be shorter than the real walk.
    if (!corners.empty() && !(corners.back().flags & DT_STRAIGHTPATH_END)) {
        s.remaining += Vector3::Distance(corners.back().position, s.corridor.Target());  // list was full
    }
}

// Turns toward `s.velocity`, so callers set the velocity first. A dt of 0 writes the position
// without turning.
void WritePose(NavMeshAgent& a, AgentState& s, const Vector3& meshPoint, float dt) {
    Transform& tr = a.GetTransform();
    if (a.updatePosition) {
        tr.SetPosition(meshPoint + Vector3::Up * BaseOffset(a));
        // Read back from the transform instead of keeping the computed value: StepAgent compares
        // it exactly with the object's position, and any rounding inside the transform would look
        // like a move from outside.
        s.lastWritten = tr.Position();
        s.wrote = true;
    }
    // Zero when the agent stands still or moves straight up or down; there is no direction to turn
    // to then.
    const Vector3 heading = Flat(s.velocity).Normalized();
    if (!a.updateRotation || dt <= 0.f || heading == Vector3::Zero) {
        return;
    }
    const Quaternion rotation = tr.Rotation();
    // A dot product of 0.999999 is an angle of about 0.08 degrees.
    if (Vector3::Dot(rotation * Vector3::Forward, heading) > 0.999999f) {
        return;  // already facing it (the common case while walking straight)
    }
    // Largest turn of this step in degrees: 120 deg/s over 0.02 s gives 2.4.
    const float turn = Usable(a, s, "angularSpeed", a.angularSpeed) * dt;
    tr.SetRotation(Quaternion::RotateTowards(rotation, Quaternion::LookRotation(heading), turn));
}

// Ties the agent to the mesh under its object. On failure `hasPath` is left as it was, so a later
// success can still plan again toward the destination; the log line appears once until a placement
// succeeds.
bool Place(NavMeshAgent& a, AgentState& s, const NavMeshData& nav, const Vector3& objectPosition) {
    s.placed = false;
    if (!Finite(objectPosition)) {
        if (!s.loggedPlacement) {
            Log(Who(a) + "position " + Text(objectPosition) + " is not finite; the agent waits");
        }
        s.loggedPlacement = true;
        return false;
    }
    const NavMeshData::Nearest n =
        nav.FindNearest(objectPosition - Vector3::Up * BaseOffset(a), PlaceReach(a));
    if (!n.ref) {
        if (!s.loggedPlacement) {
            Log(Who(a) + "not on the navigation mesh at " + Text(objectPosition) + "; the agent waits");
        }
        s.loggedPlacement = true;
        return false;
    }
    s.loggedPlacement = false;
    s.placed = true;
    s.generation = nav.generation;
    s.corridor.Reset(n.ref, n.point);
    // The present position counts as the agent's own from here on; otherwise the next step would
    // see the same outside move again.
    s.lastWritten = objectPosition;
    s.wrote = true;
    if (s.hasPath) {
        s.pending = s.hasDestination;  // plan again from the new place
    }
    s.hasPath = false;
    s.cornersFresh = false;
    return true;
}

// Needs a placed agent, since the search starts at the corridor's first polygon. The destination
// is kept as a point and projected again here, because a bake after SetDestination would make a
// stored polygon reference stale.
void Plan(AgentState& s, const NavMeshData& nav) {
    s.pending = false;
    s.cornersFresh = false;
    const NavMeshData::Nearest dest = nav.Project(s.destination);
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        dest.ref ? nav.query->findPath(s.corridor.FirstPoly(), dest.ref, Dt(s.corridor.Position()),
                                       Dt(dest.point), &nav.filter, polys, &count, kMaxPathPolys)
                 : DT_FAILURE;
    if (dtStatusFailed(status) || count == 0) {
        // The agent stays placed, on its current polygon, with status Invalid.
        ClearPath(s);
        s.corridor.Reset(s.corridor.FirstPoly(), s.corridor.Position());
        return;
    }
    Vector3 end = dest.point;
    // The second test also catches a path cut off at kMaxPathPolys: whatever the cause, a last
    // polygon other than the destination's means the path falls short.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != dest.ref;
    if (partial) {
        // Moves the end onto the last polygon reached, so the corridor's target belongs to the
        // corridor.
        nav.query->closestPointOnPoly(polys[count - 1], Dt(dest.point), Dt(end), nullptr);
    }
    s.corridor.SetPath(end, polys, count);
    s.hasPath = true;
    s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Moves the corridor to the landing point at once; during the crossing `linkPoint` is where the
// agent is shown. If the corridor can't cross, the agent is marked as not placed and the next step
// looks for the mesh again.
void EnterLink(AgentState& s, const NavMeshData& nav, const Corner& corner) {
    Vector3 start;
    Vector3 end;
    if (!s.corridor.MoveOverOffMeshLink(corner.ref, nav, start, end)) {
        s.placed = false;
        return;
    }
    const dtOffMeshConnection* connection = nav.mesh->getOffMeshConnectionByRef(corner.ref);
    s.onLink = true;
    s.link = OffMeshLinkData{};
    s.link.valid = true;
    s.link.startPos = start;
    s.link.endPos = end;
    // `userId` is the index into the bake's link list; when it is out of range, the link data
    // stays valid but names no link object.
    if (connection && connection->userId < nav.links.size()) {
        s.link.link = nav.links[connection->userId];
    }
    s.linkPoint = start;
    s.linkTravel = 0.f;
    RefreshCorners(s, nav);  // from the landing point on
    // Kept apart so that CrossLink can count down the link's own length on top of it: 10 m beyond
    // a 4 m link starts at 14.
    s.remainingAfterLink = s.remaining;
    s.remaining += Vector3::Distance(start, end);
}

// The corridor has been at the landing point since EnterLink, so ending the link just shows the
// agent there. Speed restarts from 0, and stale corners make the next step rebuild the list.
void LeaveLink(NavMeshAgent& a, AgentState& s) {
    s.onLink = false;
    s.link = OffMeshLinkData{};
    s.remaining = s.remainingAfterLink;
    s.cornersFresh = false;
    s.currentSpeed = 0.f;
    WritePose(a, s, s.corridor.Position(), 0.f);
}

// On a link: wait for CompleteOffMeshLink, or cross it in a straight line.
void CrossLink(NavMeshAgent& a, AgentState& s, float dt) {
    if (!a.autoTraverseOffMeshLink || dt <= 0.f) {
        s.velocity = Vector3::Zero;
        return;
    }
    const float length = Vector3::Distance(s.link.startPos, s.link.endPos);
    // Crosses at full `speed` without accelerating: at 3.5 m/s and 0.02 s a step covers 0.07 m, so
    // a 3 m link takes 43 steps. A link of length 0 ends in its first step.
    s.linkTravel += Usable(a, s, "speed", a.speed) * dt;
    const Vector3 before = s.linkPoint;
    s.linkPoint =
        length > 0.f ? Vector3::Lerp(s.link.startPos, s.link.endPos, s.linkTravel / length) : s.link.endPos;
    s.velocity = (s.linkPoint - before) / dt;
    s.remaining = s.remainingAfterLink + std::max(0.f, length - s.linkTravel);
    if (s.linkTravel >= length) {
        LeaveLink(a, s);
    } else {
        WritePose(a, s, s.linkPoint, dt);
    }
}

}  // namespace

// One frame of an agent, in a fixed order: drop what belongs to an older mesh, cross a link,
// place, plan, refresh corners, then move. Planning needs a placed agent, and the corners need the
// new plan. Other agents bend the step before the circles do, so the circles have the last word on
// it.
void StepAgent(NavMeshAgent& a, AgentState& s, const NavMeshData& nav, float dt,
               std::span<const AvoidCircle> circles, std::span<const AvoidAgent> others) {
    // Polygon references belong to one bake. `hasPath` is kept, so Place can ask for a new plan on
    // the new mesh.
    if (s.generation != nav.generation) {
        s.placed = false;
        s.onLink = false;
        s.link = OffMeshLinkData{};
    }
    // Until the link is left, a requested plan stays pending and moves of the object from outside
    // are not looked at.
    if (s.onLink) {
        CrossLink(a, s, dt);
        return;
    }
    const Vector3 objectPosition = a.GetTransform().Position();
    const bool movedFromOutside = a.updatePosition && s.wrote && !(objectPosition == s.lastWritten);
    if ((!s.placed || movedFromOutside) && !Place(a, s, nav, objectPosition)) {
        // A request that can't be planned from here is dropped, so PathPending() doesn't stay
        // true; the status reads Invalid.
        if (s.pending) {
            ClearPath(s);
        }
        return;
    }
    if (s.pending) {
        Plan(s, nav);
    }
    if (!s.cornersFresh) {
        RefreshCorners(s, nav);
    }
    // Placing and planning are done even in a frame without time; the rest divides by dt.
    if (dt <= 0.f) {
        return;
    }

    const float topSpeed = Usable(a, s, "speed", a.speed);
    const float accel = Usable(a, s, "acceleration", a.acceleration);
    const float stopAt = Usable(a, s, "stoppingDistance", a.stoppingDistance);
    const float pathLeft = s.hasPath ? std::max(0.f, s.remaining - stopAt) : 0.f;
    Vector3 step;
    int link = -1;
    // Used for one step, then steering resumes from this speed. The step ignores the path and
    // SetStopped, but still passes the circles and is held to the mesh by MovePosition.
    if (s.velocityOverride) {
        step = s.velocity * dt;
        s.currentSpeed = s.velocity.Magnitude();
        s.velocityOverride = false;
    } else {
        float wanted = pathLeft > kArrived && !s.stopped ? topSpeed : 0.f;
        if (a.autoBraking) {
            // The speed from which `accel` stops the agent in exactly the path left, v =
            // sqrt(2ad). With 8 m/s² and 1 m left it is 4 m/s, so a top speed of 3.5 starts to
            // fall at about 0.77 m.
            wanted = std::min(wanted, std::sqrt(2.f * accel * pathLeft));
        }
        if (s.stopped) {
            s.currentSpeed = std::max(0.f, s.currentSpeed - accel * dt);
        } else {
            // Speeding up is limited by `accel`, while a lower wanted speed applies at once: the
            // braking curve above already falls at that rate.
            s.currentSpeed = wanted > s.currentSpeed ? std::min(wanted, s.currentSpeed + accel * dt) : wanted;
        }
        const Vector3 target =
            WalkAlong(s.corridor.Position(), Corners(s), std::min(s.currentSpeed * dt, pathLeft), link);
        step = target - s.corridor.Position();
        // Other agents are avoided while walking, not on the step onto a link.
        if (!others.empty() && link < 0 && !s.stopped && step.SqrMagnitude() > 0.f) {
            step = AvoidAgents(s.corridor.Position(), step / dt, s.velocity, Usable(a, s, "radius", a.radius),
                               topSpeed, others, &s) *
                   dt;
        }
    }
    // Runs even for a zero step, so a circle that grows over a waiting agent can still move it; a
    // stopped agent gets a push of 0.
    if (!circles.empty()) {
        const float push = s.stopped ? 0.f : topSpeed * dt;
        step = AvoidCircles(s.corridor.Position(), step, Corners(s), circles,
                            Usable(a, s, "radius", a.radius), push, &a.GetGameObject());
    }

    const Vector3 before = s.corridor.Position();
    if (step.SqrMagnitude() > 0.f && !s.corridor.MovePosition(before + step, nav)) {
        s.placed = false;
        return;
    }
    const Vector3 after = s.corridor.Position();
    // Measured from the movement that took place, not the one asked for, so an agent held back by
    // an edge reports its real speed and faces the way it slides.
    s.velocity = (after - before) / dt;
    // WalkAlong reaching the link isn't enough, because the circles may have changed the step
    // since; the agent must really stand at the link's start.
    if (link >= 0 && Flat(after - s.corners[static_cast<size_t>(link)].position).Magnitude() <= kLinkReach) {
        // A copy, because EnterLink refills `s.corners` while it holds the reference.
        const Corner corner = s.corners[static_cast<size_t>(link)];
        EnterLink(s, nav, corner);
        if (s.onLink && !a.autoTraverseOffMeshLink) {
            s.currentSpeed = 0.f;
            s.velocity = Vector3::Zero;
        }
    } else if (!(after == before)) {
        RefreshCorners(s, nav);
    }
    // Without autoBraking the agent arrives at full speed; this makes its next path start from
    // rest.
    if (s.hasPath && s.remaining - stopAt <= kArrived) {
        s.currentSpeed = 0.f;
    }
    // An agent that didn't move writes nothing, so an object set down near the mesh stays where it
    // was put until the agent walks. After EnterLink the corridor is already at the far end, hence
    // `linkPoint`.
    if (!(after == before)) {
        WritePose(a, s, s.onLink ? s.linkPoint : after, dt);
    }
}

}  // namespace detail

NavMeshAgent::NavMeshAgent() : state(std::make_unique<detail::AgentState>()) {}

// Defined here, where AgentState is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
NavMeshAgent::~NavMeshAgent() = default;

// A rejected target changes nothing, so the agent keeps walking its old path. An accepted one just
// records the projected point and a request; until StepAgent plans, the old path and status stay
// in place.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!detail::Finite(target)) {
        Log(detail::Who(*this) + "destination " + detail::Text(target) + " is not finite; ignored");
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log(detail::Who(*this) + "is not active and enabled; destination " + detail::Text(target) +
            " ignored");
        return false;
    }
    NavigationWorld* world = NavigationWorld::Current();
    const detail::NavMeshData* nav = world ? world->Mesh() : nullptr;
    if (!nav) {
        Log(detail::Who(*this) + "no navigation mesh is baked; destination " + detail::Text(target) +
            " ignored");
        return false;
    }
    const detail::NavMeshData::Nearest hit = nav->Project(target);
    if (!hit.ref) {
        Log(detail::Who(*this) + "destination " + detail::Text(target) +
            " is off the navigation mesh; ignored");
        return false;
    }
    state->destination = hit.point;
    state->hasDestination = true;
    state->pending = true;
    return true;
}

const Vector3& NavMeshAgent::Destination() const {
    return state->destination;
}

// The agent stays placed where it is. `destination` keeps its value, but with `hasDestination` off
// it no longer counts as a request.
void NavMeshAgent::ResetPath() {
    detail::ClearPath(*state);
    state->hasDestination = false;
    state->corridor.Reset(state->corridor.FirstPoly(), state->corridor.Position());
}

bool NavMeshAgent::IsStopped() const {
    return state->stopped;
}

// Sets a flag; the braking happens in the following steps, and the kept path is resumed when it is
// cleared.
void NavMeshAgent::SetStopped(bool stopped) {
    state->stopped = stopped;
}

bool NavMeshAgent::PathPending() const {
    return state->pending;
}

NavPathStatus NavMeshAgent::PathStatus() const {
    return state->status;
}

bool NavMeshAgent::HasPath() const {
    return state->hasPath;
}

float NavMeshAgent::RemainingDistance() const {
    if (state->pending) {
        return std::numeric_limits<float>::infinity();
    }
    return state->hasPath ? state->remaining : 0.f;
}

// `position` is taken as a point on the mesh, so baseOffset isn't subtracted as it is in Place;
// the object ends up that much above the point found. With updatePosition off, the object itself
// stays put.
bool NavMeshAgent::Warp(const Vector3& position) {
    if (!detail::Finite(position)) {
        Log(detail::Who(*this) + "warp position " + detail::Text(position) + " is not finite; ignored");
        return false;
    }
    NavigationWorld* world = NavigationWorld::Current();
    const detail::NavMeshData* nav = world ? world->Mesh() : nullptr;
    // Without a baked mesh the empty result takes the same way out as a miss.
    const detail::NavMeshData::Nearest hit =
        nav ? nav->FindNearest(position, detail::PlaceReach(*this)) : detail::NavMeshData::Nearest{};
    if (!hit.ref) {
        Log(detail::Who(*this) + "warp position " + detail::Text(position) +
            " is off the navigation mesh; ignored");
        return false;
    }
    detail::AgentState& s = *state;
    detail::ClearPath(s);
    s.placed = true;
    s.generation = nav->generation;
    s.corridor.Reset(hit.ref, hit.point);
    s.onLink = false;
    s.link = OffMeshLinkData{};
    s.currentSpeed = 0.f;
    s.velocity = Vector3::Zero;
    detail::WritePose(*this, s, hit.point, 0.f);
    return true;
}

Vector3 NavMeshAgent::Velocity() const {
    return state->velocity;
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (!detail::Finite(v)) {
        Log(detail::Who(*this) + "velocity " + detail::Text(v) + " is not finite; ignored");
        return;
    }
    state->velocity = v;
    state->velocityOverride = true;
}

Vector3 NavMeshAgent::NextPosition() const {
    if (!state->placed) {
        return GetTransform().Position();
    }
    // During a link the corridor is already at the landing point, so the crossing point is the
    // true one.
    const Vector3 point = state->onLink ? state->linkPoint : state->corridor.Position();
    return point + Vector3::Up * detail::BaseOffset(*this);
}

bool NavMeshAgent::IsOnNavMesh() const {
    return state->placed;
}

bool NavMeshAgent::IsOnOffMeshLink() const {
    return state->onLink;
}

const OffMeshLinkData& NavMeshAgent::CurrentOffMeshLinkData() const {
    return state->link;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (state->onLink) {
        detail::LeaveLink(*this, *state);
    }
}

void NavMeshAgent::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Current()) {
        world->AddAgent(*this);
    }
}

// The state is reset even when no world exists any more. Clearing `placed` makes the next step
// after enabling search for the mesh anew, wherever the object is by then; the `stopped` flag is
// left as it is.
void NavMeshAgent::OnDisable() {
    if (NavigationWorld* world = NavigationWorld::Current()) {
        world->RemoveAgent(*this);
    }
    detail::AgentState& s = *state;
    detail::ClearPath(s);
    s.placed = false;
    s.wrote = false;
    s.onLink = false;
    s.link = OffMeshLinkData{};
    s.currentSpeed = 0.f;
    s.velocity = Vector3::Zero;
    s.velocityOverride = false;
}

// Lists the public settings; what the agent computes while running stays in AgentState and isn't
// reflected.
void NavMeshAgent::Reflect(Fields<NavMeshAgent>& f) {
    f.Add("speed", &NavMeshAgent::speed)
        .Add("angularSpeed", &NavMeshAgent::angularSpeed)
        .Add("acceleration", &NavMeshAgent::acceleration)
        .Add("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Add("autoBraking", &NavMeshAgent::autoBraking)
        .Add("radius", &NavMeshAgent::radius)
        .Add("height", &NavMeshAgent::height)
        .Add("baseOffset", &NavMeshAgent::baseOffset)
        .Add("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .Add("updatePosition", &NavMeshAgent::updatePosition)
        .Add("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace pf
