/*
 * Turns scene objects into a navigation mesh and steps the agents on it. A bake checks the
 * settings, gathers triangles, solids and links into one BakeInput, builds from that and swaps the
 * result in last, so a failure at any stage leaves the old mesh in place. CheckNavigation takes
 * the same route but only collects the log lines. Update first lists obstacles and agents for
 * avoidance, then steps each agent against those lists; the mesh generation tells agents of the
 * present mesh from those of a replaced one.
 */
#include "platform/navigation/navigation_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine_types.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/navigation/internal/navigation_detour.h"
#include "platform/navigation/internal/navigation_geometry.h"

// DetourAssert.h declares this only without NDEBUG, yet Debian's library
// always has it (and its assertions) compiled in.
void dtAssertFailSetCustom(void (*handler)(const char* expression, const char* file, int line));

namespace pf {

namespace {

// Head of a chain of worlds: each one remembers its predecessor and puts it back when destroyed.
// Worlds must therefore end in reverse order of creation, or this would point at one already gone.
NavigationWorld* current = nullptr;

// Detour aborts on a failed assertion; say which one first.
void LogDetourAssert(const char* expression, const char* file, int line) {
    Log(std::string("Detour assertion failed: ") + expression + " (" + file + ":" + std::to_string(line) +
        ")");
}

std::string SurfaceName(const NavMeshSurface& s) {
    return "NavMeshSurface \"" + s.Name() + "\": ";
}

// Empty when the settings can be baked, else the line to log.
std::string SettingsProblem(const NavMeshSurface& s) {
    struct Check {
        const char* field;
        float value;
        bool ok;
        const char* rule;
    };
    const Check checks[] = {
        {"agentRadius", s.agentRadius, s.agentRadius >= 0.f, ">= 0"},
        {"agentHeight", s.agentHeight, s.agentHeight > 0.f, "> 0"},
        {"maxSlope", s.maxSlope, s.maxSlope >= 0.f && s.maxSlope < 90.f, "in [0, 90)"},
        {"stepHeight", s.stepHeight, s.stepHeight >= 0.f, ">= 0"},
        {"cellSize", s.cellSize, s.cellSize > 0.f, "> 0"},
        {"cellHeight", s.cellHeight, s.cellHeight > 0.f, "> 0"},
    };
    for (const Check& c : checks) {
        // The range tests alone let infinity pass, as an infinite agentRadius is still >= 0, hence
        // the separate finite test. The first failing row is the one reported.
        if (!std::isfinite(c.value) || !c.ok) {
            return std::string(c.field) + " " + FloatToText(c.value) + " must be " + c.rule;
        }
    }
    return "";
}

bool FiniteRotation(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Appends one object's triangles in world space. An empty role keeps the object out; a role other
// than "walkable" still adds its triangles, marked 0. All checks come before the first insert, so
// a rejected object leaves `in` unchanged.
void AddGeometry(const GameObject& o, detail::BakeInput& in) {
    const std::string& role = o.NavigationRole();
    if (role.empty() || o.IsDestroyed()) {
        return;
    }
    const auto* renderer = o.GetComponent<MeshRenderer>();
    const std::string problem = renderer ? detail::ShapeProblem(renderer->shape) : "is missing";
    if (!problem.empty()) {
        Log("Navigation bake: object \"" + o.Name() + "\" (nav \"" + role + "\"): its mesh " + problem +
            "; left out");
        return;
    }
    const Transform& t = o.GetTransform();
    detail::SolidShape solid{renderer->shape, t.Position(), t.Rotation(), t.LossyScale(), {}, {}};
    if (!detail::Finite(solid.position) || !detail::Finite(solid.scale) || !FiniteRotation(solid.rotation)) {
        Log("Navigation bake: object \"" + o.Name() + "\" has a transform that is not finite; left out");
        return;
    }
    detail::TriangleSoup soup;
    detail::AppendPrimitive(renderer->shape, soup);
    // An odd number of negative scale factors turns the triangles inside out. Swapping the second
    // and third index restores the winding: 0, 1, 2 becomes 0, 2, 1. Scale (-1, 1, 1) needs this,
    // (-1, -1, 1) does not, as its product is positive.
    const bool mirrored = solid.scale.x * solid.scale.y * solid.scale.z < 0.f;
    // Must be read before this object's vertices are added. The array holds three floats per
    // vertex, so 24 floats already there give base 8, and local index 2 becomes 10.
    const int base = static_cast<int>(in.vertices.size() / 3);
    // Inverted bounds, so that the first vertex sets both min and max.
    solid.boundsMin = {INFINITY, INFINITY, INFINITY};
    solid.boundsMax = -solid.boundsMin;
    for (const Vector3& v : soup.vertices) {
        const Vector3 w = t.TransformPoint(v);
        in.vertices.insert(in.vertices.end(), {w.x, w.y, w.z});
        solid.boundsMin = {std::min(solid.boundsMin.x, w.x), std::min(solid.boundsMin.y, w.y),
                           std::min(solid.boundsMin.z, w.z)};
        solid.boundsMax = {std::max(solid.boundsMax.x, w.x), std::max(solid.boundsMax.y, w.y),
                           std::max(solid.boundsMax.z, w.z)};
    }
    for (size_t i = 0; i + 2 < soup.indices.size(); i += 3) {
        const int a = soup.indices[i];
        const int b = soup.indices[mirrored ? i + 2 : i + 1];
        const int c = soup.indices[mirrored ? i + 1 : i + 2];
        in.triangles.insert(in.triangles.end(), {base + a, base + b, base + c});
        // One entry per triangle, in step with in.triangles.
        in.walkable.push_back(role == "walkable" ? 1 : 0);
    }
    const Primitive p = renderer->shape.primitive;
    // Planes and grids contribute triangles only; other primitives are also recorded as solids
    // with their pose and bounds.
    if (p != Primitive::Plane && p != Primitive::Grid) {
        in.solids.push_back(solid);
    }
}

void AddLinks(std::span<GameObject* const> roots, detail::BakeInput& in,
              std::vector<Ref<OffMeshLink>>& refs) {
    std::vector<OffMeshLink*> found;
    for (GameObject* root : roots) {
        detail::VisitDepthFirst(*root, false, [&](const GameObject& o) {
            for (OffMeshLink* link : o.GetComponents<OffMeshLink>()) {
                found.push_back(link);
            }
            return false;
        });
    }
    for (OffMeshLink* link : found) {
        // Disabled links are skipped without a log line, unlike those with bad ends or a bad
        // radius.
        if (!link->Enabled()) {
            continue;
        }
        const std::string who = "OffMeshLink \"" + link->Name() + "\": ";
        if (!link->start || !link->end) {
            Log(who + (link->start ? "end" : "start") + " is not set; link left out");
            continue;
        }
        const Vector3 start = link->start->Position();
        const Vector3 end = link->end->Position();
        if (!detail::Finite(start) || !detail::Finite(end)) {
            Log(who + "start " + detail::Text(start) + " or end " + detail::Text(end) +
                " is not finite; link left out");
            continue;
        }
        if (!std::isfinite(link->radius) || link->radius <= 0.f) {
            Log(who + "radius " + FloatToText(link->radius) + " must be > 0; link left out");
            continue;
        }
        // The last field is the link's index in `refs`, read before the ref is appended, so these
        // two statements must stay together and in this order. Rejected links use up no index: of
        // three links with the middle one disabled, the others get 0 and 1.
        in.links.push_back({link->Name(), start, end, link->radius, link->biDirectional,
                            static_cast<uint32_t>(refs.size())});
        refs.emplace_back(link);
    }
}

// The geometry and links under `roots` with `surface`'s settings.
detail::BakeInput GatherBakeInput(const NavMeshSurface& surface, std::span<GameObject* const> roots,
                                  std::vector<Ref<OffMeshLink>>& links) {
    detail::BakeInput in;
    in.agentRadius = surface.agentRadius;
    in.agentHeight = surface.agentHeight;
    in.maxSlope = surface.maxSlope;
    in.stepHeight = surface.stepHeight;
    in.cellSize = surface.cellSize;
    in.cellHeight = surface.cellHeight;
    for (GameObject* root : roots) {
        detail::VisitDepthFirst(*root, true, [&](const GameObject& o) {
            AddGeometry(o, in);
            return false;
        });
    }
    AddLinks(roots, in, links);
    return in;
}

}  // namespace

// The initialiser saves the old world before the body overwrites `current`.
NavigationWorld::NavigationWorld() : previous(current) {
    current = this;
    dtAssertFailSetCustom(&LogDetourAssert);
}

NavigationWorld::~NavigationWorld() {
    current = previous;
}

NavigationWorld* NavigationWorld::Current() {
    return current;
}

BakeStatus NavigationWorld::Bake(NavMeshSurface& surface) {
    BakeStatus status;
    if (const std::string problem = SettingsProblem(surface); !problem.empty()) {
        status.ok = false;
        status.reason = problem;
        Log(SurfaceName(surface) + problem + "; bake refused");
        return status;
    }
    std::vector<Ref<OffMeshLink>> links;
    detail::BakeInput in = GatherBakeInput(surface, RootObjects(), links);
    // Triangles marked 0 alone are not enough: marks 0, 0, 1 pass, while 0, 0 or an empty list is
    // refused.
    if (std::find(in.walkable.begin(), in.walkable.end(), 1) == in.walkable.end()) {
        status.ok = false;
        status.reason = "no walkable geometry (no object with nav \"walkable\" and a primitive mesh)";
        Log(SurfaceName(surface) + status.reason + "; bake refused");
        return status;
    }
    std::unique_ptr<detail::NavMeshData> built = detail::BuildNavMesh(in, status);
    if (!built) {
        Log(SurfaceName(surface) + "bake failed: " + status.reason);
        return status;
    }
    // The link indices given to the builder refer to this vector, so it travels with the mesh in
    // unchanged order.
    built->links = std::move(links);
    built->owner = &surface;
    // Only a successful build takes a number, and the first mesh gets 1.
    built->generation = ++generation;
    mesh = std::move(built);
    return status;
}

void NavigationWorld::DropMeshOf(const NavMeshSurface& surface) {
    // A surface whose mesh has since been replaced by another surface's bake drops nothing. The
    // generation counter is kept, so the next mesh still gets a fresh number.
    if (mesh && mesh->owner.Get() == &surface) {
        mesh.reset();
    }
}

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    // Removing first prevents a duplicate entry, which would step the agent twice per update; an
    // agent added again moves to the end of the order.
    RemoveAgent(agent);
    agents.emplace_back(&agent);
}

void NavigationWorld::RemoveAgent(const NavMeshAgent& agent) {
    // Also sweeps out refs whose agent no longer exists.
    std::erase_if(agents, [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent || !r; });
}

void NavigationWorld::AddObstacle(NavMeshObstacle& obstacle) {
    RemoveObstacle(obstacle);
    obstacles.emplace_back(&obstacle);
}

void NavigationWorld::RemoveObstacle(const NavMeshObstacle& obstacle) {
    // Dead refs go here too, as with agents.
    std::erase_if(obstacles, [&](const Ref<NavMeshObstacle>& r) { return r.Get() == &obstacle || !r; });
}

void NavigationWorld::Update(float deltaTime) {
    // Negative, infinite and NaN times count as 0, so agents are still stepped but with no time
    // passing.
    const float dt = std::isfinite(deltaTime) && deltaTime > 0.f ? deltaTime : 0.f;
    // Without a mesh a pending path cannot be worked out, so it is reset rather than left waiting.
    if (!mesh) {
        for (const Ref<NavMeshAgent>& agent : agents) {
            if (agent && agent->state->pending) {
                agent->ResetPath();
            }
        }
        return;
    }
    circles.clear();
    for (const Ref<NavMeshObstacle>& ref : obstacles) {
        NavMeshObstacle* o = ref.Get();
        if (!o) {
            continue;
        }
        const Vector3 centre = o->WorldCenter();
        if (!std::isfinite(o->radius) || o->radius < 0.f || !detail::Finite(centre)) {
            // Logged once per bad spell, not every frame: the flag is cleared below as soon as the
            // obstacle is usable, so a later bad value is reported again.
            if (!o->loggedInvalid) {
                Log("NavMeshObstacle \"" + o->Name() + "\": radius " + FloatToText(o->radius) + " at " +
                    detail::Text(centre) + " is not usable; ignored");
                o->loggedInvalid = true;
            }
            continue;
        }
        o->loggedInvalid = false;
        circles.push_back({centre, o->radius, &o->GetGameObject()});
    }
    others.clear();
    // A separate pass before any agent is stepped, so the list also holds agents that come later
    // in the order. Unplaced agents, agents on a link and those whose corridor belongs to an
    // earlier mesh are left out.
    for (const Ref<NavMeshAgent>& ref : agents) {
        const NavMeshAgent* agent = ref.Get();
        if (agent && agent->state->placed && !agent->state->onLink &&
            agent->state->generation == mesh->generation) {
            // A bad radius counts as 0 instead of dropping the agent: -0.5 and NaN both give 0.
            const float radius = std::isfinite(agent->radius) ? std::max(agent->radius, 0.f) : 0.f;
            others.push_back(
                {agent->state->corridor.Position(), agent->state->velocity, radius, agent->state.get()});
        }
    }
    for (const Ref<NavMeshAgent>& ref : agents) {
        if (NavMeshAgent* agent = ref.Get()) {
            detail::StepAgent(*agent, *agent->state, *mesh, dt, circles, others);
        }
    }
}

std::vector<std::string> CheckNavigation(std::span<GameObject* const> roots) {
    const NavMeshSurface* surface = nullptr;
    for (GameObject* root : roots) {
        detail::VisitDepthFirst(*root, true, [&](const GameObject& o) {
            // Each visit overwrites `surface`, so the walk has to end on the true returned for the
            // first match; the outer loop then skips the remaining roots.
            surface = o.GetComponent<NavMeshSurface>();
            return surface != nullptr;
        });
        if (surface) {
            break;
        }
    }
    if (!surface) {
        return {};
    }
    // Has to exist before the first Log call below, since the captured lines are the result,
    // including those GatherBakeInput writes about objects and links it leaves out.
    LogCapture problems;
    if (const std::string problem = SettingsProblem(*surface); !problem.empty()) {
        Log(SurfaceName(*surface) + problem);
        return problems.Lines();
    }
    std::vector<Ref<OffMeshLink>> links;
    const detail::BakeInput in = GatherBakeInput(*surface, roots, links);
    if (std::find(in.walkable.begin(), in.walkable.end(), 1) == in.walkable.end()) {
        Log(SurfaceName(*surface) +
            "no walkable geometry (no object with nav \"walkable\" and a primitive mesh)");
        return problems.Lines();
    }
    BakeStatus status;
    // The built mesh is a temporary that is freed right after the test; only the outcome and the
    // logged lines matter.
    if (!detail::BuildNavMesh(in, status)) {
        Log(SurfaceName(*surface) + "bake failed: " + status.reason);
    }
    return problems.Lines();
}

}  // namespace pf
