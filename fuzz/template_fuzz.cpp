// Template files: read as templates/<Name>.json is, then instanced as code
// instances a template at run time.

#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "game_types.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"

namespace {
void SetUp() {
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
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    const auto path = pondhop::fuzz::ScratchDir() / "Fuzz.json";
    pondhop::fuzz::WriteBytes(path, data, size);
    pf::LogCapture quiet;
    std::vector<std::string> errors;
    std::optional<pf::Template> t =
        pf::ReadTemplateFile(path.string(), "Fuzz", "templates/Fuzz.json", errors);
    if (t.has_value() == !errors.empty()) {
        std::abort();
    }
    if (t) {
        std::vector<std::unique_ptr<pf::GameObject>> copy = pf::BuildTemplateCopy(*t, errors);
        if (!copy.empty() && !errors.empty()) {
            std::abort();  // a copy with errors is never handed out
        }
    }
    return 0;
}
