// Whole headless frames of shipped levels playing their scripted solution
// runs, and the scaling curves of the physics layer: frame cost against the
// number of static objects, of loose bodies and of triggers. Each reports the
// mean and the 99th percentile of the frame time (µs) as counters; the
// scaling curves also the cost per object (ns).
//
// The split of a level frame between the layer and Bullet itself comes from
// `perf record` over BM_LevelFrame (docs/performance.md).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame_times.h"
#include "game_types.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_timeline.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.f / 60.f;

void RegisterOnce() {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
}

// ---- shipped levels with their solution runs ----

void LevelFrame(benchmark::State& state, const char* level) {
    RegisterOnce();
    pf::SetLogFile("/dev/null");
    std::string pattern = (fs::temp_directory_path() / "pondhop-level-bench-XXXXXX").string();
    const std::string dataDir = mkdtemp(pattern.data());
    {
        auto prefs = pf::PrefDatabase::Open(dataDir, dataDir + "/secret.key");
        pf::SetCurrentPrefs(prefs.get());
        std::vector<std::string> errors;
        auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
        auto load = pf::InputTimeline::Load(std::string(PONDHOP_CONTENT_DIR) + "/demo/" + level + ".json");
        if (!runtime || !load.timeline || !runtime->Boot(level)) {
            state.SkipWithError("the level or its solution run does not load");
        } else {
            runtime->GetInput().AddSource(*load.timeline);
            bench::FrameTimes times;
            for (auto _ : state) {
                times.Time([&] { runtime->Frame(kDt); });
            }
            times.Report(state);
            runtime->GetInput().RemoveSource(*load.timeline);
        }
        runtime.reset();
        pf::SetCurrentPrefs(nullptr);
    }
    pf::SetLogFile("");
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

// 60 s of each solution run, frame by frame.
BENCHMARK_CAPTURE(LevelFrame, Platform_01, "Platform_01")->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Auticko_01, "Auticko_01")->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, Bludiste_01, "Bludiste_01")->Iterations(3600)->Unit(benchmark::kMicrosecond);

// ---- scaling curves ----

// A runtime over an empty scene, in a throw-away content folder.
class EmptyRun {
public:
    EmptyRun() {
        std::string pattern = (fs::temp_directory_path() / "pondhop-scaling-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"}]})";
        std::ofstream(dir + "/scenes/Init.json")
            << R"({"format": "pondhop-scene/1", "scene": "Init", "objects": []})";
        std::vector<std::string> errors;
        runtime = pf::Runtime::Create(dir, 1, errors);
        runtime->Boot("");
    }
    ~EmptyRun() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<pf::Runtime> runtime;
};

// Walks back and forth on the floor, asking for the ground first, as the frog does.
struct Walker : pf::Component {
    pf::CharacterController* controller = nullptr;
    int frame = 0;
    void OnUpdate() override {
        const pf::Vector3 feet = GetTransform().Position();
        pf::QueryOptions ground;
        ground.ignore = &GetGameObject();
        const bool grounded = pf::Physics::CheckSphere(feet + pf::Vector3{0, 0.1f, 0}, 0.2f, ground);
        const float x = (frame++ / 120) % 2 == 0 ? 0.05f : -0.05f;
        controller->Move({x, grounded ? -0.02f : -0.1f, 0.f});
    }
};

// Moves its object round a small circle: a collider moved by its transform.
struct Mover : pf::Component {
    float phase = 0;
    void OnUpdate() override {
        phase += kDt;
        GetTransform().SetLocalPosition(origin +
                                        pf::Vector3{0.2f * std::cos(phase), 0, 0.2f * std::sin(phase)});
    }
    pf::Vector3 origin;
};

struct World {
    int statics = 0;   // boxes lying still on a grid
    int movers = 0;    // boxes moved by their transforms every frame
    int bodies = 0;    // loose dynamic crates
    int triggers = 0;  // still sphere triggers the walker passes
};

pf::Vector3 GridPoint(int i, float spacing) {
    return {spacing * static_cast<float>(i % 100) - 50.f * spacing, 0.5f,
            spacing * static_cast<float>(i / 100) + 3.f};
}

void Build(const World& w) {
    pf::GameObject& floor = pf::GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<pf::BoxCollider>().size = {1000, 1, 1000};
    for (int i = 0; i < w.statics; ++i) {
        pf::GameObject& o = pf::GameObject::Create("Block");
        o.GetTransform().SetPosition(GridPoint(i, 2.f));
        o.AddComponent<pf::BoxCollider>();
    }
    for (int i = 0; i < w.movers; ++i) {
        pf::GameObject& o = pf::GameObject::Create("Platform");
        const pf::Vector3 p = GridPoint(i, 2.f) + pf::Vector3{1.f, 2.f, 0.f};
        o.GetTransform().SetPosition(p);
        o.AddComponent<pf::BoxCollider>();
        o.AddComponent<Mover>().origin = p;
    }
    for (int i = 0; i < w.bodies; ++i) {
        pf::GameObject& o = pf::GameObject::Create("Crate");
        o.GetTransform().SetPosition(GridPoint(i, 1.5f) + pf::Vector3{0.f, 3.f, -60.f});
        o.AddComponent<pf::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        o.AddComponent<pf::Rigidbody>();
    }
    for (int i = 0; i < w.triggers; ++i) {
        pf::GameObject& o = pf::GameObject::Create("Fly");
        o.GetTransform().SetPosition(
            {-2.f + 4.f * static_cast<float>(i) / std::max(w.triggers, 1), 0.5f, -1.f});
        auto& sphere = o.AddComponent<pf::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
    }
    pf::GameObject& frog = pf::GameObject::Create("Frog");
    frog.GetTransform().SetPosition({0, 0, -1.f});
    auto& controller = frog.AddComponent<pf::CharacterController>();
    controller.radius = 0.3f;
    controller.height = 1.f;
    controller.center = {0, 0.5f, 0};
    frog.AddComponent<Walker>().controller = &controller;
}

void Scaling(benchmark::State& state, const World& w, int counted) {
    EmptyRun run;
    Build(w);
    for (int i = 0; i < 120; ++i) {
        run.runtime->Frame(kDt);  // the crates settle
    }
    bench::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { run.runtime->Frame(kDt); });
    }
    times.Report(state, counted);
}

// Objects: nine in ten lie still, one in ten moves every frame.
void BM_ScalingObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scaling(state, World{n - n / 10, n / 10, 0, 0}, n);
}
BENCHMARK(BM_ScalingObjects)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void BM_ScalingBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scaling(state, World{0, 0, n, 0}, n);
}
BENCHMARK(BM_ScalingBodies)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void BM_ScalingTriggers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scaling(state, World{0, 0, 0, n}, n);
}
BENCHMARK(BM_ScalingTriggers)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
