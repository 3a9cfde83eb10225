// Frame dispatch, routine scheduling and scene-file loading of the engine layer.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_file.h"

namespace {

// Two of the three benchmarks boot a runtime over a throw-away content folder, add components or
// routines to its empty scene and time Frame(). The third builds a scene file again and again and
// needs no runtime. In each, the folder object is declared first and so destroyed last, after
// whatever was loaded from it. WriteScene has to run before anything reads the scene.
struct Spinner : pf::Component {
    float angle = 0;
    void OnUpdate() override { angle += pf::Time::DeltaTime(); }
};

struct Waiter : pf::Component {};

// Never returns, so the number of waiting routines stays the same for the whole run.
pf::Routine WaitLoop(float seconds) {
    for (;;) {
        co_await pf::WaitSeconds{seconds};
    }
}

class Content {
public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pondhop-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"}],)"
               R"( "layers": ["Default", "", "", "", "", "", "", "", "Ground"]})";
    }
    ~Content() { std::filesystem::remove_all(dir); }
    void WriteScene(int objects) {
        std::ofstream out(dir + "/scenes/Init.json");
        out << R"({"format": "pondhop-scene/1", "objects": [)";
        for (int i = 0; i < objects; ++i) {
            // The comma goes before every object but the first, which keeps the array valid JSON,
            // also when it is empty. For i = 2 this writes "Block 2" with id "b2" at x = 2.
            out << (i ? "," : "") << R"({"name": "Block )" << i << R"(", "id": "b)" << i
                << R"(", "layer": "Ground", "transform": {"position": [)" << i
                << R"(, 0, 0], "rotation": [0, 90, 0]},)"
                << R"( "mesh": {"primitive": "box", "size": [1, 1, 1]}, "material": {"color": "#7A5230"}})";
        }
        out << "]}";
    }
    std::string dir;
};

std::unique_ptr<pf::Runtime> MakeRuntime(const Content& content) {
    std::vector<std::string> errors;
    auto rt = pf::Runtime::Create(content.dir, 1, errors);
    rt->Boot("");
    return rt;
}

// Per-frame update calls: the total per frame divided by the object count is
// the cost of one dispatch.
void BM_FrameDispatch(benchmark::State& state) {
    Content content;
    content.WriteScene(0);
    auto rt = MakeRuntime(content);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        pf::GameObject::Create("Spinner").AddComponent<Spinner>();
    }
    // Untimed, so that first-frame work of the new components stays out of the figures.
    rt->Frame(1.f / 60.f);
    for (auto _ : state) {
        rt->Frame(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines waiting on game time; most are not due in a given frame.
void BM_RoutinesWaiting(benchmark::State& state) {
    Content content;
    content.WriteScene(0);
    auto rt = MakeRuntime(content);
    auto& host = pf::GameObject::Create("Host").AddComponent<Waiter>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Periods run from 0.5 s (i = 0, 30 frames) to 1.49 s (i = 99, about 90 frames), then
        // repeat from i = 100. The spread keeps the routines from all coming due in the same
        // frame.
        host.StartRoutine(WaitLoop(0.5f + static_cast<float>(i % 100) * 0.01f));
    }
    for (auto _ : state) {
        rt->Frame(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinesWaiting)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Parse, validate and build a 1,000-object scene file (not adopted).
void BM_SceneFileLoad(benchmark::State& state) {
    Content content;
    content.WriteScene(static_cast<int>(state.range(0)));
    std::vector<std::string> errors;
    auto project = pf::Project::Load(content.dir, errors);
    pf::Types();
    for (auto _ : state) {
        // Each pass reads the file anew, and the result is destroyed at the end of the pass, so
        // its teardown is timed too.
        auto build = pf::BuildSceneFile(*project, "scenes/Init.json", "Init", 0);
        benchmark::DoNotOptimize(build.scene);
    }
}
BENCHMARK(BM_SceneFileLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
