// Scene files: the input is content/scenes/fuzz.json, built as a scene of the
// real project with every game type registered, so its includes, templates
// and assets resolve as a level's do.

#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "game_types.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"

namespace {
const pf::Project& FuzzProject() {
    static const pf::Project project = [] {
        std::vector<std::string> errors;
        std::optional<pf::Project> p = pf::Project::Load(pondhop::fuzz::ScratchContent().string(), errors);
        if (!p) {
            std::abort();
        }
        pondhop::RegisterGameTypes(pf::Types());
        return *p;
    }();
    pf::SetCurrentProject(&project);
    return project;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pf::Project& project = FuzzProject();
    pondhop::fuzz::WriteBytes(pondhop::fuzz::ScratchContent() / "scenes/fuzz.json", data, size);
    pf::LogCapture quiet;
    pf::SceneBuild build = pf::BuildSceneFile(project, "scenes/fuzz.json", "Fuzz", 0);
    if (build.scene.has_value() == !build.errors.empty()) {
        std::abort();  // a build either succeeds without errors or fails with them
    }
    return 0;
}
