#pragma once
// File helpers of the preference stores: owner-only modes, small files
// replaced atomically, damaged files moved aside.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace pf::detail {

// `path` in double quotes, for log lines.
std::string Quoted(const std::filesystem::path& path);

// `path` with `suffix` appended to its last component.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);

// Creates `dir` and its missing parents with mode 0700. An existing `dir`
// owned by this user loses its group and other bits, unless it is a shared
// (sticky) directory such as /tmp.
Status MakePrivateDirectory(const std::filesystem::path& dir);

// Removes the group and other bits of an existing file owned by this user.
void TightenFile(const std::filesystem::path& path);

// Creates `path` empty with mode 0600 when missing (SQLite then gives its
// journal and WAL files the same mode); tightens it when present.
bool EnsurePrivateFile(const std::filesystem::path& path);

// Replaces `path` with `bytes`: a 0600 temporary beside it, written, synced,
// renamed over `path`, and the directory synced. Either the old or the new
// content survives a crash or power cut.
Status ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Copies `from` over `to` in the same way (mode 0600, synced, renamed).
Status CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// Reads a whole small file; nullopt (with errno's text in `why`) when it
// cannot be read.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::string& why);

// Renames `path` to `<path>.<label>-YYYYmmdd-HHMMSS` (UTC; "-2", "-3", … when
// taken), and its -wal and -shm companions with it, so that a stale WAL is
// never replayed into a fresh file. Returns the new name, or nullopt with the
// reason in `why`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view label,
                                               std::string& why);

// fsync of a directory, so that a rename in it survives a power cut.
void SyncDirectory(const std::filesystem::path& dir);

bool WriteAll(int fd, const unsigned char* data, size_t size);
bool ReadAll(int fd, unsigned char* data, size_t size);

}  // namespace pf::detail
