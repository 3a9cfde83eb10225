// One physics step of a level-sized world — an 8192-triangle ground, the
// character capsule, a four-wheeled car and 30 loose crates — through the
// engine layer and, for the overhead ratio, the same world built with raw
// Bullet calls from the same description (tests/platform/physics_twin.h; the
// physics tests check that the two agree). Also one capsule Move on that
// ground. Counters: mean_us and p99_us per step.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/platform/physics_twin.h"
#include "frame_times.h"
#include "platform/runtime/runtime.h"

namespace fs = std::filesystem;

namespace {

// A runtime over a throw-away content folder, with the twin level built in it.
class LayerWorld {
public:
    explicit LayerWorld(const pondhop::twin::Description& d) {
        std::string pattern = (fs::temp_directory_path() / "physics_bench_XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"}]})";
        std::ofstream(dir + "/scenes/Init.json")
            << R"({"format": "pondhop-scene/1", "scene": "Init", "objects": []})";
        std::vector<std::string> errors;
        runtime = pf::Runtime::Create(dir, 1, errors);
        runtime->Boot("");
        level = std::make_unique<pondhop::twin::LayerTwin>(d);
        pf::PhysicsWorld::Current()->Sync();
    }
    ~LayerWorld() {
        level.reset();
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string dir;
    std::unique_ptr<pf::Runtime> runtime;
    std::unique_ptr<pondhop::twin::LayerTwin> level;
};

pondhop::twin::Description Driving() {
    pondhop::twin::Description d;
    d.rearTorque = 1.f;
    return d;
}

void BM_LayerStep(benchmark::State& state) {
    const auto d = Driving();
    LayerWorld level(d);
    pf::PhysicsWorld& physics = *pf::PhysicsWorld::Current();
    bench::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { physics.Step(d.step); });
    }
    times.Report(state);
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    pondhop::twin::RawTwin level(Driving());
    bench::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { level.Step(); });
    }
    times.Report(state);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// A grounded walking Move on the 8192-triangle ground (three phases, a step attempt).
void BM_CapsuleMove(benchmark::State& state) {
    LayerWorld level(Driving());
    pf::CharacterController& controller = *level.level->capsule;
    controller.Move({0, -0.02f, 0});
    float x = 0.05f;
    for (auto _ : state) {
        controller.Move({x, -0.02f, 0});
        x = -x;
    }
}
BENCHMARK(BM_CapsuleMove)->Unit(benchmark::kMicrosecond);

}  // namespace
