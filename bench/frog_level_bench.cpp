// One frame of a platform level on foot: the frog walking (input, ground
// sphere, capsule move, animator, turning), the follow camera, 20 flies with
// their triggers and 10 hazards, with the level's play state and manager.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "frog/platform_ovladani.h"
#include "game_types.h"
#include "platform/core/type_registry.h"
#include "platform/runtime/runtime.h"

namespace {

// Writes a small project to a temporary folder, boots its level and times whole frames while the
// frog is steered left and right. The level's JSON wires its parts by "@id" references, and its
// tags and layers must match those listed in project.json. Game types are registered before the
// level loads, and one untimed frame runs before the frog is looked up. From then on the loop only
// sets the horizontal input and advances the runtime.
constexpr float kDt = 1.f / 60.f;
constexpr int kMouchy = 20;
constexpr int kNebezpeci = 10;
constexpr int kSnimkuNaSmer = 120;  // the frog turns around every 2 s, staying on the ground

class Content {
public:
    Content() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pondhop-frog-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/scenes");
        // An ofstream does not create missing folders, so this must come before zabka.json is
        // written.
        std::filesystem::create_directories(dir + "/assets/animators");
        std::ofstream(dir + "/project.json")
            << R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"},)"
               R"( {"name": "Level", "file": "scenes/Level.json"}], "tags": ["Player", "Nepritel", "MainCamera"],)"
               R"( "layers": ["Default", "", "", "", "", "", "", "", "Ground"]})";
        std::ofstream(dir + "/scenes/Init.json")
            << R"({"format": "pondhop-scene/1", "objects": [{"name": "SYSTEM"}]})";
        // The controller declares parameters but has a single state and no transitions, so the
        // animator stays in Idle whatever is set.
        std::ofstream(dir + "/assets/animators/zabka.json")
            << R"({"parameters": [{"name": "Chuze", "type": "float"}, {"name": "Skok", "type": "trigger"},)"
               R"( {"name": "Pad", "type": "bool"}, {"name": "Snezeni", "type": "trigger"}],)"
               R"( "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
        std::ofstream out(dir + "/scenes/Level.json");
        // The floor is 1 high and centred at y = -0.5, so its top is at 0. The frog starts at 0.5
        // with "noha" 0.5 below it, which puts the ground test point right on the floor, whose
        // "Ground" layer is the one the test looks for.
        out << R"({"format": "pondhop-scene/1", "objects": [
          {"id": "level", "name": "Level", "components": [{"type": "Engine"}, {"type": "PanelManager"}]},
          {"id": "pm", "name": "Platform Manager", "components": [{"type": "PlatformManager"}]},
          {"name": "Zem", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
           "mesh": {"primitive": "box", "size": [60, 1, 3]}, "components": [{"type": "BoxCollider", "settings": {"size": [60, 1, 3]}}]},
          {"id": "zabka", "name": "Zabka", "tag": "Player", "transform": {"position": [0, 0.5, 0]}, "components": [
             {"type": "CharacterController", "settings": {"radius": 0.3, "height": 1}},
             {"type": "Animator", "settings": {"controller": "asset:assets/animators/zabka.json"}},
             {"type": "PlatformOvladani", "settings": {
               "vertikalni": {"vstup": {"aktivni": false}},
               "skakani": {"testSkoku": {"vrstva": ["Ground"], "pozice": "@noha"}},
               "rotace": {"transform": "@model"},
               "komponenty": {"controller": "@zabka#CharacterController", "animator": "@zabka#Animator"}}}],
           "children": [{"id": "noha", "name": "Noha", "transform": {"position": [0, -0.5, 0]}}, {"id": "model", "name": "Model"}]},
          {"name": "Kamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "Sledovani", "components": [{"type": "PlatformKamera", "settings": {"kamera": {"tag": "MainCamera"}}}]})";
        // Flies stand 2.5 apart, from x = -25 (i = 0) to 22.5 (i = 19). Their spheres reach down
        // to y = 2.1, above a frog 1 high walking on the floor.
        for (int i = 0; i < kMouchy; ++i) {
            out << R"(, {"name": "Moucha )" << i << R"(", "transform": {"position": [)" << (i - 10) * 2.5f
                << R"(, 2.5, 0]}, "components": [{"type": "Moucha"}, {"type": "Animator"},)"
                << R"( {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.4}}]})";
        }
        // Hazards run from x = -24 (i = 0) to 21 (i = 9). The extra 1 keeps them from hanging
        // straight above a fly, and their lower edge at 3.25 is out of the walking frog's way.
        for (int i = 0; i < kNebezpeci; ++i) {
            out << R"(, {"name": "Nebezpeci )" << i << R"(", "tag": "Nepritel", "transform": {"position": [)"
                << (i - 5) * 5.f + 1.f
                << R"(, 3.5, 0]}, "components": [{"type": "PlatformSmrt"}, {"type": "Animator"},)"
                << R"( {"type": "BoxCollider", "settings": {"isTrigger": true, "size": [0.5, 0.5, 0.5]}}]})";
        }
        out << "]}";
    }
    ~Content() { std::filesystem::remove_all(dir); }
    std::string dir;
};

void BM_FrogLevelFrame(benchmark::State& state) {
    // The library may call this function several times with different iteration counts; the static
    // makes the registration happen once.
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
    Content content;
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(content.dir, 1, errors);
    if (!runtime || !runtime->Boot("Level")) {
        state.SkipWithError("the bench level does not load");
        return;
    }
    // The frog's instance and active state are read only after this frame, so that start-up work
    // done in it has already happened.
    runtime->Frame(kDt);
    pondhop::PlatformOvladani* zabka = pondhop::PlatformOvladani::instance.Get();
    // An inactive frog would leave the loop timing a level without the walk, so the run is skipped
    // instead.
    if (!zabka || !zabka->Aktivni()) {
        state.SkipWithError("the frog is not active");
        return;
    }
    int snimek = 0;
    for (auto _ : state) {
        // Frames 0 to 119 give 0 and walk one way, 120 to 239 give 1 and walk back, and 240 starts
        // over. The frog thus keeps returning towards its start at x = 0 and away from the floor's
        // ends at ±30. The input is set before the frame that uses it.
        zabka->touchVstupHorizontalni = (snimek++ / kSnimkuNaSmer) % 2 == 0 ? 1.f : -1.f;
        runtime->Frame(kDt);
    }
}
BENCHMARK(BM_FrogLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
