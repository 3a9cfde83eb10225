// Scene files: the input is content/scenes/fuzz.json, built as a scene of the
// real project with every game type registered, so its includes, templates
// and assets resolve as a level's do.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "game_project.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pf::Project& project = pondhop::fuzz::GameProject();
    pondhop::fuzz::WriteBytes(pondhop::fuzz::ScratchContent() / "scenes/fuzz.json", data, size);
    pf::LogCapture quiet;
    pf::SceneBuild build = pf::BuildSceneFile(project, "scenes/fuzz.json", "Fuzz", 0);
    if (build.scene.has_value() == !build.errors.empty()) {
        std::abort();  // a build either succeeds without errors or fails with them
    }
    return 0;
}
