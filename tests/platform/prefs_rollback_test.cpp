// Rollback detection of the secure store: an older copy of the whole file,
// an older row (or its counter and the store's record) copied into the
// current file, and the one-time carry-over of files of schema version 0.

#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pf {
namespace {

using namespace prefs_test;

// One run of the game: opens the store, works on it, closes it (which folds
// the WAL into the main file, as after any normal exit).
void PlayRun(const fs::path& dir, const std::function<void(PrefDatabase&)>& work) {
    auto db = PrefDatabase::Open(dir);
    // ASSERT_TRUE returns from this function only, so a failed open skips the work but the calling
    // test runs on.
    ASSERT_TRUE(db->IsPersistent());
    work(*db);
}

// Builds the whole line the store logs for an outdated value. The tests count it by exact text, so
// rewording the store's message means changing it here as well.
std::string StaleLine(const std::string& key) {
    return "Prefs: secure value \"" + key + "\" is older than this install has seen and is ignored";
}

// Run one stores best 90 and coins 3, run two best 60 and coins 7, then the bytes of run one are
// put back. Both secure keys must turn absent, while the plain volume, which has no such
// protection, is still read from the older file.
TEST(PrefsRollback, OlderCopyOfTheWholeFileReadsAsAbsent) {
    struct Case {
        const char* name;
        bool withLastGood;  // the older last-good copy is put back too, and the live file cut
    };
    for (const Case& c : {Case{"database file", false}, Case{"database cut, older last-good copy", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dbPath = dir.path / "prefs.sqlite";
        const fs::path lastGood = dir.path / "prefs.sqlite.last-good";
        PlayRun(dir.path, [](PrefDatabase& db) {
            ASSERT_TRUE(db.Secure().SetFloat("best", 90.f));
            ASSERT_TRUE(db.Secure().SetInt("coins", 3));
            ASSERT_TRUE(db.Plain().SetInt("volume", 5));
        });
        // Both files are read between the runs, with the store closed, so no recent write is left
        // outside the main file.
        const std::string older = ReadFile(dbPath);
        const std::string olderCopy = ReadFile(lastGood);
        PlayRun(dir.path, [](PrefDatabase& db) {
            ASSERT_TRUE(db.Secure().SetFloat("best", 60.f));
            ASSERT_TRUE(db.Secure().SetInt("coins", 7));
        });
        if (c.withLastGood) {
            WriteFile(lastGood, olderCopy);
            // One byte is not a usable database, so the store has to take its values from the
            // last-good copy. That volume still reads 5 below shows the copy was used, and its age
            // must be noticed just as for the live file.
            WriteFile(dbPath, older.substr(0, 1));
        } else {
            WriteFile(dbPath, older);
        }

        // Capturing starts before the open, because the line about the older copy of the file may
        // be logged while opening.
        LogCapture log;
        {
            auto db = PrefDatabase::Open(dir.path);
            EXPECT_FALSE(db->Secure().HasKey("best"));
            EXPECT_EQ(db->Secure().GetFloat("best", -1.f), -1.f);
            EXPECT_EQ(db->Secure().GetInt("coins", -1), -1);
            EXPECT_EQ(db->Plain().GetInt("volume"), 5);
            // HasKey and GetFloat both met the outdated row, yet one line per key is expected.
            EXPECT_EQ(log.Count(StaleLine("best")), 1);
            EXPECT_EQ(log.Count(StaleLine("coins")), 1);
            EXPECT_TRUE(log.Contains(dbPath.string() + "\" is an older copy"));
            // The game's fall-back applies, and what it writes now is kept.
            ASSERT_TRUE(db->Secure().SetFloat("best", 75.f));
            EXPECT_EQ(db->Secure().GetFloat("best"), 75.f);
        }
        log.Clear();
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_EQ(db->Secure().GetFloat("best"), 75.f);
        // Only best was written again, so coins stays outdated in this run too. Its line must be
        // the single one: the message about the whole file does not come back after the first
        // open.
        EXPECT_FALSE(db->Secure().HasKey("coins"));
        EXPECT_EQ(log.Count(StaleLine("coins")), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST(PrefsRollback, OlderRowCopiedIntoTheCurrentFileReadsAsAbsent) {
    struct Case {
        const char* name;
        std::string sql;  // run with the older file attached as "old"
        std::vector<std::string> stale;
    };
    // SELECT * copies columns by position, which works because both files were created by the same
    // store. Each case appends the quoted key that completes the statement.
    const std::string row =
        "INSERT OR REPLACE INTO prefs SELECT * FROM old.prefs WHERE ns = 'secure' AND key = ";
    const std::string counter = "INSERT OR REPLACE INTO counters SELECT * FROM old.counters WHERE key = ";
    // Replacing only a row makes that one key stale. As soon as a counter or the store's record is
    // put back or removed, every secure key present is stale: best and coins, plus gems where its
    // deleted row returns with the full tables.
    const std::vector<Case> cases = {
        {"row", (row + "'best'"), {"best"}},
        {"deleted row brought back", (row + "'gems'"), {"gems"}},
        {"row and its counter", (row + "'best'; " + counter + "'best'"), {"best", "coins"}},
        {"row, counter and the store's record",
         (row + "'best'; " + counter +
          "'best'; DELETE FROM state; INSERT INTO state SELECT * FROM old.state"),
         {"best", "coins"}},
        {"every table",
         "DELETE FROM prefs; INSERT INTO prefs SELECT * FROM old.prefs; DELETE FROM counters;"
         " INSERT INTO counters SELECT * FROM old.counters; DELETE FROM state; INSERT INTO state SELECT * "
         "FROM old.state",
         {"best", "coins", "gems"}},
        {"counter removed", "DELETE FROM counters WHERE key = 'coins'", {"best", "coins"}},
        {"record removed", "DELETE FROM state", {"best", "coins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dbPath = dir.path / "prefs.sqlite";
        PlayRun(dir.path, [](PrefDatabase& db) {
            ASSERT_TRUE(db.Secure().SetFloat("best", 90.f));
            ASSERT_TRUE(db.Secure().SetInt("coins", 3));
            ASSERT_TRUE(db.Secure().SetInt("gems", 1));
        });
        // The copy is taken between the runs, so it holds best 90, coins 3 and gems 1, each with a
        // tag that was valid when written.
        fs::copy_file(dbPath, dir.path / "old.sqlite");
        PlayRun(dir.path, [](PrefDatabase& db) {
            ASSERT_TRUE(db.Secure().SetFloat("best", 60.f));
            ASSERT_TRUE(db.Secure().SetInt("coins", 7));
            // Deleting gems lets the cases bring back a row that the current file no longer has.
            ASSERT_TRUE(db.Secure().DeleteKey("gems"));
        });
        ExecRaw(dbPath, "ATTACH '" + (dir.path / "old.sqlite").string() + "' AS old; " + c.sql);

        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        const std::vector<std::pair<std::string, int>> current = {{"best", 60}, {"coins", 7}};
        for (const std::string& key : c.stale) {
            EXPECT_FALSE(db->Secure().HasKey(key)) << key;
            EXPECT_EQ(db->Secure().GetInt(key, -1), -1) << key;
            EXPECT_EQ(log.Count(StaleLine(key)), 1) << key;
        }
        for (const auto& [key, value] : current) {
            if (std::find(c.stale.begin(), c.stale.end(), key) == c.stale.end()) {
                // Keys outside the stale list must keep the values of the second run. GetFloat
                // serves both, since the stored int 7 converts exactly to 7.f.
                EXPECT_EQ(db->Secure().GetFloat(key, -1.f), static_cast<float>(value)) << key;
            }
        }
        int failedInList = 0;
        // List still returns stale rows, marked as not verified, so their number must match: the
        // "row" case gives 1, "every table" gives 3.
        for (const PrefEntry& entry : db->Secure().List()) {
            failedInList += entry.verified ? 0 : 1;
        }
        EXPECT_EQ(failedInList, static_cast<int>(c.stale.size()));
        // A fresh write must make coins readable again, whether it was stale in this case or not.
        ASSERT_TRUE(db->Secure().SetInt("coins", 8));
        EXPECT_EQ(db->Secure().GetInt("coins"), 8);
    }
}

// A database as the game wrote it before write counters: no user_version,
// no counter column, tags over the key, type and value only.
class TodaysFormat {
public:
    // The secret must be in place before the store first opens the directory, or the store would
    // create its own and no tag made here would match. The fixed pattern 1, 8, 15 up to 218 fits
    // in a byte, so the cast loses nothing.
    explicit TodaysFormat(const fs::path& dir) : dir(dir) {
        for (size_t i = 0; i < secret.size(); ++i) {
            secret[i] = static_cast<unsigned char>(i * 7 + 1);
        }
        WriteFile(dir / "secret.key", std::string(secret.begin(), secret.end()));
        fs::permissions(dir / "secret.key", fs::perms::owner_read | fs::perms::owner_write);
        ExecRaw(dir / "prefs.sqlite",
                "CREATE TABLE prefs (ns TEXT NOT NULL, key TEXT NOT NULL, type TEXT NOT NULL, value BLOB, "
                "tag BLOB,"
                " PRIMARY KEY (ns, key)) WITHOUT ROWID");
    }

    // The value goes into the statement as it is, so text needs its own SQL quotes. Plain rows
    // have no tag.
    void Plain(const std::string& key, const std::string& type, const std::string& valueSql) {
        ExecRaw(dir / "prefs.sqlite",
                "INSERT INTO prefs VALUES ('plain', '" + key + "', '" + type + "', " + valueSql + ", NULL)");
    }
    // `valueText` is the value as the tag saw it; `valueSql` as stored.
    void Secure(const std::string& key, const std::string& type, const std::string& valueText,
                const std::string& valueSql, bool forged = false) {
        // The field order and the length before each field are part of the tag. Without the
        // lengths, key "ab" with type "c" would hash the same bytes as key "a" with type "bc".
        crypto_auth_hmacsha256_state state;
        crypto_auth_hmacsha256_init(&state, secret.data(), secret.size());
        for (const std::string& field :
             {CurrentApplication().name + "-prefs-v1", std::string("secure"), key, type, valueText}) {
            std::array<unsigned char, 8> length{};
            uint64_t size = field.size();
            // Writes the length lowest byte first: a size of 300, which is 0x12c, becomes 2c 01
            // and six zero bytes.
            for (auto& byte : length) {
                byte = static_cast<unsigned char>(size & 0xff);
                size >>= 8;
            }
            crypto_auth_hmacsha256_update(&state, length.data(), length.size());
            crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(field.data()),
                                          field.size());
        }
        std::array<unsigned char, 32> tag{};
        crypto_auth_hmacsha256_final(&state, tag.data());
        if (forged) {
            // One flipped bit keeps the tag at 32 bytes, so only the comparison can reject it, not
            // a length check.
            tag[0] ^= 1;
        }
        // SQL takes a blob as x'..' with two hex digits per byte, high half first: 0x1f becomes
        // "1f".
        std::string hex;
        for (unsigned char byte : tag) {
            static constexpr char kDigits[] = "0123456789abcdef";
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 0xf];
        }
        ExecRaw(dir / "prefs.sqlite", "INSERT INTO prefs VALUES ('secure', '" + key + "', '" + type + "', " +
                                          valueSql + ", x'" + hex + "')");
    }

private:
    fs::path dir;
    std::array<unsigned char, 32> secret{};
};

TEST(PrefsRollback, StoreOfTodaysFormKeepsItsValuesAndIsRewrittenOnce) {
    TempDir dir;
    const fs::path dbPath = dir.path / "prefs.sqlite";
    {
        TodaysFormat today(dir.path);
        today.Plain("volume", "int", "5");
        // Floats are stored as text and ints as SQL integers, so here the stored form has quotes
        // that the tag does not cover.
        today.Secure("best", "float", "61.5", "'61.5'");
        today.Secure("coins", "int", "10", "10");
        today.Secure("name", "string", "Frog", "'Frog'");
        today.Secure("forged", "int", "999", "999", true);
    }
    const std::string before = ReadFile(dbPath);
    EXPECT_EQ(QueryRaw(dbPath, "PRAGMA user_version"), "0");
    {
        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_EQ(db->Secure().GetFloat("best"), 61.5f);
        EXPECT_EQ(db->Secure().GetInt("coins"), 10);
        EXPECT_EQ(db->Secure().GetString("name"), "Frog");
        EXPECT_EQ(db->Plain().GetInt("volume"), 5);
        EXPECT_FALSE(db->Secure().HasKey("forged"));
        EXPECT_EQ(log.Count("\"forged\" failed its check"), 1);
        // The carry-over itself is silent and does not give the forged row a valid tag; that row's
        // warning is the only line.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().front();
    }
    EXPECT_EQ(QueryRaw(dbPath, "PRAGMA user_version"), "1");
    EXPECT_NE(QueryRaw(dbPath, "SELECT counter FROM prefs WHERE ns = 'secure' AND key = 'best'"), "0");
    {
        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_EQ(db->Secure().GetFloat("best"), 61.5f);
        // This write moves the store past the state it had right after the carry-over.
        EXPECT_TRUE(db->Secure().SetInt("coins", 11));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    // The file of today's form, put back once the store has moved on, is an
    // older copy like any other.
    for (const char* companion : {"-wal", "-shm"}) {
        // SQLite could apply a leftover WAL to the file put back and so mix two states. Removing a
        // file that does not exist is no error here.
        fs::remove(fs::path(dbPath.string() + companion));
    }
    WriteFile(dbPath, before);
    LogCapture log;
    auto db = PrefDatabase::Open(dir.path);
    // The old tags are still correct for these values, so only the memory of an earlier carry-over
    // can reject them.
    EXPECT_FALSE(db->Secure().HasKey("coins"));
    EXPECT_FALSE(db->Secure().HasKey("best"));
    EXPECT_EQ(log.Count(StaleLine("coins")), 1);
    EXPECT_EQ(db->Plain().GetInt("volume"), 5);
}

}  // namespace
}  // namespace pf
