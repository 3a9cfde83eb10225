#pragma once
// Scene, include and template files (JSON under content/; format in
// content/README.md). Loading is all or nothing: the file, its includes and
// templates are parsed, validated and built into detached objects; only a
// build without errors can be adopted by the world.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "platform/scene/project.h"

namespace pf {

class GameObject;

// A shared object tree, instanced at run time or by scene objects.
struct Template {
    std::string name;
    nlohmann::json definition;  // the object, as in a scene file
    std::string origin;         // file chain for error lines ("scenes/a.json › templates/B.json")
};

// Reads a template file ({"format": "<app>-template/1", "object": {…}});
// nullopt with its error lines in `errors` when it cannot be used.
std::optional<Template> ReadTemplateFile(const std::string& path, const std::string& name,
                                         const std::string& shownName, std::vector<std::string>& errors);

struct SceneBuild {
    std::optional<StagedScene> scene;  // empty when there were errors
    std::vector<std::string> errors;   // one line each, then a summary line
};

// Builds content/<file> as scene `sceneName`. At most 50 errors are listed.
SceneBuild BuildSceneFile(const Project& project, const std::string& file, const std::string& sceneName,
                          int buildIndex);

// Builds a copy of `tmpl` as detached objects (root first, then the rest in
// depth-first order). References inside resolve within the copy, then to
// absolute paths ("/Root/Child") of the loaded scenes.
std::vector<std::unique_ptr<GameObject>> BuildTemplateCopy(const Template& tmpl,
                                                           std::vector<std::string>& errors);

}  // namespace pf
