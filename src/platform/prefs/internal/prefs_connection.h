#pragma once
// The SQLite connection behind both preference stores: the schema, the
// checks of secure rows, write counters and the store-wide generation (see
// prefs_tags.h), and the last-good copy.

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/prefs/internal/prefs_secret.h"
#include "platform/prefs/internal/prefs_tags.h"
#include "platform/prefs/prefs.h"

namespace pf::detail {

// The schema this code reads and writes (`PRAGMA user_version`). Version 0 is
// the form before write counters: its secure rows are carried over once.
constexpr int kSchemaVersion = 1;

enum class ConnectOutcome { Ready, Corrupt, Failed };

struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::Ready;
    int code = SQLITE_OK;
    std::string why;
};

enum class Access { ReadWrite, ReadOnly };

// A `file:` URI that opens `path` read-only and tells SQLite nothing else
// changes it, so that it reads the file without the -shm index of WAL mode.
std::string ImmutableUri(const std::filesystem::path& path);

struct PrefConnection {
    ~PrefConnection() { Close(); }

    // Opens `location`, runs SQLite's quick check and (read-write) brings the
    // schema to kSchemaVersion. Set `secret` first.
    ConnectResult Connect(const std::string& location, Access access);
    // Makes the last-good copy when written since the last one, then closes.
    void Close();

    // Checks the secure store's generation and counters against what this
    // install has seen (`seen`), carries rows of schema version 0 over, and
    // sets aside (logged per key) every secure value of an older copy.
    // `restored`: the file is this store's own last-good copy.
    void CheckSecureState(bool restored);

    std::optional<Value> Read(bool secure, std::string_view key);
    Status Write(bool secure, std::string_view key, const Value& value);
    Status Erase(bool secure, std::string_view key);
    std::optional<PrefEntry> FindEntry(bool secure, std::string_view key);
    std::vector<PrefEntry> ListAll(bool secure);

    std::mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path filePath;      // empty when in memory
    std::filesystem::path lastGoodPath;  // empty: no copies kept
    std::filesystem::path seenPath;      // empty: generations not recorded
    SeenRecords seen;
    std::optional<Secret> secret;  // nullopt: the secure store is unusable this run
    std::string secureProblem;     // why, for the command-line tool
    bool freshSecret = false;

private:
    struct State {
        std::string storeId;
        int64_t generation = 0;
        Tag digest{};
    };
    enum class Verdict { Good, Failed, Stale };

    ConnectResult Fail(int code, Access access);
    ConnectResult PrepareSchema();
    bool Exec(const char* sql);
    bool StepOne(bool secure, std::string_view key, sqlite3_stmt* statement);
    Verdict CheckRow(bool secure, std::string_view key, sqlite3_stmt* row, std::optional<Value>& value);
    std::optional<Value> CheckedRow(bool secure, std::string_view key, sqlite3_stmt* row);
    PrefEntry EntryFromRow(bool secure, sqlite3_stmt* row);
    void Report(Verdict verdict, bool secure, std::string_view key);
    Status Failed(std::string_view action, bool secure, std::string_view key, std::string reason);

    std::optional<State> ReadState();
    bool WriteState(const State& state);
    std::optional<int64_t> ReadCounter(std::string_view key);
    Status ChangeSecure(std::string_view key, const Value* value);
    bool BindRow(std::string_view ns, std::string_view key, const Value& value, const Tag* tag,
                 int64_t counter);
    std::vector<std::string> SecureKeys();
    bool CarryOver(const std::vector<std::string>& keys, State& state);
    void SetAside(const std::string& why, State* state);
    void Record(const State& state, bool lastGood);
    void AfterWrite();
    void MakeLastGood();

    sqlite3_stmt* selectOne = nullptr;
    sqlite3_stmt* selectSpace = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* stateRead = nullptr;
    sqlite3_stmt* stateWrite = nullptr;
    sqlite3_stmt* counterRead = nullptr;
    sqlite3_stmt* counterWrite = nullptr;
    sqlite3_stmt* counterDelete = nullptr;
    sqlite3_stmt* counterList = nullptr;
    sqlite3_stmt* counterClear = nullptr;
    std::string secretId;  // names this secret's counters and state
    std::set<std::string> reportedPlain;
    std::set<std::string> reportedSecure;
    bool allSecureStale = false;  // an older copy that could not be rebased (read-only file)
    bool writtenSinceCopy = false;
    bool copiedThisRun = false;
};

}  // namespace pf::detail
