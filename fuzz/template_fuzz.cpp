// Template files: read as templates/<Name>.json is, then instanced as code
// instances a template at run time.

#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "game_project.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pondhop::fuzz::GameProject();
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
