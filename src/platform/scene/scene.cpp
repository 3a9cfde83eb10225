/*
 * Queues scene loads and carries them out one at a time, and turns templates into live objects.
 * LoadScene finds the scene in the current project, builds it completely and appends it to a
 * queue; ProcessQueuedLoads later hands each entry to the current world and then tells the
 * subscribers. The queue, the subscriptions, the active index and the failure flag share one
 * static state, which ResetScenes replaces whole. Instantiate bypasses the queue and gives its
 * copy to the current world before it returns.
 */
#include "platform/scene/scene.h"

#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_queue.h"

namespace pf {

namespace {
struct Pending {
    StagedScene scene;
    LoadMode mode;
};
struct Subscription {
    Ref<Component> owner;
    std::function<void(const SceneInfo&)> handler;
};
struct SceneState {
    // Stays -1 until a single-mode load is carried out; additive loads leave it alone.
    int activeIndex = -1;
    std::vector<Pending> queue;
    std::vector<Subscription> subscriptions;
    // Sticky: a refused load or too many loads in one frame sets it, and only ResetScenes clears
    // it.
    bool anyFailed = false;
};

SceneState& State() {
    static SceneState state;
    return state;
}

Status Refuse(std::string reason) {
    Log("SceneManager: " + reason);
    State().anyFailed = true;
    return {false, std::move(reason)};
}

void FireSceneLoaded(const SceneInfo& info) {
    auto& subs = State().subscriptions;
    std::erase_if(subs, [](const Subscription& s) { return !s.owner; });
    const auto copy = subs;  // handlers may subscribe
    for (const auto& s : copy) {
        // Tested again because an earlier handler in this round may have destroyed the owner. A
        // subscription added during the round is not in the copy and first hears of the next load.
        if (s.owner) {
            s.handler(info);
        }
    }
}
}  // namespace

Status SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    const Project& project = CurrentProject();
    const int index = project.BuildIndex(name);
    if (index < 0) {
        return Refuse("scene \"" + std::string(name) + "\" is not in the build list; nothing loaded");
    }
    return LoadScene(index, mode);
}

Status SceneManager::LoadScene(int buildIndex, LoadMode mode) {
    const Project& project = CurrentProject();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(project.buildList.size())) {
        return Refuse("build index " + std::to_string(buildIndex) + " is out of range (" +
                      std::to_string(project.buildList.size()) + " scenes); nothing loaded");
    }
    const BuildEntry& entry = project.buildList[static_cast<size_t>(buildIndex)];
    SceneBuild build = BuildSceneFile(project, entry.file, entry.name, buildIndex);
    if (!build.scene) {
        for (const auto& e : build.errors) {
            Log(e);
        }
        return Refuse("scene \"" + entry.name + "\" has errors; nothing loaded");
    }
    // The scene was built from the file as it stood at this call; only its adoption by the world
    // waits.
    State().queue.push_back({std::move(*build.scene), mode});
    return {true, ""};
}

const std::string& SceneManager::ActiveSceneName() {
    // The world records it as it adopts a scene loaded in single mode.
    static const std::string kNone;
    return World::HasCurrent() ? World::Current().ActiveSceneName() : kNone;
}
int SceneManager::ActiveSceneBuildIndex() {
    return State().activeIndex;
}
int SceneManager::SceneCountInBuild() {
    return static_cast<int>(CurrentProject().buildList.size());
}

std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& list = CurrentProject().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        return "";
    }
    return list[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::IsInBuild(std::string_view name) {
    return CurrentProject().BuildIndex(name) >= 0;
}

void SceneManager::OnSceneLoaded(Component& owner, std::function<void(const SceneInfo&)> handler) {
    State().subscriptions.push_back({Ref<Component>(&owner), std::move(handler)});
}

namespace detail {

void ProcessQueuedLoads() {
    auto& state = State();
    // Loads requested by callbacks of these loads join the end of the queue.
    // A scene whose loading requests itself again would never let the frame
    // end, so one frame takes a bounded number of loads.
    constexpr int kMaxLoadsPerFrame = 64;
    int loads = 0;
    while (!state.queue.empty()) {
        // Loads 1 to 64 run and the 65th pass gives up. Nothing has been taken off the queue at
        // that point, so the size in the log includes that 65th load.
        if (++loads > kMaxLoadsPerFrame) {
            Log("SceneManager: more than " + std::to_string(kMaxLoadsPerFrame) +
                " scene loads in one frame; the remaining " + std::to_string(state.queue.size()) +
                " are dropped (does a scene load itself as it loads?)");
            state.queue.clear();
            state.anyFailed = true;
            break;
        }
        // Taken out of the queue before any callback can run, since a callback that requests a
        // load appends to this same vector.
        Pending p = std::move(state.queue.front());
        state.queue.erase(state.queue.begin());
        // Copied now because the scene is moved away below, while the handlers still need its
        // name.
        const SceneInfo info{p.scene.name, p.scene.buildIndex, p.mode};
        if (p.mode == LoadMode::Single) {
            // Set before the adoption, so code that runs during it already sees the new index.
            state.activeIndex = info.buildIndex;
        }
        World::Current().AdoptScene(std::move(p.scene), p.mode == LoadMode::Single);
        FireSceneLoaded(info);
    }
}

void ResetScenes() {
    State() = SceneState{};
}

bool AnySceneLoadFailed() {
    return State().anyFailed;
}

}  // namespace detail

namespace {
GameObject* InstantiateCopy(const TemplateRef& tmpl, Transform* parent, const Vector3* position,
                            const Quaternion* rotation) {
    if (!tmpl) {
        Log("Instantiate: the template reference is empty; nothing created");
        return nullptr;
    }
    std::vector<std::string> errors;
    auto objects = BuildTemplateCopy(*tmpl.target, errors);
    if (objects.empty()) {
        for (const auto& e : errors) {
            Log(e);
        }
        Log("Instantiate: template \"" + tmpl.target->name + "\" could not be built");
        return nullptr;
    }
    // BuildObject appends a parent before its children, so the first object is the root of the
    // copy.
    std::unique_ptr<GameObject> root = std::move(objects.front());
    objects.erase(objects.begin());
    root->SetName(tmpl.target->name + "(Clone)");
    GameObject* result = root.get();
    Transform& t = result->GetTransform();
    if (parent) {
        t.SetParent(parent, false);
    }
    // Without a pose the copy keeps the transform written in the template. A given pose is applied
    // after the parent is set.
    if (position && rotation) {
        t.SetPositionAndRotation(*position, *rotation);
    }
    World::Current().AdoptInstance(std::move(root), std::move(objects));
    return result;
}
}  // namespace

GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent) {
    return InstantiateCopy(tmpl, parent, nullptr, nullptr);
}

GameObject* Instantiate(const TemplateRef& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return InstantiateCopy(tmpl, parent, &position, &rotation);
}

}  // namespace pf
