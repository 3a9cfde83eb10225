// The project file: the input is project.json of an otherwise empty content
// folder; a project that loads must keep the invariants its users rely on.

#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/log.h"
#include "platform/scene/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = pondhop::fuzz::ScratchDir();
    pondhop::fuzz::WriteBytes(dir / "project.json", data, size);
    pf::LogCapture quiet;
    std::vector<std::string> errors;
    std::optional<pf::Project> project = pf::Project::Load(dir.string(), errors);
    if (project.has_value() == !errors.empty()) {
        std::abort();
    }
    if (project) {
        const bool sane = (project->buildList.empty() || project->buildList[0].name == "Init") &&
                          project->HasTag("Untagged") && project->layers[0] == "Default" &&
                          project->fixedDeltaTime >= 0.001f && project->fixedDeltaTime <= 0.1f &&
                          project->maxFixedStepsPerFrame >= 1;
        if (!sane) {
            std::abort();
        }
        for (int a = 0; a < 32; ++a) {
            for (int b = 0; b < 32; ++b) {
                if (project->LayersCollide(a, b) != project->LayersCollide(b, a)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
