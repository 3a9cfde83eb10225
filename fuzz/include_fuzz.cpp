// Include files: the input is content/include/fuzz.json, spliced into a small
// scene of the real project that also holds objects of its own.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "game_types.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"

namespace {
constexpr std::string_view kHost = R"({
  "format": "pondhop-scene/1",
  "include": ["fuzz"],
  "objects": [{"id": "host", "name": "Host", "children": [{"name": "Child"}]}]
})";

const pf::Project& FuzzProject() {
    static const pf::Project project = [] {
        const auto& content = pondhop::fuzz::ScratchContent();
        pondhop::fuzz::WriteBytes(content / "scenes/host.json",
                                  reinterpret_cast<const uint8_t*>(kHost.data()), kHost.size());
        std::vector<std::string> errors;
        std::optional<pf::Project> p = pf::Project::Load(content.string(), errors);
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
    pondhop::fuzz::WriteBytes(pondhop::fuzz::ScratchContent() / "include/fuzz.json", data, size);
    pf::LogCapture quiet;
    pf::SceneBuild build = pf::BuildSceneFile(project, "scenes/host.json", "Host", 0);
    if (build.scene.has_value() == !build.errors.empty()) {
        std::abort();
    }
    return 0;
}
