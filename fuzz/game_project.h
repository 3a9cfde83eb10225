#pragma once
// The project of the fuzz programs that build scenes and templates: the real
// project read from the scratch content folder, with every game type
// registered, made current. Loaded once per process.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game_types.h"
#include "platform/core/type_registry.h"
#include "platform/scene/project.h"

namespace pondhop::fuzz {

inline const pf::Project& GameProject() {
    static const pf::Project project = [] {
        std::vector<std::string> errors;
        std::optional<pf::Project> p = pf::Project::Load(ScratchContent().string(), errors);
        if (!p) {
            std::abort();
        }
        pondhop::RegisterGameTypes(pf::Types());
        return *p;
    }();
    pf::SetCurrentProject(&project);
    return project;
}

}  // namespace pondhop::fuzz
