#include "platform/prefs/prefs.h"

#include "platform/core/application.h"
#include "platform/core/log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace pf {
namespace {

using Secret = std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>;
using Tag = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

// Bumping this invalidates every stored tag; it keeps tags of this layout from
// being mistaken for tags of another use of the same secret.
constexpr std::string_view kPlainSpace = "plain";
constexpr std::string_view kSecureSpace = "secure";

// `value` has no affinity (declared BLOB) so SQLite never converts it: a
// string "12" stays text. Ints are INTEGER, floats are TEXT in their shortest
// round-trip form (exact, NaN and infinities included), strings are TEXT.
// `tag` is the 32-byte HMAC of a secure row, NULL in the plain store.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " ns TEXT NOT NULL,"
    " key TEXT NOT NULL,"
    " type TEXT NOT NULL,"
    " value BLOB,"
    " tag BLOB,"
    " PRIMARY KEY (ns, key)"
    ") WITHOUT ROWID";

struct Value {
    PrefType type = PrefType::String;
    int32_t intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

std::string_view SpaceName(bool secure) {
    return secure ? kSecureSpace : kPlainSpace;
}

std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::optional<float> ParseFloatText(std::string_view text) {
    float value = 0.f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string ValueText(const Value& value) {
    switch (value.type) {
        case PrefType::Int:
            return std::to_string(value.intValue);
        case PrefType::Float:
            return FloatText(value.floatValue);
        case PrefType::String:
            return value.stringValue;
    }
    return {};
}

std::optional<PrefType> ParseType(std::string_view name) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
        if (name == PrefTypeName(type)) {
            return type;
        }
    }
    return std::nullopt;
}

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

void AddTagField(crypto_auth_hmacsha256_state& state, std::string_view field) {
    // An 8-byte little-endian length before each field keeps fields from
    // running into each other ("ab"+"c" never tags like "a"+"bc").
    std::array<unsigned char, 8> length{};
    uint64_t size = field.size();
    for (auto& byte : length) {
        byte = static_cast<unsigned char>(size & 0xff);
        size >>= 8;
    }
    crypto_auth_hmacsha256_update(&state, length.data(), length.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(field.data()), field.size());
}

Tag ComputeTag(const Secret& secret, std::string_view key, const Value& value) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, secret.data(), secret.size());
    // Domain separation: a tag of one application never verifies in another.
    AddTagField(state, CurrentApplication().name + "-prefs-v1");
    AddTagField(state, kSecureSpace);
    AddTagField(state, key);
    AddTagField(state, PrefTypeName(value.type));
    AddTagField(state, ValueText(value));
    Tag tag{};
    crypto_auth_hmacsha256_final(&state, tag.data());
    return tag;
}

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A NULL data pointer would make SQLite bind NULL instead of an empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Resets a cached statement and drops its bindings when the call is done.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* Get() const { return statement; }

private:
    sqlite3_stmt* statement;
};

// quick_check reports one problem per line, up to a hundred of them; the log
// line that names the corrupt file keeps the first few.
std::string OneLine(std::string text) {
    constexpr size_t kMaxLength = 160;
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    if (text.size() > kMaxLength) {
        text.resize(kMaxLength);
        text += "...";
    }
    return text;
}

