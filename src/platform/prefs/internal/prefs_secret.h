#pragma once
// The per-install secret of the secure store, and the record of the newest
// generation this install has seen of each store, kept beside it outside the
// database (`<secret>.seen`).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/status.h"
#include "platform/prefs/internal/prefs_tags.h"

namespace pf::detail {

struct SecretLoad {
    std::optional<Secret> secret;
    // Why the secure store cannot be used this run; empty when it can.
    std::string problem;
    // Made this run: values tagged before cannot be checked.
    bool fresh = false;
};

// Reads the 32-byte secret at `path`, or creates it (mode 0600) when missing.
// A file of the wrong size is moved aside as `<path>.broken-<stamp>` and a
// fresh secret made; a file that cannot be read is left alone and reported.
// A missing directory of `path` is created only inside `dataDir`.
SecretLoad LoadSecret(const std::filesystem::path& path, const std::filesystem::path& dataDir);

std::optional<Secret> RandomSecret();

struct SeenRecord {
    int64_t generation = 0;  // newest generation written or read
    int64_t lastGood = 0;    // generation of the newest last-good copy
};
// By store id (hex).
using SeenRecords = std::map<std::string, SeenRecord>;

std::filesystem::path SeenPath(const std::filesystem::path& secretPath);
// Missing file: no records. A malformed one is logged and its bad lines skipped.
SeenRecords ReadSeen(const std::filesystem::path& path);
Status WriteSeen(const std::filesystem::path& path, const SeenRecords& records);

}  // namespace pf::detail
