/*
 * Owns the loaded objects and carries their components through creation, enabling, start, updates,
 * disabling and destruction. Scenes, instances, activations and added components meet in
 * CreateAndEnable, which enters new components in the update lists and queues their first start;
 * RunList then calls those that are enabled and started. Destroy requests wait for RunDestroys,
 * while a single-mode AdoptScene destroys the old roots at once. The update lists hold raw
 * pointers that Forget nulls out, and the queues hold Refs that are checked before use. Routines
 * are coroutines kept in order of id and resumed by RunRoutines, which also drops the finished
 * records.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace pf {

struct World::RoutineRecord {
    // Ids rise with each push_back and erasing keeps the order, so the vector stays sorted by id
    // and can be binary searched.
    uint64_t id;
    Routine::Handle handle;
    Component* owner;  // routines are stopped before their owner is deleted
    // True while the coroutine body is on the call stack. A stop in that time sets finished and
    // leaves the destroying of the handle to ResumeRoutine.
    bool running = false;
    // Set on normal completion and on a stop. The record itself stays until a normal RunRoutines
    // pass erases it.
    bool finished = false;
};

namespace {
// Head of a chain of worlds linked through previous; null when no world is installed.
World* current = nullptr;

void RemoveFrom(std::vector<Component*>& list, const Component* c) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) {
        *it = nullptr;  // compacted after the frame so iteration stays valid
    }
}

void Compact(std::vector<Component*>& list) {
    std::erase(list, nullptr);
}
}  // namespace

// Worlds nest: the new one hides the current one until its destructor puts it back, so they have
// to be destroyed in reverse order of creation.
World::World() : previous(current) {
    current = this;
    detail::HierarchyChanged();
}

World::~World() {
    // Tear down without callbacks: the run is over.
    for (auto& r : routines) {
        // Finished routines have had their handle destroyed and nulled already.
        if (r.handle) {
            r.handle.destroy();
        }
    }
    // Coroutine frames go before the objects because their locals may still point at components.
    // This world stays current until both are gone.
    routines.clear();
    objects.clear();
    current = previous;
    detail::HierarchyChanged();
}

World& World::Current() {
    if (!current) {
        Log("World: no world is installed");
        std::abort();
    }
    return *current;
}

bool World::HasCurrent() {
    return current != nullptr;
}

// ---- building ----

GameObject& World::CreateObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    // The reference stays valid after the move below, since moving a unique_ptr does not move the
    // object it owns.
    GameObject& ref = *object;
    ref.inWorld = true;
    ref.sceneName = activeSceneName;
    objects.push_back(std::move(object));
    roots.push_back(&ref);
    detail::HierarchyChanged();
    return ref;
}

void World::AddRoot(GameObject& object) {
    if (std::find(roots.begin(), roots.end(), &object) == roots.end()) {
        roots.push_back(&object);
        detail::HierarchyChanged();
    }
}

// The object is taken out first, so index counts positions in the list without it. With roots A,
// B, C, inserting A at 2 gives B, C, A; an index of 9 is clamped to the end and gives the same.
void World::InsertRoot(GameObject& object, size_t index) {
    RemoveRoot(object);
    roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots.size())), &object);
    detail::HierarchyChanged();
}

void World::RemoveRoot(GameObject& object) {
    std::erase(roots, &object);
    detail::HierarchyChanged();
}

// Lists components parent first, then children in order. An inactive object cuts off its whole
// subtree. Ancestors of the starting object are not looked at here; CreateAndEnable checks
// ActiveInHierarchy for that.
void World::CollectActive(GameObject& object, std::vector<Component*>& out) {
    if (!object.activeSelf) {
        return;
    }
    for (auto& c : object.components) {
        out.push_back(c.get());
    }
    for (Transform* child : object.transform.children) {
        CollectActive(child->GetGameObject(), out);
    }
}

void World::CreateAndEnable(std::vector<Component*>& components, bool sortByPriority) {
    if (sortByPriority) {
        // Lower priorities are created first, and components without a type count as 0. The sort
        // has to be stable so that equal priorities keep tree order: 0, -10, 0 becomes -10
        // followed by the two zeros in their old order.
        std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
            const int pa = a->type ? a->type->createPriority : 0;
            const int pb = b->type ? b->type->createPriority : 0;
            return pa < pb;
        });
    }
    // Creations first, then enables; a callback may deactivate or destroy
    // what comes later, so every step re-checks through a reference.
    std::vector<Ref<Component>> refs(components.begin(), components.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->created || c->destroyRequested || !c->owner->ActiveInHierarchy()) {
            continue;
        }
        // Set before OnCreate so that a callback which activates the object again cannot create
        // the component twice.
        c->created = true;
        c->order = NextOrder();
        if (c->type) {
            if (c->type->hasUpdate) {
                // Joining a list before OnStart is harmless to the order of callbacks, because
                // RunList skips components that have not started.
                updates.push_back(c);
            }
            if (c->type->hasFixedUpdate) {
                fixedUpdates.push_back(c);
            }
            if (c->type->hasLateUpdate) {
                lateUpdates.push_back(c);
            }
        } else {
            // Unregistered helpers: call every hook (the base ones are empty).
            updates.push_back(c);
            fixedUpdates.push_back(c);
            lateUpdates.push_back(c);
        }
        c->OnCreate();
    }
    // Components created earlier skip the first loop and are just enabled again here. One that
    // turned itself off in OnCreate is skipped, and one already enabled through
    // OnComponentEnabledChanged is caught by enableCalled.
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || !c->created || c->destroyRequested || !c->enabled || c->enableCalled ||
            !c->owner->ActiveInHierarchy()) {
            continue;
        }
        c->enableCalled = true;
        c->OnEnable();
        QueueStart(*c);
    }
}

// A component toggled off and on before its start is queued once, and one that has started is not
// queued again, so OnStart runs at most once.
void World::QueueStart(Component& c) {
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        pendingStarts.emplace_back(&c);
    }
}

void World::AdoptScene(StagedScene scene, bool single) {
    if (single) {
        // Changed before the unload, so objects that OnDisable or OnDestroy handlers create
        // meanwhile join the new scene. They are not in the unload list and survive the swap.
        activeSceneName = scene.name;
        // Collected first because DestroyNow edits roots, and held as Refs because one root's
        // callbacks may destroy another.
        std::vector<Ref<GameObject>> unload;
        for (GameObject* root : roots) {
            if (!root->persistent) {
                unload.emplace_back(root);
            }
        }
        for (auto& ref : unload) {
            if (GameObject* o = ref.Get()) {
                DestroyNow(*o);
            }
        }
    }
    std::vector<Component*> components;
    // The whole scene is entered in the world before the first callback runs, so an OnCreate can
    // find objects that come later in the scene.
    for (auto& object : scene.objects) {
        object->inWorld = true;
        object->sceneName = scene.name;
    }
    for (GameObject* root : scene.roots) {
        roots.push_back(root);
    }
    detail::HierarchyChanged();
    for (auto& object : scene.objects) {
        objects.push_back(std::move(object));
    }
    for (GameObject* root : scene.roots) {
        CollectActive(*root, components);
    }
    // Priorities are compared across all active components of the scene; AdoptInstance keeps plain
    // tree order instead.
    CreateAndEnable(components, true);
}

void World::AdoptInstance(std::unique_ptr<GameObject> root,
                          std::vector<std::unique_ptr<GameObject>> descendants) {
    GameObject& r = *root;
    const bool isRoot = r.transform.parent == nullptr;
    r.inWorld = true;
    // A name that is already set is kept. Otherwise the copy takes its parent's scene, and the
    // descendants follow the root either way.
    if (r.sceneName.empty()) {
        r.sceneName = r.transform.parent ? r.transform.parent->GetGameObject().sceneName : "";
    }
    for (auto& d : descendants) {
        d->inWorld = true;
        d->sceneName = r.sceneName;
    }
    objects.push_back(std::move(root));
    for (auto& d : descendants) {
        objects.push_back(std::move(d));
    }
    // A copy with a parent is reached through that parent and must not be listed as a root too.
    if (isRoot) {
        roots.push_back(&r);
    }
    detail::HierarchyChanged();
    if (r.ActiveInHierarchy()) {
        std::vector<Component*> components;
        CollectActive(r, components);
        CreateAndEnable(components, false);
    }
}

// ---- activation ----

void World::OnActivationChanged(GameObject& object, bool nowActive) {
    if (!object.inWorld) {
        return;
    }
    if (nowActive) {
        // Components activated for the first time get OnCreate and OnEnable; those created before
        // get OnEnable alone. If an ancestor is still inactive, CreateAndEnable skips them.
        std::vector<Component*> components;
        CollectActive(object, components);
        CreateAndEnable(components, false);
    } else {
        Deactivate(object);
    }
}

void World::Deactivate(GameObject& object) {
    // Same depth-first order as activation.
    std::vector<Ref<Component>> refs;
    detail::VisitDepthFirst(object, true, [&](const GameObject& o) {
        for (auto& c : o.components) {
            refs.emplace_back(c.get());
        }
        return false;
    });
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c) {
            continue;
        }
        // Routines end when the object goes inactive, whether or not the component was enabled.
        // Switching off just the component, in OnComponentEnabledChanged, leaves them running.
        StopRoutines(*c);
        if (c->enableCalled) {
            c->enableCalled = false;
            c->OnDisable();
        }
    }
}

void World::OnComponentAdded(Component& c) {
    // On an inactive or detached object nothing happens yet; the component is picked up by
    // CollectActive when the object is activated or adopted.
    if (c.owner->inWorld && c.owner->ActiveInHierarchy()) {
        std::vector<Component*> one{&c};
        CreateAndEnable(one, false);
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    // Before creation or while inactive the flag alone is enough, since CreateAndEnable reads it
    // later. Afterwards enableCalled pairs the callbacks, so setting the same value twice does
    // nothing.
    if (!c.created || !c.owner->ActiveInHierarchy()) {
        return;
    }
    if (c.enabled && !c.enableCalled) {
        c.enableCalled = true;
        c.OnEnable();
        QueueStart(c);
    } else if (!c.enabled && c.enableCalled) {
        c.enableCalled = false;
        c.OnDisable();
    }
}

void World::MarkPersistent(GameObject& object) {
    if (object.transform.parent) {
        Log("World: only root objects can be kept across scene loads (\"" + object.name + "\" has a parent)");
        return;
    }
    // AdoptScene tests this flag on roots alone, which is why objects with a parent are turned
    // away above; children stay with their root.
    object.persistent = true;
    object.sceneName = "DontDestroyOnLoad";
    detail::VisitDepthFirst(object, true, [](const GameObject& o) {
        const_cast<GameObject&>(o).sceneName = "DontDestroyOnLoad";
        return false;
    });
}

// ---- destruction ----

void World::RequestDestroy(GameObject& object, double delay, bool realTime) {
    if (object.destroyRequested) {
        return;
    }
    // A delayed request stores a deadline and leaves destroyRequested unset, so the object lives
    // on normally and can still be destroyed sooner. At game time 10 a delay of 2.5 falls due at
    // 12.5. Zero and negative delays go straight to the queue.
    if (delay > 0) {
        const double now = realTime ? Time::RealTime() : Time::GameTime();
        delayedDestroys.push_back({Ref<GameObject>(&object), now + delay, realTime});
        return;
    }
    object.destroyRequested = true;
    destroyQueue.emplace_back(&object);
}

void World::RequestDestroy(Component& component) {
    if (component.destroyRequested) {
        return;
    }
    // Blocks a pending OnCreate, OnEnable or OnStart. A component that is already running still
    // gets its updates until RunDestroys.
    component.destroyRequested = true;
    detail::HierarchyChanged();
    componentDestroyQueue.emplace_back(&component);
}

// Must run before the component is deleted, because the update lists and routine records hold raw
// pointers to it.
void World::Forget(Component& c) {
    StopRoutines(c);
    RemoveFrom(updates, &c);
    RemoveFrom(fixedUpdates, &c);
    RemoveFrom(lateUpdates, &c);
    listsDirty = true;
}

void World::DestroyComponentNow(Component& c) {
    // OnDisable goes to components whose OnEnable ran and OnDestroy to those whose OnCreate ran.
    // The caller deletes the component afterwards.
    if (c.enableCalled) {
        c.enableCalled = false;
        c.OnDisable();
    }
    if (c.created) {
        c.OnDestroy();
    }
    Forget(c);
}

void World::DestroyNow(GameObject& object) {
    // Disable everything below first, then destroy, so OnDestroy sees a
    // consistent, fully disabled tree.
    object.destroyRequested = true;
    Deactivate(object);
    std::vector<GameObject*> tree;
    detail::VisitDepthFirst(object, true, [&](const GameObject& o) {
        tree.push_back(const_cast<GameObject*>(&o));
        return false;
    });
    for (GameObject* o : tree) {
        o->destroyRequested = true;
        for (auto& c : o->components) {
            if (c->created) {
                c->OnDestroy();
            }
            Forget(*c);
        }
    }
    // Unlinks the top object so that neither its parent nor roots keeps a pointer to it once it is
    // deleted below.
    if (Transform* parent = object.transform.parent) {
        std::erase(parent->children, &object.transform);
        object.transform.parent = nullptr;
    } else {
        RemoveRoot(object);
    }
    detail::HierarchyChanged();
    // The set lets a single pass over objects delete the whole tree, however large it is.
    const std::unordered_set<GameObject*> dead(tree.begin(), tree.end());
    std::erase_if(objects, [&](const std::unique_ptr<GameObject>& p) { return dead.count(p.get()) > 0; });
}

void World::RunDestroys() {
    // Both clocks are read once, so all delayed entries are judged against the same moment.
    const double game = Time::GameTime();
    const double real = Time::RealTime();
    for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
        GameObject* o = it->object.Get();
        const bool due = it->realTime ? real >= it->at : game >= it->at;
        if (!o) {
            it = delayedDestroys.erase(it);
        } else if (due) {
            o->destroyRequested = true;
            destroyQueue.emplace_back(o);
            it = delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may request more destroys (OnDestroy handlers); drain them.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        // Each batch is moved to a local so that requests made by its callbacks land in the
        // emptied queue and are met on the next round. Components go before objects, and the Refs
        // skip what an earlier step already deleted.
        auto components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) {
                DestroyComponentNow(*c);
                auto& list = c->owner->components;
                std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
                detail::HierarchyChanged();
            }
        }
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : queue) {
            if (GameObject* o = ref.Get()) {
                DestroyNow(*o);
            }
        }
    }
    // Entries may be removed here because the update passes are over; during RunList this would
    // shift the indices under the loop.
    if (listsDirty) {
        Compact(updates);
        Compact(fixedUpdates);
        Compact(lateUpdates);
        listsDirty = false;
    }
}

// ---- frame phases ----

void World::RunPendingStarts() {
    // Starts queued while running these (objects made in OnStart) run too.
    for (size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i].Get();
        if (!c) {
            continue;
        }
        // Cleared even when the start is skipped, so a component disabled in the meantime is
        // queued again by its next enable.
        c->startQueued = false;
        if (!c->started && c->enableCalled && !c->destroyRequested) {
            // Set before OnStart, so toggling the component inside it does not queue a second
            // start.
            c->started = true;
            c->OnStart();
        }
    }
    pendingStarts.clear();
}

template <class F>
void World::RunList(std::vector<Component*>& list, F&& call) {
    // Index loop: callbacks may append (new components) or null out entries.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // enableCalled implies enabled and active in the world.
        if (c && c->enableCalled && c->started) {
            call(*c);
        }
    }
}

void World::RunFixedUpdates() {
    RunList(fixedUpdates, [](Component& c) { c.OnFixedUpdate(); });
}

void World::RunUpdates() {
    RunList(updates, [](Component& c) { c.OnUpdate(); });
}

void World::RunLateUpdates() {
    RunList(lateUpdates, [](Component& c) { c.OnLateUpdate(); });
}

// ---- routines ----

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Release hands the coroutine over, so from here each path has to store the handle or destroy
    // it.
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    if (!owner.owner->ActiveInHierarchy() || owner.destroyRequested) {
        Log("Routine: \"" + owner.TypeName() + "\" on \"" + owner.Name() +
            "\" cannot start a routine while its object is inactive");
        h.destroy();
        return {};
    }
    const uint64_t id = nextRoutineId++;
    routines.push_back({id, h, &owner});
    // The first step runs right now, inside the caller, so the returned handle may name a routine
    // that has already finished.
    ResumeRoutine(routines.size() - 1);
    return RoutineHandle(id);
}

void World::ResumeRoutine(size_t index) {
    routines[index].running = true;
    // Copied out because starting another routine inside resume may reallocate the vector and move
    // the record.
    Routine::Handle h = routines[index].handle;
    h.resume();
    // The body may have started routines: the vector may have moved, indices did not.
    RoutineRecord& r = routines[index];
    r.running = false;
    // Covers both the body running to its end and a stop requested from within. The frame can be
    // destroyed at this point because it is suspended again.
    if (h.done() || r.finished) {
        r.finished = true;
        h.destroy();
        r.handle = {};
    }
}

void World::StopRoutine(uint64_t id) {
    // The search gives the first id not below the wanted one, so the id must be compared too:
    // among 3, 5 and 8, looking for 6 lands on 8 and nothing is stopped.
    auto it = std::lower_bound(routines.begin(), routines.end(), id,
                               [](const RoutineRecord& r, uint64_t v) { return r.id < v; });
    if (it == routines.end() || it->id != id || it->finished) {
        return;
    }
    it->finished = true;
    // Destroying a coroutine that is not suspended is undefined behaviour, so a routine that stops
    // itself is cleaned up by ResumeRoutine.
    if (!it->running) {
        it->handle.destroy();
        it->handle = {};
    }
}

void World::StopRoutines(const Component& owner) {
    for (auto& r : routines) {
        if (r.owner == &owner && !r.finished) {
            r.finished = true;
            if (!r.running) {
                r.handle.destroy();
                r.handle = {};
            }
        }
    }
}

bool World::RoutineRunning(uint64_t id) const {
    auto it = std::lower_bound(routines.begin(), routines.end(), id,
                               [](const RoutineRecord& r, uint64_t v) { return r.id < v; });
    return it != routines.end() && it->id == id && !it->finished;
}

size_t World::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](const RoutineRecord& r) { return !r.finished; }));
}

bool World::RoutineReady(const RoutineRecord& r) const {
    const auto& p = r.handle.promise();
    const uint64_t frame = Time::FrameCount();
    // Holds a routine back until a later frame than afterFrame: with 7 it can resume in frame 8 at
    // the earliest, even if its wait is already over.
    if (frame <= p.afterFrame) {
        return false;
    }
    switch (p.waitKind) {
        case WaitKind::EndOfFrame:
            return inEndOfFrame;
        case WaitKind::None:
        case WaitKind::NextFrame:
            return !inEndOfFrame;
        case WaitKind::GameSeconds:
            return !inEndOfFrame && Time::GameTime() >= p.until;
        case WaitKind::RealSeconds:
            return !inEndOfFrame && Time::RealTime() >= p.until;
        case WaitKind::Until:
            // Comparing with conditionValue lets one kind of wait serve both senses, waiting for
            // the condition to become true or to become false.
            return !inEndOfFrame && p.condition() == p.conditionValue;
        case WaitKind::Routine:
            // Finished, stopped and already erased routines all count as not running, so each of
            // them ends the wait.
            return !inEndOfFrame && !RoutineRunning(p.awaited);
    }
    return false;
}

void World::RunRoutines(bool endOfFrame) {
    // RoutineReady reads this flag, so it has to be set before the loop.
    inEndOfFrame = endOfFrame;
    // Routines started during this pass already ran their first step.
    const size_t count = routines.size();
    // Routines are visited in order of id. If routine 4 waits for routine 5 and 5 ends in this
    // pass, 4 was checked before that and resumes in the next normal pass at the earliest.
    for (size_t i = 0; i < count; ++i) {
        if (routines[i].finished || routines[i].running || !RoutineReady(routines[i])) {
            continue;
        }
        ResumeRoutine(i);
    }
    inEndOfFrame = false;
    if (!endOfFrame) {
        // The end-of-frame pass leaves finished records in place for the next normal pass to
        // erase. Erasing after the loop keeps its indices valid.
        std::erase_if(routines, [](const RoutineRecord& r) { return r.finished && !r.running; });
    }
}

}  // namespace pf