std::string Quoted(const fs::path& path) {
    std::string quoted = "\"";
    quoted += path.string();
    quoted += '"';
    return quoted;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buffer{};
    size_t size = std::strftime(buffer.data(), buffer.size(), "%Y%m%d-%H%M%S", &utc);
    return std::string(buffer.data(), size);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Moves the database and its WAL companions to `prefs.sqlite.corrupt-<stamp>`
// (with "-2", "-3", … when that name is taken). A stale WAL must not be
// replayed into the fresh database, so it travels with the main file.
std::optional<fs::path> MoveAside(const fs::path& dbPath, std::string& why) {
    const fs::path base = WithSuffix(WithSuffix(dbPath, ".corrupt-"), UtcStamp());
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = WithSuffix(WithSuffix(base, "-"), std::to_string(n));
    }
    fs::rename(dbPath, target, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (std::string_view companion : {"-wal", "-shm"}) {
        fs::path from = WithSuffix(dbPath, companion);
        if (fs::exists(from, ec)) {
            fs::rename(from, WithSuffix(target, companion), ec);
            if (ec) {
                fs::remove(from, ec);
            }
        }
    }
    return target;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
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
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<Secret> ReadSecret(int fd, const fs::path& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log("Prefs: secret file " + Quoted(path) +
            " is not a regular file; secure values are ignored this run");
        return std::nullopt;
    }
    if (info.st_size != static_cast<off_t>(Secret().size())) {
        Log("Prefs: secret file " + Quoted(path) + " holds " + std::to_string(info.st_size) +
            " bytes instead of " + std::to_string(Secret().size()) +
            "; secure values are ignored this run and the file is left as it is");
        return std::nullopt;
    }
    if ((info.st_mode & 077) != 0) {
        Log("Prefs: secret file " + Quoted(path) + " can be read by other users; it should have mode 0600");
    }
    Secret secret{};
    if (!ReadAll(fd, secret.data(), secret.size())) {
        Log("Prefs: cannot read secret file " + Quoted(path) + " (" + std::strerror(errno) +
            "); secure values are ignored this run");
        return std::nullopt;
    }
    return secret;
}

std::optional<Secret> LoadSecretFile(const fs::path& path);

// Writes a fresh secret to a temporary file created owner-only with O_EXCL,
// then links it into place: the secret file appears whole or not at all, and
// a concurrent first start that linked first wins.
std::optional<Secret> CreateSecretFile(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    const fs::path temp = WithSuffix(path, ".new-" + std::to_string(::getpid()));
    ::unlink(temp.c_str());  // left over by a crash of an earlier process with this id
    Secret secret{};
    randombytes_buf(secret.data(), secret.size());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool written = fd >= 0 && WriteAll(fd, secret.data(), secret.size()) && ::fsync(fd) == 0;
    int writeError = errno;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        ::unlink(temp.c_str());
        Log("Prefs: cannot create secret file " + Quoted(path) + " (" + std::strerror(writeError) +
            "); secure values are ignored this run");
        return std::nullopt;
    }
    int linked = ::link(temp.c_str(), path.c_str());
    int linkError = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        if (linkError == EEXIST) {
            return LoadSecretFile(path);
        }
        Log("Prefs: cannot create secret file " + Quoted(path) + " (" + std::strerror(linkError) +
            "); secure values are ignored this run");
        return std::nullopt;
    }
    SyncDirectory(path.parent_path());
    return secret;
}

std::optional<Secret> LoadSecretFile(const fs::path& path) {
    if (!SodiumReady()) {
        Log("Prefs: libsodium failed to start; secure values are ignored this run");
        return std::nullopt;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return CreateSecretFile(path);
        }
        Log("Prefs: cannot open secret file " + Quoted(path) + " (" + std::strerror(errno) +
            "); secure values are ignored this run");
        return std::nullopt;
    }
    std::optional<Secret> secret = ReadSecret(fd, path);
    ::close(fd);
    return secret;
}

std::optional<Secret> RandomSecret() {
    if (!SodiumReady()) {
        Log("Prefs: libsodium failed to start; secure values are ignored this run");
        return std::nullopt;
    }
    Secret secret{};
    randombytes_buf(secret.data(), secret.size());
    return secret;
}

enum class ConnectOutcome { Ready, Corrupt, Failed };

struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::Ready;
    int code = SQLITE_OK;
    std::string why;
};

enum class Access { ReadWrite, ReadOnly };

// A `file:` URI that opens `path` read-only and tells SQLite nothing else
// changes it, so that it reads the file without the -shm index of WAL mode.
std::string ImmutableUri(const fs::path& path) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : path.string()) {
        auto byte = static_cast<unsigned char>(c);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("/-._~").find(c) != std::string_view::npos;
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xf];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

namespace detail {

struct PrefConnection {
    ~PrefConnection() { Close(); }

    ConnectResult Connect(const std::string& location, Access access);
    void Close();

    std::optional<Value> Read(bool secure, std::string_view key);
    Status Write(bool secure, std::string_view key, const Value& value);
    Status Erase(bool secure, std::string_view key);
    std::optional<PrefEntry> FindEntry(bool secure, std::string_view key);
    std::vector<PrefEntry> ListAll(bool secure);

