/*
 * Loads or creates the secret kept in a file, and reads and writes the per-store generation
 * records. LoadSecret opens the file and passes it to LoadExisting; an absent file leads to
 * CreateSecret, as does one of the wrong size once it has been moved aside. CreateSecret turns
 * back to LoadSecret if another process put a secret in place first. Problems that leave no secret
 * go through Unusable, which logs them and returns an empty result instead of stopping the
 * program.
 */
#include "platform/prefs/internal/prefs_secret.h"

#include "platform/core/log.h"
#include "platform/prefs/internal/prefs_files.h"
#include "platform/prefs/secret_path.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

namespace fs = std::filesystem;

namespace pf::detail {
namespace {

bool SodiumReady() {
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure. The static keeps the first answer for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

SecretLoad Unusable(std::string problem) {
    // Logged first, because the next line moves `problem` into the result.
    Log("Prefs: " + problem + "; secure values are ignored this run");
    return SecretLoad{std::nullopt, std::move(problem), false};
}

SecretLoad LoadExisting(int fd, const fs::path& path, const fs::path& dataDir);

// Writes a fresh secret to a temporary file created owner-only with O_EXCL,
// then links it into place: the secret file appears whole or not at all, and
// a concurrent first start that linked first wins.
SecretLoad CreateSecret(const fs::path& path, const fs::path& dataDir) {
    const fs::path dir = path.parent_path();
    std::error_code ec;
    if (!dir.empty() && !fs::exists(dir, ec)) {
        // A missing directory is created only if CheckSecretFileFolder accepts the path; otherwise
        // the load fails and nothing is created.
        if (!CheckSecretFileFolder(dataDir, path)) {
            return Unusable("cannot create secret file " + Quoted(path) + ": its directory does not exist");
        }
        if (Status made = MakePrivateDirectory(dir); !made) {
            return Unusable("cannot create secret file " + Quoted(path) + " (" + made.reason + ")");
        }
    }
    const fs::path temp = WithSuffix(path, ".new-" + std::to_string(::getpid()));
    ::unlink(temp.c_str());  // left over by a crash of an earlier process with this id
    Secret secret{};
    randombytes_buf(secret.data(), secret.size());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // With a failed open, && skips the write and the sync, and errno still holds the reason from
    // open().
    bool written = fd >= 0 && WriteAll(fd, secret.data(), secret.size()) && ::fsync(fd) == 0;
    int writeError = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        ::unlink(temp.c_str());
        return Unusable("cannot create secret file " + Quoted(path) + " (" + std::strerror(writeError) + ")");
    }
    // Unlike rename(), link() refuses to replace an existing file, so a secret already in use by
    // another process is not overwritten. Once linked, the data has two names and removing the
    // temporary one leaves it intact.
    int linked = ::link(temp.c_str(), path.c_str());
    int linkError = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        if (linkError == EEXIST) {
            // The other process's secret is loaded and the one generated here is dropped, so both
            // end up with the same value.
            return LoadSecret(path, dataDir);
        }
        return Unusable("cannot create secret file " + Quoted(path) + " (" + std::strerror(linkError) + ")");
    }
    SyncDirectory(dir);
    // The last field is true only here, where this call made the secret; loading an existing one
    // gives false.
    return SecretLoad{secret, {}, true};
}

// Reads the secret through `fd`, which stays owned by LoadSecret and is closed there on every
// outcome.
SecretLoad LoadExisting(int fd, const fs::path& path, const fs::path& dataDir) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return Unusable("secret file " + Quoted(path) + " cannot be read: it is not a regular file");
    }
    // Checked before reading, so a truncated or overlong file is not used as a secret. It is moved
    // aside rather than deleted, and if that fails no new secret is made.
    if (info.st_size != static_cast<off_t>(Secret().size())) {
        std::string why;
        std::optional<fs::path> moved = MoveAside(path, "broken", why);
        if (!moved) {
            return Unusable("secret file " + Quoted(path) + " holds " + std::to_string(info.st_size) +
                            " bytes instead of " + std::to_string(Secret().size()) +
                            " and cannot be moved aside (" + why + ")");
        }
        Log("Prefs: secret file " + Quoted(path) + " holds " + std::to_string(info.st_size) +
            " bytes instead of " + std::to_string(Secret().size()) + "; moved it to " + Quoted(*moved) +
            " and made a fresh one (secure values written before cannot be checked)");
        return CreateSecret(path, dataDir);
    }
    TightenFile(path);
    Secret secret{};
    if (!ReadAll(fd, secret.data(), secret.size())) {
        return Unusable("secret file " + Quoted(path) + " cannot be read (" + std::strerror(errno) + ")");
    }
    return SecretLoad{secret, {}, false};
}

}  // namespace

SecretLoad LoadSecret(const fs::path& path, const fs::path& dataDir) {
    if (!SodiumReady()) {
        return Unusable("libsodium failed to start");
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist leads to a new secret. Any other error, such as denied
        // permission, is reported, since a fresh secret could not check values written with the
        // old one.
        if (errno == ENOENT) {
            return CreateSecret(path, dataDir);
        }
        return Unusable("secret file " + Quoted(path) + " cannot be read (" + std::strerror(errno) + ")");
    }
    SecretLoad load = LoadExisting(fd, path, dataDir);
    ::close(fd);
    return load;
}

// Makes a secret in memory only; nothing is written to disk, so the next run cannot get it back
// from here.
std::optional<Secret> RandomSecret() {
    if (!SodiumReady()) {
        Log("Prefs: libsodium failed to start; secure values are ignored this run");
        return std::nullopt;
    }
    Secret secret{};
    randombytes_buf(secret.data(), secret.size());
    return secret;
}

fs::path SeenPath(const fs::path& secretPath) {
    return WithSuffix(secretPath, ".seen");
}

// One line per store: "<store id> <generation> <last-good generation>".
SeenRecords ReadSeen(const fs::path& path) {
    SeenRecords records;
    std::error_code ec;
    // A missing file gives empty records without a log message, unlike a file that exists but
    // cannot be read.
    if (!fs::exists(path, ec)) {
        return records;
    }
    std::string why;
    std::optional<std::string> text = ReadSmallFile(path, why);
    if (!text) {
        Log("Prefs: cannot read " + Quoted(path) + " (" + why +
            "); an older copy of the database would go unnoticed");
        return records;
    }
    TightenFile(path);
    std::istringstream lines(*text);
    std::string line;
    int bad = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id;
        SeenRecord record;
        // "abc 7 5" gives store abc generation 7 and last-good 5, while "abc 7" or a negative
        // number counts as malformed. If an id appears twice, the later line wins.
        if (fields >> id >> record.generation >> record.lastGood && record.generation >= 0 &&
            record.lastGood >= 0) {
            records[id] = record;
        } else if (!line.empty()) {
            ++bad;
        }
    }
    if (bad > 0) {
        Log("Prefs: " + Quoted(path) + " has " + std::to_string(bad) +
            " malformed line(s); they are ignored");
    }
    return records;
}

// Rewrites the whole file, so `records` must hold every store to be kept; a store left out loses
// its line. Ids must contain no whitespace, because ReadSeen splits fields on it.
Status WriteSeen(const fs::path& path, const SeenRecords& records) {
    std::string text;
    for (const auto& [id, record] : records) {
        text += id + " " + std::to_string(record.generation) + " " + std::to_string(record.lastGood) + "\n";
    }
    return ReplaceFileAtomically(path, text);
}

}  // namespace pf::detail
