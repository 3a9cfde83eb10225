/*
 * Reads project.json into a Project, answers lookups on it and holds the pointer to the current
 * one. Once the root is known to be an object, Load gathers errors instead of stopping at the
 * first, and returns a project only if it added none. Order matters: the name is read before the
 * format check, and the layers before the collision pairs that refer to them. SetCurrentProject
 * installs a project without owning it, and CurrentProject falls back to a built-in default.
 */
#include "platform/scene/project.h"

#include <fstream>
#include <sstream>

#include "platform/core/json_file.h"
#include "platform/core/log.h"

namespace pf {

namespace {
// Not owned: whoever installed the project must replace or clear this before freeing it.
const Project* current = nullptr;

std::string Err(const std::string& field, const std::string& message) {
    return "project error: project.json: " + field + ": " + message;
}

bool IsApplicationName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::optional<Project> Project::Load(const std::string& contentDir, std::vector<std::string>& errors) {
    Project p;
    p.contentDir = contentDir;
    const std::string path = p.PathOf("project.json");
    std::optional<nlohmann::json> document = ReadJsonFile(path, path, errors, "project");
    if (!document) {
        return std::nullopt;
    }
    const nlohmann::json& j = *document;
    // The list may already hold the caller's errors, so success is judged by growth from here, not
    // by emptiness.
    const size_t before = errors.size();
    if (!j.is_object()) {
        errors.push_back(Err("(root)", "expected an object"));
        return std::nullopt;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"format", "application",    "scenes",
                                      "tags",   "layers",         "layerCollisions",
                                      "input",  "fixedDeltaTime", "maxFixedStepsPerFrame"};
        // Comment keys pass; another unlisted key is an error, so a misspelt "layer" fails the
        // load instead of losing its setting unnoticed.
        bool ok = IsCommentKey(it.key());
        for (const char* k : known) {
            ok = ok || it.key() == k;
        }
        if (!ok) {
            errors.push_back(Err(it.key(), "unknown field"));
        }
    }
    const auto application = j.find("application");
    if (application == j.end() || !application->is_object()) {
        errors.push_back(Err("application", "expected {\"name\": string, \"title\": string}"));
    } else {
        const auto name = application->find("name");
        if (name == application->end() || !name->is_string() ||
            !IsApplicationName(name->get<std::string>())) {
            errors.push_back(Err("application.name", "expected 1…64 characters of a-z, 0-9, '_' and '-'"));
        } else {
            p.application.name = name->get<std::string>();
        }
        const auto title = application->find("title");
        if (title != application->end() && !title->is_string()) {
            errors.push_back(Err("application.title", "expected a string"));
        }
        // A missing, empty or wrongly typed title falls back to the name; the wrong type is
        // already reported, so that load still fails.
        p.application.title =
            title != application->end() && title->is_string() && !title->get<std::string>().empty()
                ? title->get<std::string>()
                : p.application.name;
        for (auto it = application->begin(); it != application->end(); ++it) {
            if (it.key() != "name" && it.key() != "title" && !IsCommentKey(it.key())) {
                errors.push_back(Err("application." + it.key(), "unknown field"));
            }
        }
    }
    // The format depends on the name: "frog" needs "frog-project/1". With an empty name there is
    // nothing to compare against.
    if (!p.application.name.empty()) {
        const std::string expected = p.application.name + "-project/1";
        const auto format = j.find("format");
        if (format == j.end() || !format->is_string() || format->get<std::string>() != expected) {
            errors.push_back(Err("format", "expected \"" + expected + "\""));
        }
    }

    // A const json must not be indexed with a missing key, hence the contains test. An absent list
    // becomes null and fails the array test below.
    const auto& scenes = j.contains("scenes") ? j["scenes"] : nlohmann::json();
    if (!scenes.is_array() || scenes.empty()) {
        errors.push_back(Err("scenes", "expected a non-empty list of {\"name\", \"file\"}"));
    } else {
        for (size_t i = 0; i < scenes.size(); ++i) {
            const auto& s = scenes[i];
            const std::string field = "scenes[" + std::to_string(i) + "]";
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
                !s["file"].is_string()) {
                errors.push_back(Err(field, "expected {\"name\": string, \"file\": string}"));
                continue;
            }
            BuildEntry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
            // Compares with the entries added before it. The duplicate still joins the list, but
            // the error already makes Load fail.
            if (p.BuildIndex(e.name) >= 0) {
                errors.push_back(Err(field + ".name", "scene \"" + e.name + "\" is listed twice"));
            }
            p.buildList.push_back(std::move(e));
        }
        if (!p.buildList.empty() && p.buildList.front().name != "Init") {
            errors.push_back(Err("scenes[0].name", "the first scene must be \"Init\", got \"" +
                                                       p.buildList.front().name + "\""));
        }
    }

    // Set before the file's list is read, so "Untagged" need not be listed. Repeats are dropped
    // silently: ["Player", "Untagged", "Player"] gives Untagged, Player.
    p.tags = {"Untagged"};
    if (j.contains("tags")) {
        if (!j["tags"].is_array()) {
            errors.push_back(Err("tags", "expected a list of names"));
        } else {
            for (const auto& t : j["tags"]) {
                if (!t.is_string()) {
                    errors.push_back(Err("tags", "expected a list of names, got " + QuoteJson(t)));
                } else if (!p.HasTag(t.get<std::string>())) {
                    p.tags.push_back(t.get<std::string>());
                }
            }
        }
    }