    std::mutex mutex;
    sqlite3* db = nullptr;
    fs::path filePath;
    std::optional<Secret> secret;  // nullopt: the secure store is unusable this run

private:
    ConnectResult Fail(int code, Access access);
    bool StepOne(bool secure, std::string_view key, const StatementUse& use);
    std::optional<Value> CheckedRow(bool secure, std::string_view key, sqlite3_stmt* row);
    PrefEntry EntryFromRow(bool secure, sqlite3_stmt* row);
    void ReportFailedRow(bool secure, std::string_view key);
    // Logs one line naming the key and returns the failure.
    Status Failed(std::string_view action, bool secure, std::string_view key, std::string reason);

    sqlite3_stmt* selectOne = nullptr;
    sqlite3_stmt* selectSpace = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::set<std::string> reportedPlain;
    std::set<std::string> reportedSecure;
};

ConnectResult PrefConnection::Fail(int code, Access access) {
    ConnectResult result;
    result.code = code;
    result.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    int primary = code & 0xff;
    // SQLITE_ERROR here means our statements do not fit the tables found: the
    // file is some other database. Busy, I/O and permission errors are not the
    // file's fault and must not get it moved aside, nor must a file opened
    // read-only.
    bool corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
    result.outcome =
        corrupt && access == Access::ReadWrite ? ConnectOutcome::Corrupt : ConnectOutcome::Failed;
    return result;
}

ConnectResult PrefConnection::Connect(const std::string& location, Access access) {
    const bool writable = access == Access::ReadWrite;
    int flags =
        writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    int code = sqlite3_open_v2(location.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, access);
    }
    sqlite3_extended_result_codes(db, 1);
    // The command-line tool may hold the file while the game runs.
    sqlite3_busy_timeout(db, 2000);
    // Every statement commits on its own (write-through). In WAL mode a commit
    // is complete once its frames are written to the WAL file; with
    // synchronous=NORMAL they sit in the OS page cache, which survives a crash
    // or kill of the process. Only a power cut or OS crash can lose the last
    // commits, and never corrupts the file. FULL would add an fsync per Set
    // (milliseconds on many disks) for that rare case.
    if (writable) {
        code =
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            return Fail(code, access);
        }
    }
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) {
        return Fail(code, access);
    }
    code = sqlite3_step(check);
    std::string verdict = code == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) {
        return Fail(code, access);
    }
    if (verdict != "ok") {
        return {writable ? ConnectOutcome::Corrupt : ConnectOutcome::Failed, SQLITE_CORRUPT,
                "quick_check: " + OneLine(verdict)};
    }
    if (writable) {
        code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            return Fail(code, access);
        }
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectOne, "SELECT key, type, value, tag FROM prefs WHERE ns = ?1 AND key = ?2"},
        {&selectSpace, "SELECT key, type, value, tag FROM prefs WHERE ns = ?1 ORDER BY key"},
        {&upsert, "INSERT OR REPLACE INTO prefs (ns, key, type, value, tag) VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&remove, "DELETE FROM prefs WHERE ns = ?1 AND key = ?2"},
    };
    for (const auto& [statement, sql] : statements) {
        code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (code != SQLITE_OK) {
            return Fail(code, access);
        }
    }
    return {};
}

