/*
 * Reads content files and keeps the results in two process-wide caches, one for raw bytes and one
 * for parsed JSON. Json builds on Bytes, so a parsed file has an entry in both. The caches own the
 * data that callers get pointers to; entries are not removed or replaced here, so those pointers
 * stay valid between calls. A null entry records a failure.
 */
#include "platform/scene/assets.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/scene/project.h"

namespace pf {

namespace {

// Keyed by full path, so two projects used in one process never mix.
template <class T>
using Cache = std::map<std::string, std::unique_ptr<T>, std::less<>>;

Cache<std::vector<uint8_t>>& ByteCache() {
    static Cache<std::vector<uint8_t>> cache;
    return cache;
}

Cache<nlohmann::json>& JsonCache() {
    static Cache<nlohmann::json> cache;
    return cache;
}

// Looks for ".." anywhere, so a name such as "a..b.png" is refused as well as a step to the parent
// directory.
bool SafeRelative(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos;
}

std::unique_ptr<std::vector<uint8_t>> ReadFile(const std::string& full, std::string_view path) {
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log("asset \"" + std::string(path) + "\": cannot open " + full);
        return nullptr;
    }
    auto bytes = std::make_unique<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log("asset \"" + std::string(path) + "\": read error in " + full);
        return nullptr;
    }
    return bytes;
}

}  // namespace

std::string Assets::FullPath(std::string_view path) {
    return SafeRelative(path) ? CurrentProject().PathOf(path) : std::string();
}

const std::vector<uint8_t>* Assets::Bytes(std::string_view path) {
    const std::string full = FullPath(path);
    if (full.empty()) {
        Log("asset \"" + std::string(path) + "\": bad path (relative to content/, no \"..\")");
        return nullptr;
    }
    auto& cache = ByteCache();
    if (auto it = cache.find(full); it != cache.end()) {
        return it->second.get();
    }
    // A null from ReadFile is stored too, so the file is not tried again even if it appears later.
    return cache.emplace(full, ReadFile(full, path)).first->second.get();
}

const nlohmann::json* Assets::Json(std::string_view path) {
    const std::string full = FullPath(path);
    auto& cache = JsonCache();
    // A refused path gives an empty key: it skips the lookup and goes on to Bytes, which logs it
    // and returns null.
    if (!full.empty()) {
        if (auto it = cache.find(full); it != cache.end()) {
            return it->second.get();
        }
    }
    const std::vector<uint8_t>* bytes = Bytes(path);
    if (!bytes) {
        return nullptr;  // logged by Bytes
    }
    std::unique_ptr<nlohmann::json> parsed;
    std::vector<std::string> errors;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto document = ParseJsonText(text, "\"" + std::string(path) + "\"", errors, "asset")) {
        parsed = std::make_unique<nlohmann::json>(std::move(*document));
    }
    for (const std::string& e : errors) {
        Log(e);
    }
    // Text that does not parse is cached as null. An unreadable file never gets this far; its
    // failure is held in the byte cache.
    return cache.emplace(full, std::move(parsed)).first->second.get();
}

}  // namespace pf
