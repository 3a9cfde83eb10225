// The navigation scene components other than the agent, and their registration.

#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_world.h"

namespace pf {

// Without a running world the refusal is both logged and returned, so callers that ignore the
// status, like OnEnable, still leave a trace.
BakeStatus NavMeshSurface::Bake() {
    NavigationWorld* world = NavigationWorld::Current();
    if (!world) {
        Log("NavMeshSurface \"" + Name() + "\": no navigation world is running; bake refused");
        return {false, "no navigation world is running"};
    }
    return world->Bake(*this);
}

// Bakes on the first enable only. The flag is set before baking, so a failed bake is not repeated
// at the next enable; Bake can still be called directly.
void NavMeshSurface::OnEnable() {
    if (!baked) {
        baked = true;
        Bake();
    }
}

// The world may already be gone when the scene is torn down, hence the check.
void NavMeshSurface::OnDestroy() {
    if (NavigationWorld* world = NavigationWorld::Current()) {
        world->DropMeshOf(*this);
    }
}

// The field names are plain strings, so renaming a member in C++ does not change the name it is
// reflected under.
void NavMeshSurface::Reflect(Fields<NavMeshSurface>& f) {
    f.Add("agentRadius", &NavMeshSurface::agentRadius)
        .Add("agentHeight", &NavMeshSurface::agentHeight)
        .Add("maxSlope", &NavMeshSurface::maxSlope)
        .Add("stepHeight", &NavMeshSurface::stepHeight)
        .Add("cellSize", &NavMeshSurface::cellSize)
        .Add("cellHeight", &NavMeshSurface::cellHeight);
}

// A link has no meaningful default ends, so both are required while the rest may be omitted.
void OffMeshLink::Reflect(Fields<OffMeshLink>& f) {
    f.Required("start", &OffMeshLink::start)
        .Required("end", &OffMeshLink::end)
        .Add("biDirectional", &OffMeshLink::biDirectional)
        .Add("radius", &OffMeshLink::radius);
}

Vector3 NavMeshObstacle::WorldCenter() const {
    return GetTransform().TransformPoint(center);
}

// Pairs with OnDisable, so the world lists an obstacle only while it is enabled.
void NavMeshObstacle::OnEnable() {
    if (NavigationWorld* world = NavigationWorld::Current()) {
        world->AddObstacle(*this);
    }
}

void NavMeshObstacle::OnDisable() {
    if (NavigationWorld* world = NavigationWorld::Current()) {
        world->RemoveObstacle(*this);
    }
}

void NavMeshObstacle::Reflect(Fields<NavMeshObstacle>& f) {
    f.Add("radius", &NavMeshObstacle::radius).Add("center", &NavMeshObstacle::center);
}

void RegisterNavigationTypes(TypeRegistry& registry) {
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
    registry.Register<OffMeshLink>("OffMeshLink");
}

}  // namespace pf