void PrefConnection::Close() {
    for (sqlite3_stmt** statement : {&selectOne, &selectSpace, &upsert, &remove}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

void PrefConnection::ReportFailedRow(bool secure, std::string_view key) {
    if (secure && !secret) {
        return;  // the unusable secret was reported when the database opened
    }
    auto& reported = secure ? reportedSecure : reportedPlain;
    if (!reported.emplace(key).second) {
        return;
    }
    if (secure) {
        Log("Prefs: secure value \"" + std::string(key) + "\" failed its check and is ignored");
    } else {
        Log("Prefs: value \"" + std::string(key) + "\" cannot be decoded and is ignored");
    }
}

// Decodes the current row (key, type, value, tag) and, in the secure store,
// checks its tag. A row that fails is reported and reads as absent.
std::optional<Value> PrefConnection::CheckedRow(bool secure, std::string_view key, sqlite3_stmt* row) {
    std::optional<Value> value;
    std::optional<PrefType> type = ParseType(ColumnText(row, 1));
    int storage = sqlite3_column_type(row, 2);
    if (type == PrefType::Int && storage == SQLITE_INTEGER) {
        sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
            value = Value{PrefType::Int, static_cast<int32_t>(number), 0.f, {}};
        }
    } else if (type == PrefType::Float && storage == SQLITE_TEXT) {
        if (std::optional<float> number = ParseFloatText(ColumnText(row, 2))) {
            value = Value{PrefType::Float, 0, *number, {}};
        }
    } else if (type == PrefType::String && storage == SQLITE_TEXT) {
        value = Value{PrefType::String, 0, 0.f, ColumnText(row, 2)};
    }
    if (value && secure) {
        const void* stored = sqlite3_column_blob(row, 3);
        bool sized = sqlite3_column_type(row, 3) == SQLITE_BLOB &&
                     sqlite3_column_bytes(row, 3) == static_cast<int>(Tag().size());
        bool matches = secret && sized &&
                       sodium_memcmp(ComputeTag(*secret, key, *value).data(), stored, Tag().size()) == 0;
        if (!matches) {
            value.reset();
        }
    }
    if (!value) {
        ReportFailedRow(secure, key);
    }
    return value;
}

PrefEntry PrefConnection::EntryFromRow(bool secure, sqlite3_stmt* row) {
    PrefEntry entry;
    entry.key = ColumnText(row, 0);
    if (std::optional<Value> value = CheckedRow(secure, entry.key, row)) {
        entry.type = value->type;
        entry.valueText = ValueText(*value);
    } else {
        entry.type = ParseType(ColumnText(row, 1)).value_or(PrefType::String);
        entry.verified = false;
    }
    return entry;
}

// Looks `key` up with the single-row statement; true when a row is current.
bool PrefConnection::StepOne(bool secure, std::string_view key, const StatementUse& use) {
    BindText(use.Get(), 1, SpaceName(secure));
    BindText(use.Get(), 2, key);
    int code = sqlite3_step(use.Get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        Log("Prefs: cannot read \"" + std::string(key) + "\" in the " + std::string(SpaceName(secure)) +
            " store: " + sqlite3_errmsg(db));
    }
    return code == SQLITE_ROW;
}

std::optional<Value> PrefConnection::Read(bool secure, std::string_view key) {
    std::lock_guard lock(mutex);
    if (!db) {
        return std::nullopt;
    }
    StatementUse use(selectOne);
    if (!StepOne(secure, key, use)) {
        return std::nullopt;
    }
    return CheckedRow(secure, key, use.Get());
}

std::optional<PrefEntry> PrefConnection::FindEntry(bool secure, std::string_view key) {
    std::lock_guard lock(mutex);
    if (!db) {
        return std::nullopt;
    }
    StatementUse use(selectOne);
    if (!StepOne(secure, key, use)) {
        return std::nullopt;
    }
    return EntryFromRow(secure, use.Get());
}

Status PrefConnection::Failed(std::string_view action, bool secure, std::string_view key,
                              std::string reason) {
    Log("Prefs: cannot " + std::string(action) + " \"" + std::string(key) + "\" in the " +
        std::string(SpaceName(secure)) + " store: " + reason);
    return Status::Failure(std::move(reason));
}

Status PrefConnection::Write(bool secure, std::string_view key, const Value& value) {
    std::lock_guard lock(mutex);
    if (!db) {
        return Failed("write", secure, key, "no database");
    }
    if (secure && !secret) {
        return Failed("write", secure, key, "the secure store has no usable secret");
    }
    StatementUse use(upsert);
    sqlite3_stmt* statement = use.Get();
    BindText(statement, 1, SpaceName(secure));
    BindText(statement, 2, key);
    BindText(statement, 3, PrefTypeName(value.type));
    const std::string floatText = value.type == PrefType::Float ? FloatText(value.floatValue) : std::string();
    switch (value.type) {
        case PrefType::Int:
            sqlite3_bind_int64(statement, 4, value.intValue);
            break;
        case PrefType::Float:
            BindText(statement, 4, floatText);
            break;
        case PrefType::String:
            BindText(statement, 4, value.stringValue);
            break;
    }
    Tag tag{};
    if (secure) {
        tag = ComputeTag(*secret, key, value);
        sqlite3_bind_blob(statement, 5, tag.data(), static_cast<int>(tag.size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_null(statement, 5);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        return Failed("write", secure, key, sqlite3_errmsg(db));
    }
    return Status::Success();
}

Status PrefConnection::Erase(bool secure, std::string_view key) {
    std::lock_guard lock(mutex);
    if (!db) {
        return Failed("delete", secure, key, "no database");
    }
    StatementUse use(remove);
    BindText(use.Get(), 1, SpaceName(secure));
    BindText(use.Get(), 2, key);
    if (sqlite3_step(use.Get()) != SQLITE_DONE) {
        return Failed("delete", secure, key, sqlite3_errmsg(db));
    }
    return Status::Success();
}

std::vector<PrefEntry> PrefConnection::ListAll(bool secure) {
    std::lock_guard lock(mutex);
    std::vector<PrefEntry> entries;
    if (!db) {
        return entries;
    }
    StatementUse use(selectSpace);
    BindText(use.Get(), 1, SpaceName(secure));
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(use.Get())) == SQLITE_ROW) {
        entries.push_back(EntryFromRow(secure, use.Get()));
    }
    if (code != SQLITE_DONE) {
        Log("Prefs: cannot list the " + std::string(SpaceName(secure)) + " store: " + sqlite3_errmsg(db));
    }
    return entries;
}

}  // namespace detail

