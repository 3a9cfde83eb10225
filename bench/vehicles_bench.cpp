// Frames of the vehicle levels from content/ (opened on their own, so they
// first pass through their stand-in boot scenes): "Auticko_01" with the car
// driving at full throttle, "Vor_01" with the raft drifting over its 64 x 64
// wave grid; and 200 scripted movers on their own.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_types.h"
#include "input/ovladani_joystick.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/runtime/runtime.h"
#include "vehicles/auto_manager.h"
#include "vehicles/vor_manager.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// Shared by the level and the mover benchmarks; the static initialiser keeps a second call from
// registering the types again.
void Registruj() {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
}

// Returns a runtime that has already run 60 frames, or null after marking the benchmark as
// skipped. The managers' static instances are meant to be read only after this call, since the
// scene supplies them.
std::unique_ptr<pf::Runtime> Level(benchmark::State& state, const std::string& dir,
                                   const std::string& scena) {
    Registruj();
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(dir, 1, errors);
    if (!runtime || !runtime->Boot(scena)) {
        state.SkipWithError("the level does not load");
        return nullptr;
    }
    // 60 frames are one second of game time. The count has to be enough to get through the boot
    // scenes: if the level's manager is not there afterwards, the callers skip the benchmark.
    for (int i = 0; i < 60; ++i) {
        runtime->Frame(kDt);  // the stand-in boot scenes, then the level
    }
    return runtime;
}

void BM_Auticko01Frame(benchmark::State& state) {
    auto runtime = Level(state, PONDHOP_CONTENT_DIR, "Auticko_01");
    pondhop::AutoManager* car = pondhop::AutoManager::instance.Get();
    if (!runtime || !car) {
        state.SkipWithError("no car");
        return;
    }
    car->SetAktivni(true);
    for (auto _ : state) {
        // The stick is looked up and written again before each frame, so the car gets the same
        // input even if the previous frame changed it. With no joystick instance the frame still
        // runs, just without this input.
        if (pondhop::OvladaniJoystick* j = pondhop::OvladaniJoystick::instance.Get()) {
            j->vysledekJoysticku = {0.2f, 1.f};
        }
        runtime->Frame(kDt);
    }
}
// A fixed 600 iterations are 10 s of game time, so each run measures the same stretch of driving
// instead of a length the library picks from the machine's speed.
BENCHMARK(BM_Auticko01Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_Vor01Frame(benchmark::State& state) {
    auto runtime = Level(state, PONDHOP_CONTENT_DIR, "Vor_01");
    pondhop::VorManager* vor = pondhop::VorManager::instance.Get();
    if (!runtime || !vor) {
        state.SkipWithError("no raft");
        return;
    }
    // The raft gets no input in the loop; activating it here is the only thing done to it before
    // the frames are timed.
    vor->SetAktivni(true);
    for (auto _ : state) {
        runtime->Frame(kDt);
    }
}
BENCHMARK(BM_Vor01Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Writes a project with nothing but movers in its level and deletes it when destroyed, so it must
// outlive the runtime built on it.
class MoverContent {
public:
    MoverContent() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pondhop-mover-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"},)"
               R"( {"name": "Level", "file": "scenes/Level.json"}]})";
        std::ofstream(dir + "/scenes/Init.json")
            << R"({"format": "pondhop-scene/1", "objects": [{"name": "SYSTEM"}]})";
        std::ofstream out(dir + "/scenes/Level.json");
        out << R"({"format": "pondhop-scene/1", "objects": [)";
        // Mover i runs between (0, 0, i) and (5, 0, i), so each has a lane of its own one unit
        // from the next. The offsets repeat every ten movers, from 0 to 0.9: movers 3 and 13 both
        // get 0.3.
        for (int i = 0; i < 200; ++i) {
            out << (i ? "," : "") << R"({"name": "M)" << i
                << R"(", "components": [{"type": "AnimaceTransform", "settings": {)"
                << R"("typPosunu": "PingPong", "prubehPozice": "linear01", "poziceA": [0, 0, )" << i
                << R"(], "poziceB": [5, 0, )" << i << R"(], "rotY": true, "offsetPosunu": )"
                << (i % 10) * 0.1f << "}}]}";
        }
        out << "]}";
    }
    ~MoverContent() { std::filesystem::remove_all(dir); }
    std::string dir;
};

void BM_200MoversFrame(benchmark::State& state) {
    MoverContent content;
    Registruj();
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(content.dir, 1, errors);
    if (!runtime || !runtime->Boot("Level")) {
        state.SkipWithError("the mover scene does not load");
        return;
    }
    // One frame runs before timing starts, so work done only in the first frame is not counted.
    runtime->Frame(kDt);
    for (auto _ : state) {
        runtime->Frame(kDt);
    }
}
BENCHMARK(BM_200MoversFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
