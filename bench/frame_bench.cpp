// Whole headless frames: every shipped level played by its scripted solution
// (content/demo/<Level>.json), the "Benchmark" scene when the content has it,
// and scenes of 100 … 10,000 objects for the cost of one object per frame.
//
// Level figures are per frame over the whole solution run: mean, 99th
// percentile and worst, in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_types.h"
#include "object_grid.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kLevelFrames = 3600;  // 60 s, as the solution runs are checked

void RegisterOnce() {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
}

struct FrameTimes {
    std::vector<double> micros;

    void Report(benchmark::State& state) {
        if (micros.empty()) {
            return;
        }
        std::vector<double> sorted = micros;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double m : micros) {
            total += m;
        }
        const size_t p99 =
            std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(sorted.size() * 0.99)) - 1);
        state.counters["mean_us"] = total / static_cast<double>(micros.size());
        state.counters["p99_us"] = sorted[p99];
        state.counters["max_us"] = sorted.back();
        state.counters["frames"] = static_cast<double>(micros.size());
    }
};

// Runs `frames` frames, timing each one.
void TimeFrames(benchmark::State& state, pf::Runtime& runtime, int frames) {
    FrameTimes times;
    times.micros.reserve(static_cast<size_t>(frames));
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < frames && !pf::QuitRequested(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            runtime.Frame(kDt);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            times.micros.push_back(us);
            total += us;
        }
        state.SetIterationTime(total / 1e6);
    }
    times.Report(state);
}

void BM_LevelFrame(benchmark::State& state, const std::string& level) {
    RegisterOnce();
    pf::LogCapture quiet;
    auto prefs = pf::PrefDatabase::OpenInMemory();
    pf::SetCurrentPrefs(prefs.get());
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
    auto load = pf::InputTimeline::Load(std::string(PONDHOP_CONTENT_DIR) + "/demo/" + level + ".json");
    if (!runtime || !load.timeline || !runtime->Boot(level)) {
        state.SkipWithError(("the level " + level + " or its solution run does not load").c_str());
        pf::SetCurrentPrefs(nullptr);
        return;
    }
    runtime->GetInput().AddSource(*load.timeline);
    TimeFrames(state, *runtime, kLevelFrames);
    runtime->GetInput().RemoveSource(*load.timeline);
    runtime.reset();
    pf::SetCurrentPrefs(nullptr);
}

// Every level with a solution run, found when the benchmarks start.
const bool levelsRegistered = [] {
    std::vector<std::string> levels;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(PONDHOP_CONTENT_DIR "/demo", ec)) {
        if (entry.path().extension() == ".json") {
            levels.push_back(entry.path().stem().string());
        }
    }
    std::sort(levels.begin(), levels.end());
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("BM_LevelFrame/" + level).c_str(), BM_LevelFrame, level)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// The "Benchmark" scene (creatures, bodies, the car, flies and panels) for
// ten seconds, started directly; skipped while the content has no such scene.
void BM_BenchmarkScene(benchmark::State& state) {
    RegisterOnce();
    pf::LogCapture quiet;
    auto prefs = pf::PrefDatabase::OpenInMemory();
    pf::SetCurrentPrefs(prefs.get());
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
    if (!runtime || !runtime->Boot("Benchmark")) {
        state.SkipWithError("the content has no \"Benchmark\" scene yet");
        pf::SetCurrentPrefs(nullptr);
        return;
    }
    TimeFrames(state, *runtime, 600);
    runtime.reset();
    pf::SetCurrentPrefs(nullptr);
}
BENCHMARK(BM_BenchmarkScene)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- scaling: frame cost against the number of objects ----

void BM_ObjectsFrame(benchmark::State& state) {
    RegisterOnce();
    pf::LogCapture quiet;
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
    if (!runtime) {
        state.SkipWithError("the content does not load");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    pondhop::bench::BuildObjectGrid(count);
    runtime->Frame(kDt);
    for (auto _ : state) {
        runtime->Frame(kDt);
    }
    // Seconds per object and frame (shown in ns).
    state.counters["per_object"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjectsFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
