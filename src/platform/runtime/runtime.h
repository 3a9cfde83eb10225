#pragma once
// One run of the game: the project, the world, input and the frame loop.
//
// A frame, in order:
//   1. clock advances (real time by the given step, game time by step × scale)
//   2. input: sources polled, edges and axes derived
//   3. first-enables (OnStart) of components waiting for them
//   4. fixed steps: 0…n of the fixed step while game time is owed (capped
//      per frame); each runs OnFixedUpdate, then the physics hooks (contacts)
//   5. OnUpdate, then navigation agents move once by the frame time
//   6. routines waiting for frames, seconds, conditions or other routines
//   7. OnLateUpdate
//   8. routines waiting for the end of the frame
//   9. deferred destroys (due delayed destroys included)
//  10. queued scene loads, in request order

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/scene/project.h"
#include "platform/scene/scene.h"

namespace pf {

class NavigationWorld;

class Runtime {
public:
    // Reads <contentDir>/project.json and installs the project, a fresh world,
    // clock and scene state, and input with the project's map. nullptr with
    // the reasons in `errors` when the project cannot be used.
    static std::unique_ptr<Runtime> Create(const std::string& contentDir, uint32_t seed,
                                           std::vector<std::string>& errors);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads the first scene at once ("" = build index 0). Its creations and
    // enables run now; its first-enables at the start of frame 1.
    Status Boot(std::string_view scene);
    void Frame(float unscaledDeltaTime);  // seconds of real time, >= 0

    // Physics and other simulations step here, once per fixed step, after OnFixedUpdate.
    void AddFixedStepHook(std::function<void(float)> hook) { fixedStepHooks.push_back(std::move(hook)); }

    const Project& GetProject() const { return *project; }
    World& GetWorld() { return *world; }
    InputSystem& GetInput() { return *input; }

private:
    Runtime() = default;

    std::unique_ptr<Project> project;
    std::unique_ptr<World> world;
    std::unique_ptr<NavigationWorld> navigation;  // destroyed before the world
    PhysicsWorldPtr physics;                      // destroyed before the world
    std::unique_ptr<InputSystem> input;
    std::vector<std::function<void(float)>> fixedStepHooks;
    double fixedAccumulator = 0;
};

}  // namespace pf
