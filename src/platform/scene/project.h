#pragma once
// content/project.json: the build list, tags, layers and their collision
// matrix, the input map and the fixed physics step.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/application.h"

namespace pf {

struct BuildEntry {
    std::string name;  // scene name used by loads ("Init", "Menu", …)
    std::string file;  // path relative to content/
};

struct Project {
    std::string contentDir;                      // absolute or relative directory holding project.json
    Application application;                     // names the file formats, the data directory and the window
    std::vector<BuildEntry> buildList;           // index = build index; "Init" first
    std::vector<std::string> tags;               // always holds "Untagged"
    std::array<std::string, 32> layers;          // "" = unused; 0 is "Default"
    std::array<uint32_t, 32> layerCollisions{};  // bit j of [i]: layers i and j collide
    nlohmann::json input;                        // the input map (see input_map.h)
    float fixedDeltaTime = 0.02f;                // physics step (s), 0.001…0.1
    int maxFixedStepsPerFrame = 8;               // cap so a slow frame cannot spiral

    // Reads <contentDir>/project.json. Every problem is one line in `errors`.
    static std::optional<Project> Load(const std::string& contentDir, std::vector<std::string>& errors);

    int BuildIndex(std::string_view scene) const;  // -1 when not in the build
    int LayerIndex(std::string_view name) const;   // -1 when unknown
    bool HasTag(std::string_view tag) const;
    bool LayersCollide(int a, int b) const;
    std::string PathOf(std::string_view relative) const;  // contentDir + "/" + relative
};

// The project of the running game (installed by the runtime).
const Project& CurrentProject();
void SetCurrentProject(const Project* project);

}  // namespace pf
