/*
 * Gives a preferences store its file operations: whole-file replace, copy, read, move aside, and
 * owner-only permissions. Replacing and copying both end in ReplaceWith, which fills a temporary,
 * syncs it, renames it and then syncs the directory, so a reader of the path sees the old bytes or
 * the new ones but no mixture. Failures come back as a Status, an empty optional with `why` set,
 * or false; TightenFile and SyncDirectory report nothing, so callers carry on regardless.
 */
#include "platform/prefs/internal/prefs_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace fs = std::filesystem;

namespace pf::detail {
namespace {

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buffer{};
    size_t size = std::strftime(buffer.data(), buffer.size(), "%Y%m%d-%H%M%S", &utc);
    return std::string(buffer.data(), size);
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Writes `bytes` to a fresh 0600 temporary beside `path`, syncs it and renames
// it over `path`.
Status ReplaceWith(const fs::path& path, std::string_view bytes) {
    // Kept in the same directory as the target, because rename() cannot cross file systems.
    const fs::path temp = WithSuffix(path, ".new-" + std::to_string(::getpid()));
    ::unlink(temp.c_str());  // left over by a crash of an earlier process with this id
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Status::Failure("cannot create " + Quoted(temp) + " (" + ErrnoText(errno) + ")");
    }
    // The && matters: fsync runs only once every byte is written, and the rename below must not
    // publish data that has not been synced.
    bool written =
        WriteAll(fd, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) && ::fsync(fd) == 0;
    // Saved before close() and unlink(), either of which may overwrite errno.
    int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return Status::Failure("cannot write " + Quoted(temp) + " (" + ErrnoText(writeError) + ")");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temp.c_str());
        return Status::Failure("cannot replace " + Quoted(path) + " (" + ErrnoText(renameError) + ")");
    }
    // The rename is a change to the directory, so it needs its own sync to survive a power loss.
    SyncDirectory(path.parent_path());
    return Status::Success();
}

}  // namespace

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

Status MakePrivateDirectory(const fs::path& dir) {
    if (dir.empty()) {
        return Status::Failure("no data directory given");
    }
    // Collected deepest first and created in reverse. With only /a present, /a/b/c gives {/a/b/c,
    // /a/b}, and mkdir then runs on /a/b before /a/b/c.
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = dir; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        // The root is its own parent, so without this the walk would not end.
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may create the directory first; the stat
        // below still rejects a path that is not a directory.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            return Status::Failure("cannot create " + Quoted(*it) + " (" + ErrnoText(errno) + ")");
        }
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        return Status::Failure("cannot use " + Quoted(dir) + " (" + ErrnoText(errno) + ")");
    }
    if (!S_ISDIR(info.st_mode)) {
        return Status::Failure(Quoted(dir) + " is not a directory");
    }
    // Only a directory owned by this user is narrowed, for example 0755 to 0700. One with the
    // sticky bit, such as /tmp, is meant to be shared and keeps its mode.
    if (info.st_uid == ::geteuid() && (info.st_mode & S_ISVTX) == 0 && (info.st_mode & 077) != 0) {
        ::chmod(dir.c_str(), info.st_mode & 07700);
    }
    return Status::Success();
}

void TightenFile(const fs::path& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so a link fails the S_ISREG test and its target keeps
    // its mode. For a regular file, 0644 becomes 0600.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 077) != 0) {
        ::chmod(path.c_str(), info.st_mode & 07700);
    }
}

// Creates the file empty if it is absent and keeps existing content, since O_TRUNC is not given.
// Returns false when the file cannot be opened for both reading and writing.
bool EnsurePrivateFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    TightenFile(path);
    return true;
}

Status ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
    return ReplaceWith(path, bytes);
}

Status CopyFileAtomically(const fs::path& from, const fs::path& to) {
    std::string why;
    // The source is read completely before the target is touched, so a failed read leaves `to` as
    // it was.
    std::optional<std::string> bytes = ReadSmallFile(from, why);
    if (!bytes) {
        return Status::Failure("cannot read " + Quoted(from) + " (" + why + ")");
    }
    return ReplaceWith(to, *bytes);
}

std::optional<std::string> ReadSmallFile(const fs::path& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = ErrnoText(errno);
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 65536> buffer{};
    while (true) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            why = ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// Renames `path` to "<path>.<label>-<UTC stamp>" and returns the new name; on failure `why` is set
// and the file stays in place.
std::optional<fs::path> MoveAside(const fs::path& path, std::string_view label, std::string& why) {
    const fs::path base = WithSuffix(path, "." + std::string(label) + "-" + UtcStamp());
    fs::path target = base;
    std::error_code ec;
    // The stamp counts whole seconds, so a second move within one second needs a suffix: "-2",
    // then "-3", each added to `base` rather than to the previous try.
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    // SQLite finds these files by the database's name, so they follow it to the new one. One that
    // cannot be renamed is removed, or a new database at `path` could meet a stale log.
    for (std::string_view companion : {"-wal", "-shm"}) {
        fs::path from = WithSuffix(path, companion);
        if (fs::exists(from, ec)) {
            fs::rename(from, WithSuffix(target, companion), ec);
            if (ec) {
                fs::remove(from, ec);
            }
        }
    }
    SyncDirectory(path.parent_path());
    return target;
}

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    // write() may accept only part of the data: if it takes 20 of 32 bytes, the next round offers
    // the remaining 12.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool ReadAll(int fd, unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended early, which counts as failure because the caller asked for
        // exactly `size` bytes.
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace pf::detail