namespace {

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

// Opens the file, moving it aside once when it is corrupt, or read-only when
// it cannot be written. False (logged) when no usable file could be had.
//
// A database we may not write is opened as immutable: a normal read-only open
// would leave behind a -shm index with the file's read-only mode, which keeps
// later runs from writing once the file is writable again; and in a directory
// we may not write SQLite cannot create that index at all. Immutable reads
// skip the WAL, so they are used only while it is empty.
bool ConnectFile(detail::PrefConnection& connection, const fs::path& dbPath) {
    std::error_code ec;
    const bool exists = fs::exists(dbPath, ec);
    const bool readableAsIs = exists && WalIsEmpty(dbPath);
    ConnectResult result;
    if (readableAsIs && ::access(dbPath.c_str(), W_OK) != 0) {
        result = connection.Connect(ImmutableUri(dbPath), Access::ReadOnly);
    } else {
        result = connection.Connect(dbPath.string(), Access::ReadWrite);
        if (result.outcome == ConnectOutcome::Corrupt) {
            connection.Close();
            std::string moveError;
            std::optional<fs::path> moved = MoveAside(dbPath, moveError);
            if (!moved) {
                Log("Prefs: database " + Quoted(dbPath) + " is corrupt (" + result.why +
                    ") and cannot be moved aside (" + moveError + "); preferences will not be kept this run");
                return false;
            }
            Log("Prefs: database " + Quoted(dbPath) + " is corrupt (" + result.why + "); moved it to " +
                Quoted(*moved) + " and started a fresh one");
            result = connection.Connect(dbPath.string(), Access::ReadWrite);
        } else if (result.outcome == ConnectOutcome::Failed && IsPermissionError(result.code) &&
                   readableAsIs) {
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

std::unique_ptr<PrefDatabase> PrefDatabase::Open(const fs::path& dataDir, const fs::path& secretPath) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log("Prefs: cannot create data directory " + Quoted(dataDir) + " (" + ec.message() +
            "); preferences will not be kept this run");
        return OpenInMemory();
    }
    const fs::path dbPath = dataDir / "prefs.sqlite";
    auto connection = std::make_unique<detail::PrefConnection>();
    if (!ConnectFile(*connection, dbPath)) {
        return OpenInMemory();
    }
    connection->filePath = dbPath;
    connection->secret = LoadSecretFile(secretPath.empty() ? dataDir / "secret.key" : secretPath);
    return std::unique_ptr<PrefDatabase>(new PrefDatabase(std::move(connection)));
}

std::unique_ptr<PrefDatabase> PrefDatabase::OpenInMemory() {
    auto connection = std::make_unique<detail::PrefConnection>();
    ConnectResult result = connection->Connect(":memory:", Access::ReadWrite);
    if (result.outcome != ConnectOutcome::Ready) {
        connection->Close();
        Log("Prefs: cannot start an in-memory database (" + result.why + "); every read gives its default");
    }
    connection->secret = RandomSecret();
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
