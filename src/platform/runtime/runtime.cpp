/*
 * Builds one run of the game, starts its first scene and advances it frame by frame. Create loads
 * the project and input map, then installs the project, scene state, clock, random seed and input,
 * which are reached through global accessors. Boot loads the opening scene without waiting for a
 * frame. Frame moves the clock first, since later stages use its delta times, and handles destroys
 * and queued loads last.
 */
#include "platform/runtime/runtime.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/navigation/navigation_world.h"
#include "platform/runtime/engine_registry.h"
#include "platform/scene/scene_queue.h"
#include "platform/services/adverts.h"
#include "platform/services/store_service.h"
#include "platform/services/web.h"
#include "platform/services/xr.h"
#include "platform/ui/ui_events.h"

namespace pf {

std::unique_ptr<Runtime> Runtime::Create(const std::string& contentDir, uint32_t seed,
                                         std::vector<std::string>& errors) {
    RegisterEngineTypes();
    auto project = Project::Load(contentDir, errors);
    if (!project) {
        return nullptr;
    }
    std::optional<InputMap> map;
    if (project->input.is_null()) {
        map = DefaultInputMap();
    } else {
        std::vector<std::string> inputErrors;
        map = InputMap::FromJson(project->input, inputErrors);
        for (auto& e : inputErrors) {
            errors.push_back("project error: project.json: " + e);
        }
        if (!map) {
            return nullptr;
        }
    }
    // Both nullptr returns lie above this point, so a failed Create leaves the current project,
    // scenes and clock as they were.
    std::unique_ptr<Runtime> rt(new Runtime());
    rt->project = std::make_unique<Project>(std::move(*project));
    // Taken after the move to the heap, so the address stays valid as long as the Runtime lives.
    SetCurrentProject(rt->project.get());
    detail::ResetScenes();
    detail::CurrentClock() = detail::Clock{};
    detail::CurrentClock().fixedDeltaTime = rt->project->fixedDeltaTime;
    Random::Seed(seed);
    rt->world = std::make_unique<World>();
    rt->navigation = std::make_unique<NavigationWorld>();
    rt->physics = CreatePhysicsWorld(rt->project->fixedDeltaTime);
    rt->AddFixedStepHook([physics = rt->physics.get()](float dt) { StepPhysicsWorld(*physics, dt); });
    rt->input = std::make_unique<InputSystem>(std::move(*map));
    InputSystem::SetCurrent(rt->input.get());
    return rt;
}

// Navigation and physics go before the world, and input after it. The current input is cleared
// only if it is still this one, so another Runtime's input stays installed. The project is freed
// after this body, once it is no longer the current one.
Runtime::~Runtime() {
    navigation.reset();
    physics.reset();
    world.reset();
    if (InputSystem::Current() == input.get()) {
        InputSystem::SetCurrent(nullptr);
    }
    input.reset();
    detail::ResetScenes();
    SetCurrentProject(nullptr);
}

Status Runtime::Boot(std::string_view scene) {
    Status status = scene.empty() ? SceneManager::LoadScene(0) : SceneManager::LoadScene(scene);
    if (status) {
        detail::ProcessQueuedLoads();
    }
    return status;
}

void Runtime::Frame(float unscaledDeltaTime) {
    auto& clock = detail::CurrentClock();
    // NaN, infinite and negative times count as 0; the frame still runs its stages.
    const float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0 ? unscaledDeltaTime : 0.f;
    ++clock.frameCount;
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.realTime += dt;
    clock.gameTime += clock.deltaTime;

    input->BeginFrame(static_cast<int>(clock.frameCount), clock.realTime, dt);
    // UI clicks the input timeline scripted, by object path.
    for (const std::string& path : Input::TakeUiClicks()) {
        ui::ClickByPath(path);
    }
    // Headset state and the answers of the platform services, on this thread.
    detail::XrFrame();
    detail::PumpStore();
    detail::PumpAdverts();
    detail::PumpWeb();
    world->RunPendingStarts();

    // Game time is owed here and paid in whole steps: 0.05 s with a 0.02 s step runs two and
    // carries 0.01 s into the next frame.
    fixedAccumulator += clock.deltaTime;
    const double step = clock.fixedDeltaTime;
    int steps = 0;
    // A tiny tolerance keeps 60 Hz frames with a 1/60 step at exactly one step each.
    while (fixedAccumulator + 1e-9 >= step && steps < project->maxFixedStepsPerFrame) {
        clock.inFixedStep = true;
        world->RunFixedUpdates();
        for (auto& hook : fixedStepHooks) {
            hook(clock.fixedDeltaTime);
        }
        clock.inFixedStep = false;
        fixedAccumulator -= step;
        ++steps;
    }
    // With a cap of 5 and a 0.02 s step, 0.5 s owed runs five steps, leaves 0.4 s and is cut to
    // 0.02 s, one step for the next frame.
    if (steps == project->maxFixedStepsPerFrame && fixedAccumulator > step) {
        fixedAccumulator = step;  // drop owed time rather than spiral on a slow frame
    }

    world->RunUpdates();
    navigation->Update(clock.deltaTime);
    world->RunRoutines(false);
    world->RunLateUpdates();
    world->RunRoutines(true);
    world->RunDestroys();
    detail::ProcessQueuedLoads();
}

}  // namespace pf
