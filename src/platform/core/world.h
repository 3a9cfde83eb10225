#pragma once
// The set of loaded objects and the lifecycle that drives them. One World is
// current at a time (the runtime's); game code reaches it through the free
// functions of object.h, scene.h and time.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace pf {

class Component;
class GameObject;

// Objects built by the scene loader, not yet part of the world.
struct StagedScene {
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> objects;  // creation (file) order
    std::vector<GameObject*> roots;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();  // the installed world; aborts when none is
    static bool HasCurrent();

    // Scene swap: unloads every non-kept root when `single`, then adds the
    // staged objects and runs their creations, then their enables. First-enables
    // run at the start of the next frame.
    void AdoptScene(StagedScene scene, bool single);
    // Adds a detached object tree (a template copy) and runs its creation and
    // enable at once.
    void AdoptInstance(std::unique_ptr<GameObject> root,
                       std::vector<std::unique_ptr<GameObject>> descendants);
    GameObject& CreateObject(std::string name);
    // The scene that objects created at run time join: the last one loaded
    // in single mode ("" before the first).
    const std::string& ActiveSceneName() const { return activeSceneName; }

    // Frame phases, in the order the runtime calls them.
    void RunPendingStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunRoutines(bool endOfFrame);
    void RunLateUpdates();
    void RunDestroys();

    // Lifecycle plumbing used by GameObject and Component.
    void OnActivationChanged(GameObject& object, bool nowActive);
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void RequestDestroy(GameObject& object, double delay, bool realTime);
    void RequestDestroy(Component& component);
    void MarkPersistent(GameObject& object);

    const std::vector<GameObject*>& Roots() const { return roots; }
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void InsertRoot(GameObject& object, size_t index);

    // Routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Component& owner);
    bool RoutineRunning(uint64_t id) const;
    bool InEndOfFramePhase() const { return inEndOfFrame; }
    size_t RoutineCount() const;

    uint64_t NextOrder() { return ++orderCounter; }

private:
    struct RoutineRecord;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
        bool realTime;
    };

    template <class F>
    static void RunList(std::vector<Component*>& list, F&& call);
    void CollectActive(GameObject& object, std::vector<Component*>& out);
    void CreateAndEnable(std::vector<Component*>& components, bool sortByPriority);
    void Deactivate(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Forget(Component& component);
    void QueueStart(Component& component);
    void ResumeRoutine(size_t index);
    bool RoutineReady(const RoutineRecord& r) const;

    std::vector<std::unique_ptr<GameObject>> objects;  // every object in the world
    std::vector<GameObject*> roots;
    std::vector<Component*> updates;
    std::vector<Component*> fixedUpdates;
    std::vector<Component*> lateUpdates;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<RoutineRecord> routines;
    uint64_t nextRoutineId = 1;
    uint64_t orderCounter = 0;
    std::string activeSceneName;
    bool inEndOfFrame = false;
    bool listsDirty = false;
    World* previous = nullptr;
};

}  // namespace pf
