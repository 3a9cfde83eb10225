#pragma once
// Preference stores: small typed values kept between runs under string keys.
//
// Two stores with the same operations and separate key spaces live in one
// SQLite file `prefs.sqlite` in the data directory:
//   - the plain store, for settings the player may edit freely;
//   - the secure store, whose values each carry an HMAC-SHA256 tag keyed by a
//     per-install secret over key, type, value and a write counter, so that a
//     value edited outside the game is noticed. The newest generation of the
//     store this install has seen is kept beside the secret
//     (`<secret>.seen`), so that an older copy of the file, or an older row
//     copied into it, is noticed too. Such a value reads as absent (the
//     default; HasKey false) and is logged once per key per database.
//
// Values: int32, float32 (kept exactly, infinities included; a NaN stays a
// NaN of the same sign) and UTF-8 strings. Keys are any UTF-8 strings, the
// empty one included.
//
// Reading with another type than the stored one:
//   stored int,    GetFloat  -> the nearest float to the value
//   stored float,  GetInt    -> truncated toward zero (10.9 -> 10, -10.9 -> -10),
//                               clamped to the int32 range; NaN gives the default
//   stored string, GetInt or GetFloat -> the default
//   stored number, GetString -> the default
// A Set of another type replaces the stored value and its type.
//
// Every Set and Delete is committed before it returns: a crash of the process
// right after loses nothing. Secure writes are also synced to the disk, so a
// power cut loses none of them either; a power cut may lose the newest plain
// writes (those after the last secure one), never the file. Failures never throw: a write returns a Status
// with the reason and logs one line; a read that cannot be served returns the
// default. The stores are safe to use from several threads.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/status.h"

namespace pf {

namespace detail {
struct PrefConnection;
}

enum class PrefType { Int, Float, String };

// "int", "float" or "string".
std::string_view PrefTypeName(PrefType type);

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::String;
    // The value as text: an int in decimal, a float in its shortest form that
    // reads back to the same float (std::to_chars), a string verbatim.
    std::string valueText;
    // False when the stored value failed its checks (secure store: the tag did
    // not match; either store: the row cannot be decoded). Such an entry only
    // tells that the key is present: `type` is not to be trusted and
    // `valueText` is empty.
    bool verified = true;
};

// One key space. Owned by its PrefDatabase and valid while that lives.
class PrefStore {
public:
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    Status SetInt(std::string_view key, int32_t value);
    Status SetFloat(std::string_view key, float value);
    Status SetString(std::string_view key, std::string_view value);

    // True when the key holds a value that passes its checks.
    bool HasKey(std::string_view key) const;
    // Deleting a missing key succeeds.
    Status DeleteKey(std::string_view key);

    // The entry of `key`, a failed one included; nullopt when the key is absent.
    std::optional<PrefEntry> Find(std::string_view key) const;
    // Every entry, failed ones included, sorted by key (byte order of UTF-8).
    std::vector<PrefEntry> List() const;

    bool IsSecure() const { return secure; }

private:
    friend class PrefDatabase;
    PrefStore(detail::PrefConnection& connection, bool secure) : connection(connection), secure(secure) {}

    detail::PrefConnection& connection;
    bool secure;
};

// The database holding both stores. After the first write of each run, and
// when closed after writes, a consistent copy is kept as
// `prefs.sqlite.last-good`. Opening never fails: a corrupt or cut file is
// moved aside as `prefs.sqlite.corrupt-YYYYmmdd-HHMMSS` (UTC) and the
// last-good copy restored (or else a fresh file started); a missing or empty
// file is replaced by the last-good copy; a file that may not be written is
// opened read-only (reads work, writes fail with a status); when no file can
// be used at all the stores live in memory for this run. Every such event is
// logged in one line. The data directory is kept 0700 and every file in it
// 0600 (existing ones are tightened).
class PrefDatabase {
public:
    // Opens or creates `<dataDir>/prefs.sqlite`, creating `dataDir` with its
    // parents when missing. The secure store's 32-byte secret is read from
    // `secretPath` (empty: `<dataDir>/secret.key`), or created there with mode
    // 0600 at first start; a missing directory for it is created only inside
    // `dataDir`. A secret file of the wrong size is moved aside as
    // `<secret>.broken-YYYYmmdd-HHMMSS` and a fresh one made (values tagged
    // with the old one read as absent). A secret that cannot be read is left
    // alone: the secure store reads every value as absent and refuses writes,
    // and SecureProblem() tells why.
    static std::unique_ptr<PrefDatabase> Open(const std::filesystem::path& dataDir,
                                              const std::filesystem::path& secretPath = {});
    // A database kept in memory with a random secret: nothing outlives it.
    static std::unique_ptr<PrefDatabase> OpenInMemory();

    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    PrefStore& Plain() { return plain; }
    PrefStore& Secure() { return secure; }

    // Why the secure store cannot be used this run (its secret cannot be read
    // or made); empty when it can.
    const std::string& SecureProblem() const;

    // The database file; empty when the stores live in memory.
    const std::filesystem::path& FilePath() const;
    bool IsPersistent() const { return !FilePath().empty(); }

private:
    explicit PrefDatabase(std::unique_ptr<detail::PrefConnection> connection);

    std::unique_ptr<detail::PrefConnection> connection;
    PrefStore plain;
    PrefStore secure;
};

// `$XDG_DATA_HOME/<application>`, or `$HOME/.local/share/<application>` when
// XDG_DATA_HOME is unset, empty or relative (see core/application.h).
std::filesystem::path DefaultDataDir();

// The stores of the installed database. Until one is installed (and after
// SetCurrentPrefs(nullptr)) they are those of a per-run in-memory database, so
// that tests and tools work without set-up.
PrefStore& Prefs();
PrefStore& SecurePrefs();

// Installs `database` (not owned; it must outlive its use), or uninstalls with
// nullptr.
void SetCurrentPrefs(PrefDatabase* database);

}  // namespace pf
