#pragma once
// The navigation state of one run: the baked mesh, the enabled agents and
// obstacles, and the per-frame agent update. The runtime owns one; the
// navigation components reach it through Current().

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/navigation/navigation.h"

namespace pf {

class GameObject;
namespace detail {
struct NavMeshData;
struct AvoidCircle;
struct AvoidAgent;
}  // namespace detail

class NavigationWorld {
public:
    NavigationWorld();   // becomes the current one
    ~NavigationWorld();  // the previous one becomes current again
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    static NavigationWorld* Current();  // nullptr when none exists

    // Moves every enabled agent once by `deltaTime` seconds (0 = plan only),
    // in the order they were enabled.
    void Update(float deltaTime);

    // Builds a mesh from the loaded scenes with the surface's settings and
    // replaces the current one on success.
    BakeStatus Bake(NavMeshSurface& surface);
    // Drops the mesh when `surface` baked it.
    void DropMeshOf(const NavMeshSurface& surface);

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(const NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(const NavMeshObstacle& obstacle);

    // The current mesh, nullptr before the first successful bake.
    detail::NavMeshData* Mesh() const { return mesh.get(); }

private:
    std::unique_ptr<detail::NavMeshData> mesh;
    std::vector<Ref<NavMeshAgent>> agents;        // enable order
    std::vector<Ref<NavMeshObstacle>> obstacles;  // enable order
    uint32_t generation = 0;                      // bumps with every new mesh
    // Scratch of Update, kept so that a frame allocates nothing.
    std::vector<detail::AvoidCircle> circles;
    std::vector<detail::AvoidAgent> others;
    NavigationWorld* previous = nullptr;
};

// Bakes a throw-away mesh from the objects under `roots` (loaded or not) with
// the settings of the first NavMeshSurface among them and returns what a bake
// would log, one line per problem: unusable settings or geometry, no walkable
// geometry, links whose ends are off the mesh. Empty when all is well or no
// surface is there. Changes no world and no current mesh.
std::vector<std::string> CheckNavigation(std::span<GameObject* const> roots);

}  // namespace pf
