/*
 * Exercises the preference store through PrefDatabase, its plain and secure stores, the global
 * accessors and the command line. Tests about files share one course: write through a database in
 * a scratch directory, close it by leaving a scope, change the files or their permissions, then
 * open again and compare values and log lines. Tests that need no file use a database in memory. A
 * LogCapture is set up ahead of the step it watches, and an empty log is itself a result, since
 * the store is expected to work silently when nothing is wrong. Helper classes put process-wide
 * settings back when their scope ends, so that later tests are not affected.
 */
#include "platform/prefs/prefs.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs_cli.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace pf {
namespace {

using namespace prefs_test;

// Floats are compared by bit pattern because == fails for NaN and treats -0.f as equal to 0.f.
// Here -0.f gives 0x80000000 and 0.f gives 0, so a lost sign shows.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

using StoredValue = std::variant<int32_t, float, std::string>;

// The alternative held by the variant picks the setter and with it the stored type:
// std::string("12") stays a string. Once int and float are ruled out only the string is left, so
// std::get cannot throw.
Status Store(PrefStore& store, const std::string& key, const StoredValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        return store.SetInt(key, *i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return store.SetFloat(key, *f);
    }
    return store.SetString(key, std::get<std::string>(value));
}

// These keys would break SQL built by joining strings, or code that assumes ASCII or printable
// text. The round-trip test appends "#" and the index of the value, so the empty entry is stored
// as "#0", "#1" and so on.
const std::vector<std::string> kOddKeys = {
    "plain",          "with space", "quote\" and 'single'",      "under_score",
    "grüße/カエル 🐸", "",           "x'); DROP TABLE prefs; --", "tab\tnew\nline",
};

TEST(PrefsStore, EveryTypeRoundTripsExactlyInBothStoresAcrossReopen) {
    // The edges of each type. The last string is given its length of 10, since the constructor
    // without it would stop at the embedded nul and test only "nul".
    const std::vector<StoredValue> values = {
        int32_t{0},
        int32_t{-1},
        std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max(),
        0.1f,
        -0.f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::string(),
        std::string("12"),
        std::string("multi\nline \"quoted\" ü 🐸"),
        std::string("nul\0inside", 10),
    };
    TempDir dir;
    LogCapture log;
    {
        // The scope closes this database before the next open, so the values compared below come
        // from disk and not from the state of the first object.
        auto db = PrefDatabase::Open(dir.path);
        for (PrefStore* store : {&db->Plain(), &db->Secure()}) {
            for (size_t k = 0; k < kOddKeys.size(); ++k) {
                for (size_t v = 0; v < values.size(); ++v) {
                    std::string key = kOddKeys[k] + "#" + std::to_string(v);
                    ASSERT_TRUE(Store(*store, key, values[v])) << key;
                }
            }
        }
    }
    auto db = PrefDatabase::Open(dir.path);
    for (PrefStore* store : {&db->Plain(), &db->Secure()}) {
        for (size_t k = 0; k < kOddKeys.size(); ++k) {
            for (size_t v = 0; v < values.size(); ++v) {
                std::string key = kOddKeys[k] + "#" + std::to_string(v);
                SCOPED_TRACE((store->IsSecure() ? "secure " : "plain ") + key);
                // The defaults 77, 77.f and "default" are not among the stored values, so a read
                // that falls back to its default cannot pass unnoticed.
                EXPECT_TRUE(store->HasKey(key));
                if (const auto* i = std::get_if<int32_t>(&values[v])) {
                    EXPECT_EQ(store->GetInt(key, 77), *i);
                } else if (const auto* f = std::get_if<float>(&values[v])) {
                    EXPECT_EQ(Bits(store->GetFloat(key, 77.f)), Bits(*f));
                } else {
                    EXPECT_EQ(store->GetString(key, "default"), std::get<std::string>(values[v]));
                }
            }
        }
    }
    // The text after << is evaluated only when the check fails, that is when there is a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(PrefsStore, PlainAndSecureKeySpacesAreSeparate) {
    auto db = PrefDatabase::OpenInMemory();
    ASSERT_TRUE(db->Plain().SetInt("coins", 1));
    ASSERT_TRUE(db->Secure().SetInt("coins", 2));
    ASSERT_TRUE(db->Secure().SetString("only secure", "s"));
    EXPECT_EQ(db->Plain().GetInt("coins"), 1);
    EXPECT_EQ(db->Secure().GetInt("coins"), 2);
    EXPECT_FALSE(db->Plain().HasKey("only secure"));

    // Deleting from one store must leave the same key in the other. The plain list is then empty,
    // while the secure one still has "coins" and "only secure".
    ASSERT_TRUE(db->Plain().DeleteKey("coins"));
    EXPECT_FALSE(db->Plain().HasKey("coins"));
    EXPECT_EQ(db->Secure().GetInt("coins"), 2);
    EXPECT_EQ(db->Plain().List().size(), 0u);
    EXPECT_EQ(db->Secure().List().size(), 2u);
}

TEST(PrefsStore, ReadsConvertBetweenNumericTypesOnly) {
    struct Case {
        const char* name;
        StoredValue stored;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // The defaults differ from every value a conversion in the table yields, so a result equal to
    // a default means that the read was refused.
    constexpr int32_t kIntDefault = -99;
    constexpr float kFloatDefault = -99.5f;
    const std::string kStringDefault = "fallback";
    // An int of 16777217 is 2^24 + 1, which a float cannot hold, so it reads as 16777216. Floats
    // lose their fraction toward zero, and 3e9 lies above 2147483647 and is clamped to it. NaN has
    // no nearest int and gives the default, and strings are not parsed as numbers.
    const Case cases[] = {
        {"int", int32_t{7}, 7, 7.f, kStringDefault},
        {"int beyond float precision", int32_t{16777217}, 16777217, 16777216.f, kStringDefault},
        {"float truncates", 10.9f, 10, 10.9f, kStringDefault},
        {"negative float truncates toward zero", -10.9f, -10, -10.9f, kStringDefault},
        {"float above int range", 3e9f, std::numeric_limits<int32_t>::max(), 3e9f, kStringDefault},
        {"float below int range", -3e9f, std::numeric_limits<int32_t>::min(), -3e9f, kStringDefault},
        {"NaN as int", std::numeric_limits<float>::quiet_NaN(), kIntDefault, std::nanf(""), kStringDefault},
        {"numeric string", std::string("12"), kIntDefault, kFloatDefault, "12"},
    };
    auto db = PrefDatabase::OpenInMemory();
    for (PrefStore* store : {&db->Plain(), &db->Secure()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store->IsSecure() ? "secure " : "plain ") + c.name);
            // All cases write the same key, so each one also has to replace the type that the
            // previous case left.
            ASSERT_TRUE(Store(*store, "k", c.stored));
            EXPECT_EQ(store->GetInt("k", kIntDefault), c.asInt);
            EXPECT_EQ(Bits(store->GetFloat("k", kFloatDefault)), Bits(c.asFloat));
            EXPECT_EQ(store->GetString("k", kStringDefault), c.asString);
        }
        EXPECT_EQ(store->GetInt("missing", kIntDefault), kIntDefault);
        EXPECT_EQ(store->GetFloat("missing", kFloatDefault), kFloatDefault);
        EXPECT_EQ(store->GetString("missing", kStringDefault), kStringDefault);
        // Without a default argument, a missing key reads as zero or as an empty string.
        EXPECT_EQ(store->GetInt("missing"), 0);
        EXPECT_EQ(store->GetString("missing"), "");
    }
}

