#pragma once
// Files under the current project's content directory, read once per run.
//
// Paths are the part after "asset:" in scene files: relative to content/,
// no "..", no leading "/" (e.g. "assets/animators/frog.json"). A failed read
// logs one line naming the file and the reason and is cached as a failure, so
// asking again logs nothing more. Typed caches (materials, clips, animator
// controllers, fonts …) live in their own modules and build on these.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pf {

struct Assets {
    // The parsed JSON file, or nullptr (logged) when it is missing or not JSON.
    static const nlohmann::json* Json(std::string_view path);
    // The file's bytes, or nullptr (logged) when it cannot be read.
    static const std::vector<uint8_t>* Bytes(std::string_view path);
    // The file's full path under the current project's content directory, or
    // "" for a path that leaves it (no log line).
    static std::string FullPath(std::string_view path);
};

}  // namespace pf
