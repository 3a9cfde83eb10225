/*
 * Accepts a secret file's folder when it already exists or lies inside the data directory,
 * comparing resolved paths so that ".." cannot make an outside folder look like an inside one.
 */
#include "platform/prefs/secret_path.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace pf {

namespace {
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) {
        return path.lexically_normal();
    }
    // weakly_canonical also takes paths whose last parts do not exist yet, as canonical would not;
    // that is the usual case for a new secret file.
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    // Compared part by part, so "/data/game2" is not inside "/data/game".
    auto part = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++part) {
        if (f->empty() && std::next(f) == folder.end()) {
            return true;  // a trailing separator
        }
        if (part == path.end() || *part != *f) {
            return false;
        }
    }
    return true;
}
}  // namespace

Status CheckSecretFileFolder(const fs::path& dataDir, const fs::path& secretFile) {
    const fs::path folder = Resolved(secretFile).parent_path();
    std::error_code ec;
    // A failed query counts as a missing folder and goes on to the inside check.
    if (fs::is_directory(folder, ec)) {
        return Status::Success();
    }
    const fs::path data = Resolved(dataDir);
    if (IsInside(folder, data)) {
        return Status::Success();
    }
    return Status::Failure("folder \"" + folder.string() +
                           "\" does not exist (only folders inside the data directory \"" + data.string() +
                           "\" are made)");
}

}  // namespace pf