TEST(PrefsStore, SetReplacesTypeListSortsByKeyAndDeleteIsIdempotent) {
    auto db = PrefDatabase::OpenInMemory();
    PrefStore& store = db->Plain();
    ASSERT_TRUE(store.SetString("b", "text"));
    ASSERT_TRUE(store.SetInt("b", 3));
    ASSERT_TRUE(store.SetFloat("a", 0.1f));
    ASSERT_TRUE(store.SetString("é", "accent"));
    ASSERT_TRUE(store.SetString("B", "upper"));
    // The second write to "b" replaced the type along with the value, so the earlier text is gone
    // and a string read gives the default.
    EXPECT_EQ(store.GetString("b", "none"), "none");

    std::vector<PrefEntry> entries = store.List();
    // Five writes give four entries, because "b" was written twice. They are sorted by bytes and
    // not by language: "B" is 0x42, "a" 0x61, "b" 0x62, and "é" starts with 0xc3 in UTF-8.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].type, PrefType::Float);
    EXPECT_EQ(entries[1].valueText, "0.1");
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].type, PrefType::Int);
    EXPECT_EQ(entries[2].valueText, "3");
    EXPECT_EQ(entries[3].key, "é");
    for (const PrefEntry& entry : entries) {
        EXPECT_TRUE(entry.verified);
    }

    EXPECT_TRUE(store.DeleteKey("b"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.Find("b").has_value());
    // Deleting a key that is already gone still counts as success.
    EXPECT_TRUE(store.DeleteKey("b"));
}