    p.layers[0] = "Default";
    if (j.contains("layers")) {
        const auto& l = j["layers"];
        // The limit matches the 32 bits of a layerCollisions row, where a layer's index is its bit
        // number.
        if (!l.is_array() || l.size() > 32) {
            errors.push_back(Err("layers", "expected a list of at most 32 names (index = layer)"));
        } else {
            for (size_t i = 0; i < l.size(); ++i) {
                if (!l[i].is_string()) {
                    errors.push_back(Err("layers[" + std::to_string(i) + "]", "expected a name"));
                } else {
                    p.layers[i] = l[i].get<std::string>();
                }
            }
            if (p.layers[0] != "Default") {
                errors.push_back(Err("layers[0]", "layer 0 must be \"Default\""));
            }
        }
    }

    // One row per layer, one bit per layer in it; every pair collides until it is named below.
    p.layerCollisions.fill(0xFFFFFFFFu);
    if (j.contains("layerCollisions")) {
        // {"ignore": [["UI", "Ground"], …]}: pairs that never collide.
        const auto& lc = j["layerCollisions"];
        if (!lc.is_object() || !lc.contains("ignore") || !lc["ignore"].is_array()) {
            errors.push_back(Err("layerCollisions", "expected {\"ignore\": [[layerA, layerB], …]}"));
        } else {
            const auto& pairs = lc["ignore"];
            for (size_t i = 0; i < pairs.size(); ++i) {
                const std::string field = "layerCollisions.ignore[" + std::to_string(i) + "]";
                const auto& pr = pairs[i];
                if (!pr.is_array() || pr.size() != 2 || !pr[0].is_string() || !pr[1].is_string()) {
                    errors.push_back(Err(field, "expected [layerA, layerB]"));
                    continue;
                }
                const int a = p.LayerIndex(pr[0].get<std::string>());
                const int b = p.LayerIndex(pr[1].get<std::string>());
                if (a < 0 || b < 0) {
                    errors.push_back(Err(field, "unknown layer in " + QuoteJson(pr)));
                    continue;
                }
                // Clears both directions to keep the table symmetric: for layers 5 and 8, row 5
                // loses bit 8 (0xFFFFFEFF) and row 8 loses bit 5 (0xFFFFFFDF). Repeating a pair
                // changes nothing.
                p.layerCollisions[a] &= ~(1u << b);
                p.layerCollisions[b] &= ~(1u << a);
            }
        }
    }

    if (j.contains("input")) {
        // Kept as raw JSON; Runtime::Create parses it later and takes the default map when it is
        // null.
        p.input = j["input"];
    }
    if (j.contains("fixedDeltaTime")) {
        const auto& f = j["fixedDeltaTime"];
        // Tested as double: 0.1 rounds up as a float and would fall outside the upper limit.
        if (!f.is_number() || f.get<double>() < 0.001 || f.get<double>() > 0.1) {
            errors.push_back(Err("fixedDeltaTime", "expected seconds in 0.001…0.1, got " + QuoteJson(f)));
        } else {
            p.fixedDeltaTime = f.get<float>();
        }
    }
    if (j.contains("maxFixedStepsPerFrame")) {
        const auto& m = j["maxFixedStepsPerFrame"];
        // Compared as 64 bits: 4294967297 must not wrap round to an int of 1.
        if (!m.is_number_integer() || m.get<long long>() < 1 || m.get<long long>() > 100) {
            errors.push_back(
                Err("maxFixedStepsPerFrame", "expected a whole number in 1…100, got " + QuoteJson(m)));
        } else {
            p.maxFixedStepsPerFrame = m.get<int>();
        }
    }
    // One problem above, even an unknown key, discards the project, so values left half set by bad
    // fields are never returned.
    if (errors.size() != before) {
        return std::nullopt;
    }
    return p;
}

int Project::BuildIndex(std::string_view scene) const {
    for (size_t i = 0; i < buildList.size(); ++i) {
        if (buildList[i].name == scene) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Layers without a name are stored empty, so an empty name is refused here or it would match the
// first of them. With repeated names the lowest index wins.
int Project::LayerIndex(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Project::HasTag(std::string_view tag) const {
    for (const auto& t : tags) {
        if (t == tag) {
            return true;
        }
    }
    return false;
}

// Numbers outside 0 to 31 collide with nothing; the test must come first, since a shift by 32 or
// more is undefined.
bool Project::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        return false;
    }
    return (layerCollisions[static_cast<size_t>(a)] >> b) & 1u;
}

// No slash is added to an empty contentDir, as that would turn "a.json" into "/a.json", a path
// from the root.
std::string Project::PathOf(std::string_view relative) const {
    return contentDir.empty() ? std::string(relative) : contentDir + "/" + std::string(relative);
}

// With nothing installed, callers get a project with the "Untagged" tag, the "Default" layer and
// every pair colliding, so the reference is valid even before Create and after ~Runtime.
const Project& CurrentProject() {
    static const Project empty = [] {
        Project p;
        p.tags = {"Untagged"};
        p.layers[0] = "Default";
        p.layerCollisions.fill(0xFFFFFFFFu);
        return p;
    }();
    return current ? *current : empty;
}

// Null only uninstalls the project; SetApplication is not called, so nothing here undoes the
// application set last.
void SetCurrentProject(const Project* project) {
    current = project;
    if (project) {
        SetApplication(project->application);
    }
}

}  // namespace pf
