#include "platform/prefs/prefs.h"

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/prefs/internal/prefs_connection.h"
#include "platform/prefs/internal/prefs_files.h"
#include "platform/prefs/internal/prefs_secret.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace pf {
namespace {

using detail::Access;
using detail::ConnectOutcome;
using detail::ConnectResult;
using detail::ImmutableUri;
using detail::Quoted;
using detail::Value;
using detail::WithSuffix;

int32_t TruncateToInt(float value, int32_t defaultValue) {
    if (std::isnan(value)) {
        return defaultValue;
    }
    // 2^31 is exact in float; every float below it truncates into range.
    if (value >= 2147483648.f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool IsPermissionError(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// True when no commit waits in the WAL file, so the main file holds them all.
bool WalIsEmpty(const fs::path& dbPath) {
    std::error_code ec;
    uintmax_t size = fs::file_size(WithSuffix(dbPath, "-wal"), ec);
    return ec || size == 0;
}

// An SQLite file holds at least its 100-byte header: anything shorter was cut.
constexpr uintmax_t kHeaderSize = 100;

// Copies the last-good copy over `dbPath`; true when done. Logs either way,
// with `what` telling what was wrong with the live file.
bool RestoreLastGood(const fs::path& dbPath, const fs::path& lastGood, const std::string& what) {
    std::error_code ec;
    if (!fs::exists(lastGood, ec)) {
        return false;
    }
    Status copied = detail::CopyFileAtomically(lastGood, dbPath);
    if (!copied) {
        Log("Prefs: database " + Quoted(dbPath) + " " + what + "; cannot restore the last-good copy (" +
            copied.reason + ")");
        return false;
    }
    Log("Prefs: database " + Quoted(dbPath) + " " + what + "; restored the last-good copy " +
        Quoted(lastGood));
    return true;
}

// Before SQLite sees the live file: a file cut below its header is moved
// aside, and a missing or empty one (with no commits waiting in its WAL) is
// replaced by the last-good copy when there is one. True when restored.
bool PrepareLiveFile(const fs::path& dbPath, const fs::path& lastGood) {
    std::error_code ec;
    uintmax_t size = fs::file_size(dbPath, ec);
    bool exists = !ec;
    if (!WalIsEmpty(dbPath)) {
        return false;
    }
    std::string what = exists ? "is empty" : "is missing";
    if (exists && size > 0 && size < kHeaderSize) {
        std::string why;
        std::optional<fs::path> moved = detail::MoveAside(dbPath, "corrupt", why);
        if (!moved) {
            return false;  // opening it fails as corrupt, which is reported then
        }
        what = "is cut short (" + std::to_string(size) + " bytes; moved it to " + Quoted(*moved) + ")";
    } else if (exists && size > 0) {
        return false;
    }
    if (RestoreLastGood(dbPath, lastGood, what)) {
        return true;
    }
    if (what.rfind("is cut", 0) == 0) {
        Log("Prefs: database " + Quoted(dbPath) + " " + what + "; started a fresh one");
    }
    return false;
}

// Makes a new database whole under a temporary name (0600) and renames it
// into place, so that a power cut while it is made leaves no half-made file.
// A failure is left to the open that follows, which reports it.
void CreateDatabaseFile(const fs::path& dbPath) {
    const fs::path temp = WithSuffix(dbPath, ".new-" + std::to_string(::getpid()));
    std::error_code ec;
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(WithSuffix(temp, suffix), ec);
    }
    bool made = false;
    if (detail::EnsurePrivateFile(temp)) {
        detail::PrefConnection fresh;
        made = fresh.Connect(temp.string(), Access::ReadWrite).outcome == ConnectOutcome::Ready;
        fresh.Close();  // folds the WAL into the file, synced
    }
    int fd = made ? ::open(temp.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    made = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (made && ::rename(temp.c_str(), dbPath.c_str()) == 0) {
        detail::SyncDirectory(dbPath.parent_path());
        return;
    }
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(WithSuffix(temp, suffix), ec);
    }
}

// The live file before a read-write open: created whole when missing,
// tightened when present (SQLite gives the -wal and -shm files its mode).
void PrepareWritableFile(const fs::path& dbPath) {
    std::error_code ec;
    if (!fs::exists(dbPath, ec)) {
        CreateDatabaseFile(dbPath);
    }
    detail::TightenFile(dbPath);
}

// Opens the file, or read-only when it cannot be written. A corrupt file is
// moved aside and the last-good copy (or else a fresh file) takes its place;
// `restored` tells the copy was used. False (logged) when no usable file
// could be had.
//
// A database we may not write is opened as immutable: a normal read-only open
// would leave behind a -shm index with the file's read-only mode, which keeps
// later runs from writing once the file is writable again; and in a directory
// we may not write SQLite cannot create that index at all. Immutable reads
// skip the WAL, so they are used only while it is empty.
bool ConnectFile(detail::PrefConnection& connection, const fs::path& dbPath, const fs::path& lastGood,
                 bool& restored) {
    restored = PrepareLiveFile(dbPath, lastGood);
    std::error_code ec;
    const bool exists = fs::exists(dbPath, ec);
    const bool readableAsIs = exists && WalIsEmpty(dbPath);
    ConnectResult result;
    if (readableAsIs && ::access(dbPath.c_str(), W_OK) != 0) {
        result = connection.Connect(ImmutableUri(dbPath), Access::ReadOnly);
    } else {
        PrepareWritableFile(dbPath);
        for (std::string_view companion : {"-wal", "-shm"}) {
            detail::TightenFile(WithSuffix(dbPath, companion));
        }
        detail::TightenFile(lastGood);
        result = connection.Connect(dbPath.string(), Access::ReadWrite);
        for (int attempt = 0; result.outcome == ConnectOutcome::Corrupt && attempt < 2; ++attempt) {
            connection.Close();
            std::string moveError;
            std::optional<fs::path> moved = detail::MoveAside(dbPath, "corrupt", moveError);
            const std::string what =
                std::string(attempt == 0 ? "is corrupt (" : "restored from the copy is corrupt (") +
                result.why + ")";
            if (!moved) {
                Log("Prefs: database " + Quoted(dbPath) + " " + what + " and cannot be moved aside (" +
                    moveError + "); preferences will not be kept this run");
                return false;
            }
            const std::string movedText = what + "; moved it to " + Quoted(*moved);
            restored = attempt == 0 && RestoreLastGood(dbPath, lastGood, movedText);
            if (!restored) {
                Log("Prefs: database " + Quoted(dbPath) + " " + movedText + " and started a fresh one");
            }
            PrepareWritableFile(dbPath);
            result = connection.Connect(dbPath.string(), Access::ReadWrite);
        }
        if (result.outcome == ConnectOutcome::Failed && IsPermissionError(result.code) && readableAsIs) {
            connection.Close();
            ConnectResult readOnly = connection.Connect(ImmutableUri(dbPath), Access::ReadOnly);
            if (readOnly.outcome == ConnectOutcome::Ready) {
                result = readOnly;
            }
        }
    }
    if (result.outcome != ConnectOutcome::Ready) {
        connection.Close();
        Log("Prefs: cannot open database " + Quoted(dbPath) + " (" + result.why +
            "); preferences will not be kept this run");
        return false;
    }
    if (sqlite3_db_readonly(connection.db, "main") == 1) {
        Log("Prefs: database " + Quoted(dbPath) + " is read-only; changes will not be kept");
    }
    return true;
}

std::atomic<PrefDatabase*> currentDatabase{nullptr};

PrefDatabase& CurrentDatabase() {
    if (PrefDatabase* installed = currentDatabase.load()) {
        return *installed;
    }
    static const std::unique_ptr<PrefDatabase> perRun = PrefDatabase::OpenInMemory();
    return *perRun;
}

}  // namespace

std::string_view PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "string";
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::optional<Value> value = connection.Read(secure, key);
    if (!value || value->type == PrefType::String) {
        return defaultValue;
    }
    return value->type == PrefType::Int ? value->intValue : TruncateToInt(value->floatValue, defaultValue);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    std::optional<Value> value = connection.Read(secure, key);
    if (!value || value->type == PrefType::String) {
        return defaultValue;
    }
    return value->type == PrefType::Float ? value->floatValue : static_cast<float>(value->intValue);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = connection.Read(secure, key);
    if (!value || value->type != PrefType::String) {
        return std::string(defaultValue);
    }
    return std::move(value->stringValue);
}

Status PrefStore::SetInt(std::string_view key, int32_t value) {
    return connection.Write(secure, key, Value{PrefType::Int, value, 0.f, {}});
}

Status PrefStore::SetFloat(std::string_view key, float value) {
    return connection.Write(secure, key, Value{PrefType::Float, 0, value, {}});
}

Status PrefStore::SetString(std::string_view key, std::string_view value) {
    return connection.Write(secure, key, Value{PrefType::String, 0, 0.f, std::string(value)});
}

bool PrefStore::HasKey(std::string_view key) const {
    return connection.Read(secure, key).has_value();
}

Status PrefStore::DeleteKey(std::string_view key) {
    return connection.Erase(secure, key);
}

std::optional<PrefEntry> PrefStore::Find(std::string_view key) const {
    return connection.FindEntry(secure, key);
}

std::vector<PrefEntry> PrefStore::List() const {
    return connection.ListAll(secure);
}

PrefDatabase::PrefDatabase(std::unique_ptr<detail::PrefConnection> connection)
    : connection(std::move(connection)), plain(*this->connection, false), secure(*this->connection, true) {}

PrefDatabase::~PrefDatabase() = default;

const fs::path& PrefDatabase::FilePath() const {
    return connection->filePath;
}

const std::string& PrefDatabase::SecureProblem() const {
    return connection->secureProblem;
}

std::unique_ptr<PrefDatabase> PrefDatabase::Open(const fs::path& dataDir, const fs::path& secretPath) {
    if (Status made = detail::MakePrivateDirectory(dataDir); !made) {
        Log("Prefs: cannot use data directory " + Quoted(dataDir) + " (" + made.reason +
            "); preferences will not be kept this run");
        return OpenInMemory();
    }
    const fs::path dbPath = dataDir / "prefs.sqlite";
    const fs::path secretFile = secretPath.empty() ? dataDir / "secret.key" : secretPath;
    auto connection = std::make_unique<detail::PrefConnection>();
    detail::SecretLoad secret = detail::LoadSecret(secretFile, dataDir);
    connection->secret = secret.secret;
    connection->secureProblem = secret.problem;
    connection->freshSecret = secret.fresh;
    if (secret.secret) {
        connection->seenPath = detail::SeenPath(secretFile);
        connection->seen = detail::ReadSeen(connection->seenPath);
    }
    const fs::path lastGood = WithSuffix(dbPath, ".last-good");
    bool restored = false;
    if (!ConnectFile(*connection, dbPath, lastGood, restored)) {
        return OpenInMemory();
    }
    connection->filePath = dbPath;
    connection->lastGoodPath = lastGood;
    connection->CheckSecureState(restored);
    return std::unique_ptr<PrefDatabase>(new PrefDatabase(std::move(connection)));
}

std::unique_ptr<PrefDatabase> PrefDatabase::OpenInMemory() {
    auto connection = std::make_unique<detail::PrefConnection>();
    ConnectResult result = connection->Connect(":memory:", Access::ReadWrite);
    if (result.outcome != ConnectOutcome::Ready) {
        connection->Close();
        Log("Prefs: cannot start an in-memory database (" + result.why + "); every read gives its default");
    }
    connection->secret = detail::RandomSecret();
    connection->CheckSecureState(false);
    return std::unique_ptr<PrefDatabase>(new PrefDatabase(std::move(connection)));
}

fs::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / CurrentApplication().name;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return fs::path(home ? home : ".") / ".local" / "share" / CurrentApplication().name;
}

PrefStore& Prefs() {
    return CurrentDatabase().Plain();
}

PrefStore& SecurePrefs() {
    return CurrentDatabase().Secure();
}

void SetCurrentPrefs(PrefDatabase* database) {
    currentDatabase.store(database);
}

}  // namespace pf