// The child writes key i to both stores and reports i through a pipe only
// after both writes returned; it is killed mid-loop.
TEST(PrefsDurability, KilledWriterLosesNoReportedWrite) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The child has to be a real process, since only then can SIGKILL end it at an arbitrary point
    // with no destructor run and no database closed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto db = PrefDatabase::Open(dir.path);
        for (int32_t i = 0; i < 1000000; ++i) {
            std::string key = "key " + std::to_string(i);
            // The secure store gets the negated number, so values mixed up between the two stores
            // would be noticed.
            if (!db->Plain().SetInt(key, i) || !db->Secure().SetInt(key, -i)) {
                // _exit skips the exit handlers and test framework teardown inherited from the
                // parent. Codes 3 and 4 tell a failed store write from a failed pipe write.
                _exit(3);
            }
            if (write(fds[1], &i, sizeof i) != sizeof i) {
                _exit(4);
            }
        }
        _exit(0);
    }
    // The parent must give up its own write end. Otherwise the draining loop below would wait
    // forever, since a pipe reports its end only when no writer is left.
    close(fds[1]);
    int32_t reported = -1;
    int32_t got = 0;
    // The count is checked before reading, so the loop ends as soon as report 300 is in. It also
    // ends if the child dies early, because read then returns 0.
    while (reported < 300 && read(fds[0], &got, sizeof got) == sizeof got) {
        reported = got;
    }
    kill(child, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) {
        reported = got;  // reports already in the pipe were returned writes too
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // If the child had ended by itself, no write would have been interrupted and the test would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed, status " << status;
    ASSERT_GE(reported, 300);

    LogCapture log;
    auto db = PrefDatabase::Open(dir.path);
    ASSERT_TRUE(db->IsPersistent());
    // Only reported keys are checked. The kill may have hit between the two writes of the next
    // key, so that one may exist in one store, in both or in neither.
    for (int32_t i = 0; i <= reported; ++i) {
        std::string key = "key " + std::to_string(i);
        ASSERT_EQ(db->Plain().GetInt(key, -1), i) << key;
        // The defaults cannot match a stored value: i is never -1, and -i is never 1 for i from 0
        // up.
        ASSERT_EQ(db->Secure().GetInt(key, 1), -i) << key;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_TRUE(db->Plain().SetInt("after", 1));
}

TEST(PrefsSecure, EditedValueReadsAsAbsentAndIsLoggedOncePerKey) {
    struct Case {
        const char* name;
        const char* sql;
        const char* failingKey;
    };
    // Each statement leaves one secure row whose tag no longer fits its key, type, value or
    // counter, or is missing or incomplete. In the plain row case the value 999 arrives together
    // with the tag and counter made for 5, so borrowing a valid tag does not help.
    const Case cases[] = {
        {"value changed", "UPDATE prefs SET value = 999 WHERE ns = 'secure' AND key = 'a'", "a"},
        {"type changed", "UPDATE prefs SET type = 'float', value = '5' WHERE ns = 'secure' AND key = 'a'",
         "a"},
        {"tag of another key",
         "UPDATE prefs SET tag = (SELECT tag FROM prefs WHERE ns = 'secure' AND key = 'b')"
         " WHERE ns = 'secure' AND key = 'a'",
         "a"},
        {"key renamed", "UPDATE prefs SET key = 'c' WHERE ns = 'secure' AND key = 'a'", "c"},
        {"tag removed", "UPDATE prefs SET tag = NULL WHERE ns = 'secure' AND key = 'a'", "a"},
        {"tag cut short", "UPDATE prefs SET tag = substr(tag, 1, 16) WHERE ns = 'secure' AND key = 'a'", "a"},
        {"plain row moved in",
         "INSERT OR REPLACE INTO prefs (ns, key, type, value, tag, counter) SELECT 'secure', key, type, "
         "value,"
         " (SELECT tag FROM prefs WHERE ns = 'secure' AND key = 'a'),"
         " (SELECT counter FROM prefs WHERE ns = 'secure' AND key = 'a') FROM prefs WHERE ns = 'plain' AND "
         "key = 'a'",
         "a"},
        {"counter changed", "UPDATE prefs SET counter = counter + 1 WHERE ns = 'secure' AND key = 'a'", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto db = PrefDatabase::Open(dir.path);
            ASSERT_TRUE(db->Secure().SetInt("a", 5));
            ASSERT_TRUE(db->Secure().SetInt("b", 6));
            ASSERT_TRUE(db->Plain().SetInt("a", 999));
        }
        // The edit is made while the store is closed, so the store meets it only on the next open.
        ExecRaw(dir.path / "prefs.sqlite", c.sql);

        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        PrefStore& secure = db->Secure();
        EXPECT_FALSE(secure.HasKey(c.failingKey));
        EXPECT_EQ(secure.GetInt(c.failingKey, -1), -1);
        EXPECT_EQ(secure.GetFloat(c.failingKey, -1.f), -1.f);
        // Find still returns the row, with verified false and no value, whereas HasKey treats it
        // as absent. This lets a caller tell a rejected value from a missing one.
        std::optional<PrefEntry> found = secure.Find(c.failingKey);
        ASSERT_TRUE(found.has_value());
        EXPECT_FALSE(found->verified);
        EXPECT_EQ(found->valueText, "");
        int failedInList = 0;
        for (const PrefEntry& entry : secure.List()) {
            failedInList += entry.verified ? 0 : 1;
        }
        EXPECT_EQ(failedInList, 1);
        std::string expected =
            std::string("Prefs: secure value \"") + c.failingKey + "\" failed its check and is ignored";
        // Three reads, a Find and a List have all met the bad row by now, and together they may
        // log it only once.
        EXPECT_EQ(log.Count(expected), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(secure.GetInt("b"), 6);
        EXPECT_EQ(db->Plain().GetInt("a"), 999);

        // Writing the key again gives it a valid tag, so a rejected value does not block its key.
        ASSERT_TRUE(secure.SetInt(c.failingKey, 8));
        EXPECT_EQ(secure.GetInt(c.failingKey), 8);
    }
}

TEST(PrefsSecure, AnotherSecretHidesSecureValuesOnly) {
    TempDir dir;
    // The "other" directory does not exist yet, so the open below has to create it along with the
    // secret.
    const fs::path other = dir.path / "other" / "secret.bin";
    {
        auto db = PrefDatabase::Open(dir.path);
        ASSERT_TRUE(db->Secure().SetString("best", "1:02"));
        ASSERT_TRUE(db->Plain().SetString("volume", "loud"));
    }
    {
        LogCapture log;
        auto db = PrefDatabase::Open(dir.path, other);
        EXPECT_TRUE(fs::exists(other));
        EXPECT_FALSE(db->Secure().HasKey("best"));
        EXPECT_EQ(db->Secure().GetString("best", "none"), "none");
        EXPECT_EQ(db->Plain().GetString("volume"), "loud");
        EXPECT_EQ(log.Count("\"best\" failed its check"), 1);
    }
    auto db = PrefDatabase::Open(dir.path);
    // Opening with the wrong secret must not delete or retag rows; with the first secret the value
    // verifies again.
    EXPECT_EQ(db->Secure().GetString("best"), "1:02");
}

TEST(PrefsSecure, SecretFileIsCreatedOwnerOnlyAndKept) {
    TempDir dir;
    const fs::path secretPath = dir.path / "secret.key";
    // With an empty umask, the mode 0600 checked below can only come from the store itself and not
    // from the environment's mask. The old mask is put back right after the open.
    mode_t oldMask = umask(0);
    { auto db = PrefDatabase::Open(dir.path); }
    umask(oldMask);
    struct stat info {};
    ASSERT_EQ(stat(secretPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    const std::string secret = ReadFile(secretPath);
    { auto db = PrefDatabase::Open(dir.path); }
    EXPECT_EQ(ReadFile(secretPath), secret);
    TempDir otherDir;
    { auto db = PrefDatabase::Open(otherDir.path); }
    // Each directory gets its own secret, so a secure row copied from another directory would not
    // verify.
    EXPECT_NE(ReadFile(otherDir.path / "secret.key"), secret);
}

TEST(PrefsSecure, SecretOfWrongSizeIsMovedAsideAndReplaced) {
    TempDir dir;
    const fs::path secretPath = dir.path / "secret.key";
    {
        auto db = PrefDatabase::Open(dir.path);
        ASSERT_TRUE(db->Secure().SetInt("level", 4));
    }
    WriteFile(secretPath, "0123456789");
    {
        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_TRUE(log.Contains(secretPath.string()));
        EXPECT_TRUE(log.Contains("10 bytes instead of 32"));
        // A replaced secret leaves the secure store usable. Only the values tagged with the old
        // one, here level 4, are lost to it.
        EXPECT_TRUE(db->SecureProblem().empty());
        EXPECT_FALSE(db->Secure().HasKey("level"));
        EXPECT_TRUE(db->Secure().SetInt("level", 5));
        EXPECT_TRUE(db->Plain().SetInt("volume", 3));
    }
    std::vector<fs::path> broken;
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        // The rest of the name is left open.
        if (entry.path().filename().string().rfind("secret.key.broken-", 0) == 0) {
            broken.push_back(entry.path());
        }
    }
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(ReadFile(broken[0]), "0123456789");
    EXPECT_EQ(fs::file_size(secretPath), 32u);

    // Later runs save and read with the fresh secret, without a word.
    LogCapture log;
    auto db = PrefDatabase::Open(dir.path);
    EXPECT_EQ(db->Secure().GetInt("level"), 5);
    EXPECT_EQ(db->Plain().GetInt("volume"), 3);
    EXPECT_TRUE(db->Secure().SetInt("level", 6));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(PrefsRecovery, CorruptDatabaseIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        bool keepHeader;  // damage the pages after the header page instead of the whole file
    };
    for (const Case& c : {Case{"not a database", false}, Case{"damaged pages", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dbPath = dir.path / "prefs.sqlite";
        if (c.keepHeader) {
            {
                auto db = PrefDatabase::Open(dir.path);
                for (int i = 0; i < 200; ++i) {
                    // Two hundred values of 100 bytes make the file larger than two pages of 4096
                    // bytes, so there are pages to damage behind the first one.
                    ASSERT_TRUE(db->Plain().SetString("key " + std::to_string(i), std::string(100, 'v')));
                }
            }
            std::string bytes = ReadFile(dbPath);
            ASSERT_GT(bytes.size(), 8192u);
            // The first 4096 bytes, with SQLite's file header, stay intact. The file still passes
            // for a database, and the damage shows only when later pages are read.
            std::fill(bytes.begin() + 4096, bytes.end(), '\xab');
            WriteFile(dbPath, bytes);
        } else {
            WriteFile(dbPath, std::string(8192, 'x'));
        }
        const std::string damaged = ReadFile(dbPath);

        LogCapture log;
        {
            auto db = PrefDatabase::Open(dir.path);
            ASSERT_TRUE(db->IsPersistent());
            ASSERT_TRUE(db->Plain().SetInt("fresh", 1));
        }
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                moved.push_back(entry.path());
            }
        }
        // Exactly one file may carry the mark, so companion files must not be moved aside under
        // such names as well.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0].filename().string(),
                                     std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})")));
        // The bytes must be unchanged, so whatever can still be rescued from the damaged file
        // remains in it.
        EXPECT_EQ(ReadFile(moved[0]), damaged);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(dbPath.string()));
        EXPECT_TRUE(log.Contains(moved[0].string()));

        log.Clear();
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_EQ(db->Plain().GetInt("fresh"), 1);
        // The replacement is a normal database: the next open finds nothing to repair and logs
        // nothing.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(PrefsRecovery, ReadOnlyDatabaseRefusesWritesAndKeepsValues) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores file permissions";
    }
    struct Case {
        const char* name;
        bool lockFile;
        bool lockDir;
    };
    // The two locks block writing in different ways. SQLite in WAL mode needs to create files next
    // to the database, so a locked directory hinders it even when the database file itself is
    // writable.
    for (const Case& c :
         {Case{"file", true, false}, Case{"directory", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dbPath = dir.path / "prefs.sqlite";
        {
            auto db = PrefDatabase::Open(dir.path);
            ASSERT_TRUE(db->Plain().SetInt("kept", 1));
            ASSERT_TRUE(db->Secure().SetInt("kept", 2));
        }
        if (c.lockFile) {
            fs::permissions(dbPath, fs::perms::owner_read);
        }
        if (c.lockDir) {
            // Read and execute allow listing the directory and opening files in it, but not
            // creating or removing any.
            fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
        }
        {
            LogCapture log;
            auto db = PrefDatabase::Open(dir.path);
            // The store still counts as persistent: it serves the values of the file and refuses
            // writes, and does not switch to an empty store in memory.
            EXPECT_TRUE(db->IsPersistent());
            EXPECT_TRUE(log.Contains("read-only"));
            Status status = db->Plain().SetInt("kept", 10);
            EXPECT_FALSE(status);
            EXPECT_FALSE(status.reason.empty());
            EXPECT_TRUE(log.Contains("\"kept\""));
            EXPECT_FALSE(db->Secure().SetInt("new", 1));
            EXPECT_EQ(db->Plain().GetInt("kept"), 1);
            EXPECT_EQ(db->Secure().GetInt("kept"), 2);
        }
        // Once writable again the file takes writes: the read-only run left
        // nothing behind that keeps it locked.
        fs::permissions(dir.path, fs::perms::owner_all);
        fs::permissions(dbPath, fs::perms::owner_read | fs::perms::owner_write);
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_TRUE(db->Plain().SetInt("kept", 3));
        EXPECT_EQ(db->Plain().GetInt("kept"), 3);
    }
}

// Caps the size of files this process may write, and lifts the cap again.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails with EFBIG instead
        // Only the soft limit is lowered. The copy keeps the hard limit, because an unprivileged
        // process could not raise that again in the destructor.
        rlimit capped = saved;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the signal handler returns. In the other order, a write past
        // the cap in between could end the process through SIGXFSZ.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    sighandler_t oldHandler;
};

TEST(PrefsRecovery, FullDiskWriteFailsAndKeepsEarlierValues) {
    TempDir dir;
    auto db = PrefDatabase::Open(dir.path);
    ASSERT_TRUE(db->Plain().SetString("name", "frog"));
    ASSERT_TRUE(db->Secure().SetInt("best", 42));
    const auto walSize = fs::file_size(dir.path / "prefs.sqlite-wal");
    // The cap lies 64 KiB above the larger of the two files, so what exists already fits under it.
    // The value written below is 1 MiB larger than the cap and therefore fits in neither file.
    const auto limit = std::max<uintmax_t>(walSize, fs::file_size(dir.path / "prefs.sqlite")) + 64 * 1024;

    LogCapture log;
    {
        FileSizeLimit cap(limit);
        Status status = db->Plain().SetString("huge", std::string(limit + 1024 * 1024, 'z'));
        EXPECT_FALSE(status);
        EXPECT_FALSE(status.reason.empty());
        EXPECT_TRUE(log.Contains("\"huge\""));
        // The failed write must be undone completely, and the same open database must go on
        // serving the earlier values.
        EXPECT_EQ(db->Plain().GetString("name"), "frog");
        EXPECT_EQ(db->Secure().GetInt("best"), 42);
        EXPECT_FALSE(db->Plain().HasKey("huge"));
    }
    EXPECT_TRUE(db->Plain().SetString("after", "ok"));
    // The database is closed before the next open. A plain assignment would open the new one
    // first, while the old one still held the file.
    db.reset();
    db = PrefDatabase::Open(dir.path);
    EXPECT_EQ(db->Plain().GetString("name"), "frog");
    EXPECT_EQ(db->Plain().GetString("after"), "ok");
    EXPECT_FALSE(db->Plain().HasKey("huge"));
}

TEST(PrefsRecovery, UnusableDataDirectoryFallsBackToMemory) {
    TempDir dir;
    WriteFile(dir.path / "file", "a file, not a directory");
    LogCapture log;
    // A regular file stands where a parent directory is needed, so creating the path fails
    // whatever permissions the user has, even for root.
    auto db = PrefDatabase::Open(dir.path / "file" / "pondhop");
    EXPECT_FALSE(db->IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("will not be kept"));
    EXPECT_TRUE(log.Contains((dir.path / "file" / "pondhop").string()));
    // In memory both stores work as usual, including the secure one, so a caller needs no special
    // path for this case.
    EXPECT_TRUE(db->Plain().SetInt("k", 1));
    EXPECT_TRUE(db->Secure().SetInt("k", 2));
    EXPECT_EQ(db->Plain().GetInt("k"), 1);
    EXPECT_EQ(db->Secure().GetInt("k"), 2);
}

TEST(PrefsRecovery, MissingDataDirectoryIsCreatedWithParents) {
    TempDir dir;
    const fs::path nested = dir.path / "a" / "b" / "pondhop";
    // None of the three levels exists at this point, so a successful open means that all of them
    // were created.
    auto db = PrefDatabase::Open(nested);
    EXPECT_TRUE(db->IsPersistent());
    EXPECT_EQ(db->FilePath(), nested / "prefs.sqlite");
    EXPECT_TRUE(fs::exists(nested / "secret.key"));
}

TEST(PrefsGlobal, InstalledDatabaseServesPrefsUntilRemoved) {
    // No database is installed yet, so these values go to the store that Prefs and SecurePrefs use
    // on their own. They must reappear after the installed one is removed.
    ASSERT_TRUE(Prefs().SetInt("per run", 1));
    EXPECT_EQ(Prefs().GetInt("per run"), 1);
    ASSERT_TRUE(SecurePrefs().SetInt("per run", 2));

    auto installed = PrefDatabase::OpenInMemory();
    // Only a plain pointer is handed over and the test keeps ownership. It must be taken back with
    // nullptr before the database is destroyed.
    SetCurrentPrefs(installed.get());
    EXPECT_FALSE(Prefs().HasKey("per run"));
    ASSERT_TRUE(Prefs().SetInt("installed", 3));
    ASSERT_TRUE(SecurePrefs().SetInt("installed", 4));
    EXPECT_EQ(&Prefs(), &installed->Plain());
    EXPECT_EQ(&SecurePrefs(), &installed->Secure());
    SetCurrentPrefs(nullptr);

    // Removing the installed database neither closes nor empties it; its values can still be read
    // directly.
    EXPECT_EQ(installed->Plain().GetInt("installed"), 3);
    EXPECT_FALSE(Prefs().HasKey("installed"));
    EXPECT_EQ(Prefs().GetInt("per run"), 1);
    EXPECT_EQ(SecurePrefs().GetInt("per run"), 2);
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // Keeps the pointer to the name and not a copy, so the name must outlive the object, as a
    // string literal does.
    EnvOverride(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied at once, because the memory getenv points to may change with
            // the setenv below.
            saved = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was not set before, so it is unset again and not left
    // as an empty string.
    ~EnvOverride() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(PrefsGlobal, DefaultDataDirFollowsXdgThenHome) {
    EnvOverride home("HOME", "/home/frog");
    {
        EnvOverride xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DefaultDataDir(), fs::path("/data/xdg/pondhop"));
    }
    {
        EnvOverride xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DefaultDataDir(), fs::path("/home/frog/.local/share/pondhop"));
    }
    {
        // A relative XDG_DATA_HOME is ignored, as if it were not set, and the path under HOME is
        // used.
        EnvOverride xdg("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(DefaultDataDir(), fs::path("/home/frog/.local/share/pondhop"));
    }
}

struct CliResult {
    // The tests below expect 0 for success, 1 when the key is absent or fails its check, and 2 for
    // a command line that cannot be used.
    int code;
    std::string out;
    std::string err;
};

class PrefsCli : public ::testing::Test {
protected:
    CliResult Run(std::vector<std::string> args) {
        // The arguments are taken by value because the data directory goes in front of them. Every
        // call in a test uses the same directory, so one command finds what an earlier one stored.
        args.insert(args.begin(), {"--data-dir", dir.path.string()});
        std::ostringstream out;
        std::ostringstream err;
        int code = RunPrefsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }

    // The framework builds a new fixture for each test, so no test sees the values of another.
    TempDir dir;
};

TEST_F(PrefsCli, SetGetListDeleteWithInferredTypes) {
    // Without --type the text decides: 42 and -7 become ints, 0.1 and 1e3 floats, the rest
    // strings. With --type, 42 can be a string and 3 a float. After "--" nothing is taken as an
    // option, which allows a key that starts with dashes.
    const std::vector<std::vector<std::string>> sets = {
        {"set", "count", "42"},
        {"set", "neg", "-7"},
        {"set", "ratio", "0.1"},
        {"set", "big", "1e3"},
        {"set", "name", "Frog Prince"},
        {"set", "zip", "42", "--type", "string"},
        {"set", "whole", "3", "--type", "float"},
        {"set", "--", "--odd key", "x"},
    };
    for (const auto& args : sets) {
        CliResult result = Run(args);
        EXPECT_EQ(result.code, 0) << args[1] << ": " << result.err;
    }
    CliResult list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    // Keys come in byte order, so the dash sorts before the letters. Floats print in their
    // shortest form: 1e3 as 1000, and the float 3 without a fraction.
    EXPECT_EQ(list.out,
              "--odd key\tstring\tx\n"
              "big\tfloat\t1000\n"
              "count\tint\t42\n"
              "name\tstring\tFrog Prince\n"
              "neg\tint\t-7\n"
              "ratio\tfloat\t0.1\n"
              "whole\tfloat\t3\n"
              "zip\tstring\t42\n");

    CliResult get = Run({"get", "ratio"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "0.1\n");

    EXPECT_EQ(Run({"delete", "count"}).code, 0);
    CliResult missing = Run({"get", "count"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("count"), std::string::npos);
    // Deleting an absent key is a failure on the command line, although DeleteKey of the store
    // reports success for it.
    EXPECT_EQ(Run({"delete", "count"}).code, 1);

    EXPECT_EQ(Run({"set", "count", "5", "--secure"}).code, 0);
    // The option may stand before or after the key, and without it the plain store is asked, where
    // count is still deleted.
    EXPECT_EQ(Run({"get", "--secure", "count"}).out, "5\n");
    EXPECT_EQ(Run({"get", "count"}).code, 1);
    EXPECT_EQ(Run({"list", "--secure"}).out, "count\tint\t5\n");
}

TEST_F(PrefsCli, BadUsageExitsWithTwo) {
    // The last two look like numbers but do not fit: 99999999999 exceeds a 32-bit int and is not
    // turned into a float or a string, and 1e99 exceeds the range of a float.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"get"},
        {"set", "k"},
        {"delete"},
        {"list", "extra"},
        {"list", "--bogus"},
        {"get", "k", "--type", "int"},
        {"set", "k", "1", "--type", "double"},
        {"set", "k", "1", "--type"},
        {"set", "k", "x", "--type", "int"},
        {"set", "k", "99999999999"},
        {"set", "k", "1e99"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        CliResult result = Run(args);
        EXPECT_EQ(result.code, 2) << joined;
        EXPECT_FALSE(result.err.empty()) << joined;
        // Errors go to the error stream only, so a script reading the output never takes a message
        // for a value.
        EXPECT_TRUE(result.out.empty()) << joined;
    }
    EXPECT_NE(Run({"frob"}).err.find("usage: pondhop prefs"), std::string::npos);
    EXPECT_EQ(Run({"list"}).out, "");  // no failed set stored anything
}

TEST_F(PrefsCli, TamperedSecureValueListsAsTampered) {
    EXPECT_EQ(Run({"set", "--secure", "best time", "61.5"}).code, 0);
    EXPECT_EQ(Run({"set", "--secure", "coins", "10"}).code, 0);
    // The new value is well-formed text for a float, so only the tag can give the edit away.
    ExecRaw(dir.path / "prefs.sqlite", "UPDATE prefs SET value = '1.5' WHERE key = 'best time'");

    LogCapture log;
    CliResult list = Run({"list", "--secure"});
    EXPECT_EQ(list.code, 0);
    // The mark takes the place of both type and value, and the other rows are listed as usual. The
    // command still exits with 0, so a caller has to look at the output.
    EXPECT_EQ(list.out, "best time\tTAMPERED\ncoins\tint\t10\n");
    EXPECT_EQ(log.Count("\"best time\" failed its check"), 1);
    CliResult get = Run({"get", "best time", "--secure"});
    EXPECT_EQ(get.code, 1);
    // The exit code is the same as for a missing key, so it is the message that tells the two
    // apart.
    EXPECT_NE(get.err.find("failed its check"), std::string::npos);
}

TEST_F(PrefsCli, SecretFileOptionSelectsTheSecret) {
    const std::string otherSecret = (dir.path / "other.key").string();
    EXPECT_EQ(Run({"set", "--secure", "k", "1", "--secret-file", otherSecret}).code, 0);
    EXPECT_EQ(Run({"get", "--secure", "k", "--secret-file", otherSecret}).out, "1\n");
    LogCapture log;
    // Without the option the command uses the secret of the data directory, which did not make
    // this tag, so the value is marked like an edited one.
    EXPECT_EQ(Run({"list", "--secure"}).out, "k\tTAMPERED\n");
}

TEST_F(PrefsCli, ListShowsControlCharactersEscaped) {
    ASSERT_EQ(Run({"set", "a\tb", "line\nbreak\x01"}).code, 0);
    // Tabs separate the columns and newlines the rows, so the same characters inside a key or
    // value must be escaped to keep the list readable by line.
    EXPECT_EQ(Run({"list"}).out, "a\\tb\tstring\tline\\nbreak\\x01\n");
    // With get there is only one value to print, so its bytes come out unchanged, followed by a
    // newline.
    EXPECT_EQ(Run({"get", "a\tb"}).out, "line\nbreak\x01\n");
}

}  // namespace
}  // namespace pf
