#include "platform/prefs/internal/prefs_connection.h"

#include "platform/core/log.h"
#include "platform/prefs/internal/prefs_files.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace fs = std::filesystem;

namespace pf::detail {
namespace {

constexpr std::string_view kPlainSpace = "plain";
constexpr std::string_view kSecureSpace = "secure";

// `value` has no affinity (declared BLOB) so SQLite never converts it: a
// string "12" stays text. Ints are INTEGER, floats are TEXT in their shortest
// round-trip form (exact, NaN and infinities included), strings are TEXT.
// `tag` is the 32-byte HMAC of a secure row, NULL in the plain store;
// `counter` the generation of a secure row's last write (0 in the plain store
// and in secure rows of schema version 0). Per secret (a running game and the
// command-line tool may be given different ones), `counters` holds the counter
// each secure key was last written with, and `state` the store's id,
// generation and the digest of those counters, under one tag.
constexpr const char* kTables =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " ns TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, value BLOB, tag BLOB,"
    " counter INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (ns, key)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS counters ("
    " secret TEXT NOT NULL, key TEXT NOT NULL, counter INTEGER NOT NULL, PRIMARY KEY (secret, key)) WITHOUT "
    "ROWID;"
    "CREATE TABLE IF NOT EXISTS state ("
    " secret TEXT NOT NULL PRIMARY KEY, store TEXT NOT NULL, generation INTEGER NOT NULL,"
    " digest BLOB NOT NULL, tag BLOB NOT NULL) WITHOUT ROWID;";

constexpr const char* kRowColumns =
    "SELECT p.key, p.type, p.value, p.tag, p.counter, c.counter FROM prefs p"
    " LEFT JOIN counters c ON p.ns = 'secure' AND c.secret = ?3 AND c.key = p.key WHERE p.ns = ?1";

std::string_view SpaceName(bool secure) {
    return secure ? kSecureSpace : kPlainSpace;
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

// Commits of the plain store skip the sync while this lives (see Connect).
class PlainCommit {
public:
    explicit PlainCommit(sqlite3* db) : db(db) {
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    ~PlainCommit() { sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); }
    PlainCommit(const PlainCommit&) = delete;
    PlainCommit& operator=(const PlainCommit&) = delete;

private:
    sqlite3* db;
};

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

std::string NewStoreId() {
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return std::string(hex.data(), 32);
}

}  // namespace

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

bool PrefConnection::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Creates the tables, or adds the counter column to a file of version 0, in
// one transaction. A file of a newer version is left alone.
ConnectResult PrefConnection::PrepareSchema() {
    sqlite3_stmt* query = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr);
    int version = code == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    if (version < 0) {
        return Fail(sqlite3_errcode(db), Access::ReadWrite);
    }
    if (version > kSchemaVersion) {
        return {ConnectOutcome::Failed, SQLITE_ERROR,
                "written by a newer version (schema " + std::to_string(version) + "); it is left as it is"};
    }
    if (version == kSchemaVersion) {
        return {};
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        return Fail(sqlite3_errcode(db), Access::ReadWrite);
    }
    code = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1,
                              &query, nullptr);
    bool oldForm = code == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW;
    sqlite3_finalize(query);
    bool done = (!oldForm || Exec("ALTER TABLE prefs ADD COLUMN counter INTEGER NOT NULL DEFAULT 0")) &&
                Exec(kTables) && Exec("PRAGMA user_version = 1") && Exec("COMMIT");
    if (!done) {
        ConnectResult result = Fail(sqlite3_errcode(db), Access::ReadWrite);
        Exec("ROLLBACK");
        return result;
    }
    return {};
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
    // Every statement commits on its own (write-through). With synchronous=FULL
    // each commit syncs the WAL: a secure write that returned survives a power
    // cut too. That matters beyond the value itself: the generation this
    // install has seen is recorded outside the database after each secure
    // commit, and a commit lost under it would make the file look like an
    // older copy. Plain writes (settings, written as a slider moves) commit
    // with synchronous=NORMAL (see PlainCommit): their frames sit in the OS
    // page cache, which survives a crash or kill of the process; only a power
    // cut can lose the newest of them, and never corrupts the file.
    if (writable) {
        code =
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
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
        if (ConnectResult schema = PrepareSchema(); schema.outcome != ConnectOutcome::Ready) {
            return schema;
        }
    }
    const std::string one = std::string(kRowColumns) + " AND p.key = ?2";
    const std::string all = std::string(kRowColumns) + " ORDER BY p.key";
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectOne, one.c_str()},
        {&selectSpace, all.c_str()},
        {&upsert,
         "INSERT OR REPLACE INTO prefs (ns, key, type, value, tag, counter) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"},
        {&remove, "DELETE FROM prefs WHERE ns = ?1 AND key = ?2"},
        {&stateRead, "SELECT store, generation, digest, tag FROM state WHERE secret = ?5"},
        {&stateWrite,
         "INSERT OR REPLACE INTO state (secret, store, generation, digest, tag) VALUES (?5, ?1, ?2, ?3, ?4)"},
        {&counterRead, "SELECT counter FROM counters WHERE secret = ?5 AND key = ?1"},
        {&counterWrite, "INSERT OR REPLACE INTO counters (secret, key, counter) VALUES (?5, ?1, ?2)"},
        {&counterDelete, "DELETE FROM counters WHERE secret = ?5 AND key = ?1"},
        {&counterList, "SELECT key, counter FROM counters WHERE secret = ?5"},
        {&counterClear, "DELETE FROM counters WHERE secret = ?5"},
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
    if (db && writtenSinceCopy) {
        MakeLastGood();
    }
    for (sqlite3_stmt** statement :
         {&selectOne, &selectSpace, &upsert, &remove, &stateRead, &stateWrite, &counterRead, &counterWrite,
          &counterDelete, &counterList, &counterClear}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

std::optional<PrefConnection::State> PrefConnection::ReadState() {
    StatementUse use(stateRead);
    BindText(use.Get(), 5, secretId);
    if (sqlite3_step(use.Get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    State state;
    state.storeId = ColumnText(use.Get(), 0);
    state.generation = sqlite3_column_int64(use.Get(), 1);
    const void* digest = sqlite3_column_blob(use.Get(), 2);
    const void* tag = sqlite3_column_blob(use.Get(), 3);
    if (!secret || sqlite3_column_bytes(use.Get(), 2) != static_cast<int>(state.digest.size()) ||
        !SameTag(StateTag(*secret, state.storeId, state.generation, *static_cast<const Tag*>(digest)), tag,
                 sqlite3_column_bytes(use.Get(), 3))) {
        return std::nullopt;
    }
    std::memcpy(state.digest.data(), digest, state.digest.size());
    return state;
}

bool PrefConnection::WriteState(const State& state) {
    StatementUse use(stateWrite);
    BindText(use.Get(), 5, secretId);
    Tag tag = StateTag(*secret, state.storeId, state.generation, state.digest);
    BindText(use.Get(), 1, state.storeId);
    sqlite3_bind_int64(use.Get(), 2, state.generation);
    sqlite3_bind_blob(use.Get(), 3, state.digest.data(), static_cast<int>(state.digest.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(use.Get(), 4, tag.data(), static_cast<int>(tag.size()), SQLITE_STATIC);
    return sqlite3_step(use.Get()) == SQLITE_DONE;
}

std::optional<int64_t> PrefConnection::ReadCounter(std::string_view key) {
    StatementUse use(counterRead);
    BindText(use.Get(), 5, secretId);
    BindText(use.Get(), 1, key);
    if (sqlite3_step(use.Get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(use.Get(), 0);
}

std::vector<std::string> PrefConnection::SecureKeys() {
    std::vector<std::string> keys;
    StatementUse use(selectSpace);
    BindText(use.Get(), 1, kSecureSpace);
    BindText(use.Get(), 3, secretId);
    while (sqlite3_step(use.Get()) == SQLITE_ROW) {
        keys.push_back(ColumnText(use.Get(), 0));
    }
    return keys;
}

// Records the generation (and the last-good copy's) beside the secret. A
// record that cannot be written only weakens the next run's check.
void PrefConnection::Record(const State& state, bool lastGood) {
    if (seenPath.empty()) {
        return;
    }
    SeenRecord& record = seen[state.storeId];
    record.generation = std::max(record.generation, state.generation);
    if (lastGood) {
        record.lastGood = std::max(record.lastGood, state.generation);
    }
    // Another process (the command-line tool) may have recorded more since.
    SeenRecords onDisk = ReadSeen(seenPath);
    for (const auto& [id, other] : onDisk) {
        SeenRecord& mine = seen[id];
        mine.generation = std::max(mine.generation, other.generation);
        mine.lastGood = std::max(mine.lastGood, other.lastGood);
    }
    if (Status written = WriteSeen(seenPath, seen); !written) {
        Log("Prefs: cannot record the secure store's generation: " + written.reason);
    }
}

// Rows of schema version 0 carry a tag without counter. Each one whose tag
// holds gets the next counter and today's tag, in the caller's transaction.
bool PrefConnection::CarryOver(const std::vector<std::string>& keys, State& state) {
    for (const std::string& key : keys) {
        std::optional<Value> value;
        {
            StatementUse use(selectOne);
            if (!StepOne(true, key, use.Get()) || sqlite3_column_int64(use.Get(), 4) != 0) {
                continue;
            }
            CheckRow(false, key, use.Get(), value);  // decodes without the secure checks
            if (!value || !SameTag(LegacyRowTag(*secret, key, *value), sqlite3_column_blob(use.Get(), 3),
                                   sqlite3_column_bytes(use.Get(), 3))) {
                continue;
            }
        }
        int64_t counter = ++state.generation;
        Tag tag = RowTag(*secret, key, *value, counter);
        StatementUse row(upsert);
        StatementUse mark(counterWrite);
        BindText(mark.Get(), 5, secretId);
        BindText(mark.Get(), 1, key);
        sqlite3_bind_int64(mark.Get(), 2, counter);
        if (!BindRow(kSecureSpace, key, *value, &tag, counter) || sqlite3_step(row.Get()) != SQLITE_DONE ||
            sqlite3_step(mark.Get()) != SQLITE_DONE) {
            return false;
        }
        XorInto(state.digest, CounterMark(*secret, key, counter));
    }
    return true;
}

// Every secure value of this file is set aside: logged once per key, it
// reads as absent until written again. The rows stay (evidence for whoever
// looks at the file); the counters go, and the state starts over under a new
// id and a generation above any seen, so the set-aside rows never match again.
void PrefConnection::SetAside(const std::string& why, State* state) {
    std::vector<std::string> keys = SecureKeys();
    Log("Prefs: database " + Quoted(filePath) + " " + why + "; its " + std::to_string(keys.size()) +
        " secure value(s) are ignored");
    for (const std::string& key : keys) {
        if (reportedSecure.insert(key).second) {
            Log("Prefs: secure value \"" + key + "\" is older than this install has seen and is ignored");
        }
    }
    int64_t newest = state ? state->generation : 0;
    for (const auto& [id, record] : seen) {
        newest = std::max(newest, record.generation);
    }
    State fresh{NewStoreId(), newest + 1, Tag{}};
    if (sqlite3_db_readonly(db, "main") == 1 || !Exec("BEGIN IMMEDIATE")) {
        allSecureStale = true;
        return;
    }
    bool cleared = false;
    {
        StatementUse clear(counterClear);
        BindText(clear.Get(), 5, secretId);
        cleared = sqlite3_step(clear.Get()) == SQLITE_DONE;
    }
    if (!cleared || !WriteState(fresh) || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        allSecureStale = true;
        return;
    }
    Record(fresh, false);
}

void PrefConnection::CheckSecureState(bool restored) {
    std::lock_guard lock(mutex);
    if (!db || !secret) {
        return;
    }
    secretId = SecretId(*secret);
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    bool hasStateRow = false;
    {
        StatementUse use(stateRead);
        BindText(use.Get(), 5, secretId);
        hasStateRow = sqlite3_step(use.Get()) == SQLITE_ROW;
    }
    std::vector<std::string> keys = SecureKeys();
    if (!hasStateRow) {
        // A fresh secret cannot check older values anyway; each one fails its
        // own check when read.
        if (!seen.empty() && !keys.empty() && !freshSecret) {
            SetAside("is older than the store this install has used (it has no generation)", nullptr);
            return;
        }
        if (!seen.empty() && !filePath.empty()) {
            Log("Prefs: database " + Quoted(filePath) +
                " opened empty although this install has kept preferences before");
        }
        State state{NewStoreId(), 0, Tag{}};
        if (readOnly || !Exec("BEGIN IMMEDIATE")) {
            return;  // rows of the old form are checked once the file is writable
        }
        if (!CarryOver(keys, state) || !WriteState(state) || !Exec("COMMIT")) {
            Log("Prefs: cannot start the secure store's record in " + Quoted(filePath) + ": " +
                sqlite3_errmsg(db));
            Exec("ROLLBACK");
            return;
        }
        Record(state, false);
        return;
    }
    std::optional<State> state = ReadState();
    Tag digest{};
    {
        StatementUse marks(counterList);
        BindText(marks.Get(), 5, secretId);
        while (sqlite3_step(marks.Get()) == SQLITE_ROW) {
            XorInto(digest,
                    CounterMark(*secret, ColumnText(marks.Get(), 0), sqlite3_column_int64(marks.Get(), 1)));
        }
    }
    if (!state || sodium_memcmp(state->digest.data(), digest.data(), digest.size()) != 0) {
        SetAside("has a record of its secure values that fails its check", nullptr);
        return;
    }
    const SeenRecord record = seen.count(state->storeId) ? seen[state->storeId] : SeenRecord{};
    const int64_t newestSeen = restored ? record.lastGood : record.generation;
    if (state->generation < newestSeen) {
        SetAside("is an older copy (generation " + std::to_string(state->generation) +
                     ", this install has seen " + std::to_string(newestSeen) + ")",
                 &*state);
        return;
    }
    if (restored && state->generation < record.generation && !readOnly) {
        // Counters above the copy's generation were handed out in the lost
        // file; skipping past them keeps rows of that file from ever matching.
        State moved = *state;
        moved.generation = record.generation + 1;
        if (Exec("BEGIN IMMEDIATE") && WriteState(moved) && Exec("COMMIT")) {
            Record(moved, false);
        } else {
            Exec("ROLLBACK");
        }
        return;
    }
    if (state->generation > record.generation) {
        Record(*state, false);
    }
}

void PrefConnection::Report(Verdict verdict, bool secure, std::string_view key) {
    if (verdict == Verdict::Good || (secure && !secret)) {
        return;  // an unusable secret was reported when the database opened
    }
    auto& reported = secure ? reportedSecure : reportedPlain;
    if (!reported.emplace(key).second) {
        return;
    }
    if (!secure) {
        Log("Prefs: value \"" + std::string(key) + "\" cannot be decoded and is ignored");
    } else if (verdict == Verdict::Stale) {
        Log("Prefs: secure value \"" + std::string(key) +
            "\" is older than this install has seen and is ignored");
    } else {
        Log("Prefs: secure value \"" + std::string(key) + "\" failed its check and is ignored");
    }
}

// Decodes the current row (key, type, value, tag, counter, recorded counter)
// and, in the secure store, checks its tag and counter.
PrefConnection::Verdict PrefConnection::CheckRow(bool secure, std::string_view key, sqlite3_stmt* row,
                                                 std::optional<Value>& value) {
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
    if (!value) {
        return Verdict::Failed;
    }
    if (!secure) {
        return Verdict::Good;
    }
    const int64_t counter = sqlite3_column_int64(row, 4);
    if (!secret || !SameTag(RowTag(*secret, key, *value, counter), sqlite3_column_blob(row, 3),
                            sqlite3_column_bytes(row, 3))) {
        value.reset();
        return Verdict::Failed;
    }
    if (allSecureStale || sqlite3_column_type(row, 5) != SQLITE_INTEGER ||
        sqlite3_column_int64(row, 5) != counter) {
        value.reset();
        return Verdict::Stale;
    }
    return Verdict::Good;
}

std::optional<Value> PrefConnection::CheckedRow(bool secure, std::string_view key, sqlite3_stmt* row) {
    std::optional<Value> value;
    Report(CheckRow(secure, key, row, value), secure, key);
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
bool PrefConnection::StepOne(bool secure, std::string_view key, sqlite3_stmt* statement) {
    BindText(statement, 1, SpaceName(secure));
    BindText(statement, 2, key);
    BindText(statement, 3, secretId);
    int code = sqlite3_step(statement);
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
    if (!StepOne(secure, key, use.Get())) {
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
    if (!StepOne(secure, key, use.Get())) {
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

// Binds the upsert statement's parameters (its reset is the caller's).
bool PrefConnection::BindRow(std::string_view ns, std::string_view key, const Value& value, const Tag* tag,
                             int64_t counter) {
    sqlite3_stmt* statement = upsert;
    BindText(statement, 1, ns);
    BindText(statement, 2, key);
    BindText(statement, 3, PrefTypeName(value.type));
    switch (value.type) {
        case PrefType::Int:
            sqlite3_bind_int64(statement, 4, value.intValue);
            break;
        case PrefType::Float: {
            std::string text = FloatText(value.floatValue);
            sqlite3_bind_text64(statement, 4, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case PrefType::String:
            BindText(statement, 4, value.stringValue);
            break;
    }
    if (tag) {
        sqlite3_bind_blob(statement, 5, tag->data(), static_cast<int>(tag->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, 5);
    }
    sqlite3_bind_int64(statement, 6, counter);
    return true;
}

// One secure write or delete (`value` null) in one transaction: the row, its
// counter, the digest and the generation change together.
Status PrefConnection::ChangeSecure(std::string_view key, const Value* value) {
    const std::string_view action = value ? "write" : "delete";
    if (!Exec("BEGIN IMMEDIATE")) {
        return Failed(action, true, key, sqlite3_errmsg(db));
    }
    auto abandon = [&](std::string reason) {
        Exec("ROLLBACK");
        return Failed(action, true, key, std::move(reason));
    };
    std::optional<State> state = ReadState();
    if (!state) {
        return abandon("the secure store's record of its values is missing or fails its check");
    }
    std::optional<int64_t> previous = ReadCounter(key);
    State next = *state;
    next.generation = state->generation + 1;
    if (previous) {
        XorInto(next.digest, CounterMark(*secret, key, *previous));
    }
    bool changed = false;
    if (value) {
        Tag tag = RowTag(*secret, key, *value, next.generation);
        StatementUse row(upsert);
        StatementUse mark(counterWrite);
        BindText(mark.Get(), 5, secretId);
        BindText(mark.Get(), 1, key);
        sqlite3_bind_int64(mark.Get(), 2, next.generation);
        changed = BindRow(kSecureSpace, key, *value, &tag, next.generation) &&
                  sqlite3_step(row.Get()) == SQLITE_DONE && sqlite3_step(mark.Get()) == SQLITE_DONE;
        XorInto(next.digest, CounterMark(*secret, key, next.generation));
    } else {
        StatementUse row(remove);
        StatementUse mark(counterDelete);
        BindText(mark.Get(), 5, secretId);
        BindText(row.Get(), 1, kSecureSpace);
        BindText(row.Get(), 2, key);
        BindText(mark.Get(), 1, key);
        changed = sqlite3_step(row.Get()) == SQLITE_DONE && sqlite3_step(mark.Get()) == SQLITE_DONE;
    }
    if (!changed || !WriteState(next)) {
        return abandon(sqlite3_errmsg(db));
    }
    if (!Exec("COMMIT")) {
        return abandon(sqlite3_errmsg(db));
    }
    Record(next, false);
    return Status::Success();
}

// The first write of a run is followed by a last-good copy, so that a file
// damaged later in the run (or between runs) restarts from this run's values.
void PrefConnection::AfterWrite() {
    writtenSinceCopy = true;
    if (!copiedThisRun) {
        MakeLastGood();
    }
}

Status PrefConnection::Write(bool secure, std::string_view key, const Value& value) {
    std::lock_guard lock(mutex);
    if (!db) {
        return Failed("write", secure, key, "no database");
    }
    if (secure && !secret) {
        return Failed("write", secure, key, "the secure store has no usable secret");
    }
    if (secure) {
        Status status = ChangeSecure(key, &value);
        if (status) {
            AfterWrite();
        }
        return status;
    }
    {
        PlainCommit commit(db);
        StatementUse use(upsert);
        BindRow(kPlainSpace, key, value, nullptr, 0);
        if (sqlite3_step(use.Get()) != SQLITE_DONE) {
            return Failed("write", secure, key, sqlite3_errmsg(db));
        }
    }
    AfterWrite();
    return Status::Success();
}

Status PrefConnection::Erase(bool secure, std::string_view key) {
    std::lock_guard lock(mutex);
    if (!db) {
        return Failed("delete", secure, key, "no database");
    }
    if (secure && secret) {
        Status status = ChangeSecure(key, nullptr);
        if (status) {
            AfterWrite();
        }
        return status;
    }
    {
        PlainCommit commit(db);
        StatementUse use(remove);
        BindText(use.Get(), 1, SpaceName(secure));
        BindText(use.Get(), 2, key);
        if (sqlite3_step(use.Get()) != SQLITE_DONE) {
            return Failed("delete", secure, key, sqlite3_errmsg(db));
        }
    }
    AfterWrite();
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
    BindText(use.Get(), 3, secretId);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(use.Get())) == SQLITE_ROW) {
        entries.push_back(EntryFromRow(secure, use.Get()));
    }
    if (code != SQLITE_DONE) {
        Log("Prefs: cannot list the " + std::string(SpaceName(secure)) + " store: " + sqlite3_errmsg(db));
    }
    return entries;
}

// Copies the live database with SQLite's online backup into a 0600 temporary
// beside the last-good copy, syncs it and renames it into place, so that the
// copy is always a whole, consistent database.
void PrefConnection::MakeLastGood() {
    if (lastGoodPath.empty()) {
        return;
    }
    copiedThisRun = true;
    writtenSinceCopy = false;
    const fs::path temp = WithSuffix(lastGoodPath, ".new-" + std::to_string(::getpid()));
    std::error_code ec;
    for (std::string_view suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(WithSuffix(temp, suffix), ec);
    }
    std::optional<State> state = secret ? ReadState() : std::nullopt;
    sqlite3* copy = nullptr;
    bool done = EnsurePrivateFile(temp) &&
                sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
                    SQLITE_OK;
    if (done) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        done = sqlite3_backup_finish(backup) == SQLITE_OK && done;
        // The copy is a file to keep, not a live database: no WAL beside it.
        done =
            done && sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::string why = copy ? sqlite3_errmsg(copy) : "cannot create the file";
    sqlite3_close(copy);
    if (done) {
        int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        done = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        done = done && ::rename(temp.c_str(), lastGoodPath.c_str()) == 0;
        why = std::strerror(errno);
    }
    if (!done) {
        fs::remove(temp, ec);
        Log("Prefs: cannot make the last-good copy " + Quoted(lastGoodPath) + " (" + why + ")");
        return;
    }
    SyncDirectory(lastGoodPath.parent_path());
    if (state) {
        Record(*state, true);
    }
}

}  // namespace pf::detail
