// Include files: the input is content/include/fuzz.json, spliced into a small
// scene of the real project that also holds objects of its own.

#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "game_project.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file.h"

namespace {
constexpr std::string_view kHost = R"({
  "format": "pondhop-scene/1",
  "include": ["fuzz"],
  "objects": [{"id": "host", "name": "Host", "children": [{"name": "Child"}]}]
})";
}  // namespace

// The host scene is written once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pondhop::fuzz::WriteBytes(pondhop::fuzz::ScratchContent() / "scenes/host.json",
                              reinterpret_cast<const uint8_t*>(kHost.data()), kHost.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pf::Project& project = pondhop::fuzz::GameProject();
    pondhop::fuzz::WriteBytes(pondhop::fuzz::ScratchContent() / "include/fuzz.json", data, size);
    pf::LogCapture quiet;
    pf::SceneBuild build = pf::BuildSceneFile(project, "scenes/host.json", "Host", 0);
    if (build.scene.has_value() == !build.errors.empty()) {
        std::abort();
    }
    return 0;
}
