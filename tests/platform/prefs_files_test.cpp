// The preference store's files: owner-only modes, the last-good copy that a
// corrupt, cut or missing database restarts from, and secrets that are broken,
// unreadable or asked for where no directory exists.

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_cli.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

namespace pf {
namespace {

using namespace prefs_test;

// Sets the process umask for a scope, so that modes do not depend on it.
class Umask {
public:
    // umask() returns the mask it replaces, which the destructor puts back. The mask belongs to
    // the whole process, so it also applies to files the store creates inside the scope.
    explicit Umask(mode_t mask) : saved(::umask(mask)) {}
    ~Umask() { ::umask(saved); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved;
};

// Looks at the names directly in `dir`, not in its subdirectories, and throws if `dir` does not
// exist.
std::vector<fs::path> Matching(const fs::path& dir, const std::string& fragment) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(fragment) != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(PrefsFiles, DataDirectoryAndEveryFileAreOwnerOnly) {
    // With no bits masked, the modes seen below are the ones the store set itself. Under a mask of
    // 077, a file created with 0666 would come out as 0600 and hide a missing restriction.
    Umask open(0);
    TempDir root;
    // Neither of the last two directories exists yet, so Open has to create both, and both are
    // checked.
    const fs::path dir = root.path / "share" / "pondhop";
    {
        auto db = PrefDatabase::Open(dir);
        ASSERT_TRUE(db->Plain().SetInt("volume", 5));
        ASSERT_TRUE(db->Secure().SetInt("best", 60));
        EXPECT_EQ(FileMode(dir), 0700);
        EXPECT_EQ(FileMode(root.path / "share"), 0700);
        // Checked while the database is open, because SQLite removes the -wal and -shm files when
        // the last connection closes.
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm",
                                 "prefs.sqlite.last-good", "secret.key", "secret.key.seen"}) {
            EXPECT_EQ(FileMode(dir / name), 0600) << name;
        }
    }
    // Files left readable by an older version, or by hand, are tightened.
    fs::permissions(dir, fs::perms(0755));
    for (const auto& entry : fs::directory_iterator(dir)) {
        fs::permissions(entry.path(), fs::perms(0644));
    }
    // Opening alone must tighten the modes; nothing is written after this point. The loop below
    // takes whatever is in the directory, so it also covers files that this opening creates.
    auto db = PrefDatabase::Open(dir);
    EXPECT_EQ(db->Secure().GetInt("best"), 60);
    EXPECT_EQ(FileMode(dir), 0700);
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(FileMode(entry.path()), 0600) << entry.path();
    }
}

TEST(PrefsFiles, FirstWriteOfARunLeavesALastGoodCopy) {
    TempDir dir;
    const fs::path lastGood = dir.path / "prefs.sqlite.last-good";
    auto db = PrefDatabase::Open(dir.path);
    // Opening a new store makes no copy yet; the first write does.
    EXPECT_FALSE(fs::exists(lastGood));
    ASSERT_TRUE(db->Secure().SetInt("best", 60));
    ASSERT_TRUE(fs::exists(lastGood));
    EXPECT_EQ(QueryRaw(lastGood, "SELECT value FROM prefs WHERE key = 'best'"), "60");
    EXPECT_EQ(QueryRaw(lastGood, "PRAGMA quick_check"), "ok");
    // A second write in the same run leaves the copy alone, so it still holds 60 while the store
    // holds 50.
    ASSERT_TRUE(db->Secure().SetInt("best", 50));
    EXPECT_EQ(QueryRaw(lastGood, "SELECT value FROM prefs WHERE key = 'best'"), "60");
    db.reset();  // closing after writes refreshes it
    EXPECT_EQ(QueryRaw(lastGood, "SELECT value FROM prefs WHERE key = 'best'"), "50");
}

TEST(PrefsFiles, DamagedOrMissingDatabaseRestartsFromTheLastGoodCopy) {
    struct Case {
        const char* name;
        // False for the missing and the empty file, which leave nothing worth keeping.
        bool movedAside;  // the damaged file is kept beside as .corrupt-…
    };
    const Case cases[] = {{"missing", false},    {"empty", false},
                          {"one byte", true},    {"cut after the header", true},
                          {"cut in half", true}, {"overwritten", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dbPath = dir.path / "prefs.sqlite";
        {
            auto db = PrefDatabase::Open(dir.path);
            ASSERT_TRUE(db->Plain().SetInt("volume", 5));
            // A hundred values of 200 bytes make 20000 bytes of text, enough to pass the size
            // check below. The cuts at 4096 bytes and at half the size then both remove real
            // content.
            for (int i = 0; i < 100; ++i) {
                ASSERT_TRUE(db->Secure().SetString("level " + std::to_string(i), std::string(200, 'x')));
            }
            ASSERT_TRUE(db->Secure().SetInt("best", 60));
        }
        // Read after the store has closed, when SQLite has moved the log's content into the main
        // file.
        const std::string bytes = ReadFile(dbPath);
        ASSERT_GT(bytes.size(), 16384u);
        // As a std::string, so that == compares the text and not the pointers.
        const std::string name = c.name;
        if (name == "missing") {
            fs::remove(dbPath);
        } else if (name == "empty") {
            WriteFile(dbPath, "");
        } else if (name == "one byte") {
            WriteFile(dbPath, bytes.substr(0, 1));
        } else if (name == "cut after the header") {
            WriteFile(dbPath, bytes.substr(0, 4096));
        } else if (name == "cut in half") {
            WriteFile(dbPath, bytes.substr(0, bytes.size() / 2));
        } else {
            WriteFile(dbPath, std::string(bytes.size(), 'x'));
        }

        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        ASSERT_TRUE(db->IsPersistent());
        EXPECT_EQ(db->Plain().GetInt("volume"), 5);
        EXPECT_EQ(db->Secure().GetInt("best"), 60);
        // This value was written after the first write of the run, so it can only come from the
        // copy refreshed at closing, not from the one made at the first write.
        EXPECT_EQ(db->Secure().GetString("level 99"), std::string(200, 'x'));
        // A restore is reported in a single line, which has to carry both the path and the outcome
        // checked next.
        ASSERT_EQ(log.Lines().size(), 1u) << log.Lines().front();
        EXPECT_TRUE(log.Contains(dbPath.string()));
        EXPECT_TRUE(log.Contains("restored the last-good copy"));
        EXPECT_EQ(Matching(dir.path, ".corrupt-").size(), c.movedAside ? 1u : 0u);
        // The restored store must accept writes again, not just reads.
        EXPECT_TRUE(db->Secure().SetInt("best", 55));
    }
}

TEST(PrefsFiles, EmptyDatabaseWhereAStoreExistedIsReported) {
    struct Case {
        const char* name;
        bool validEmptyFile;
    };
    for (const Case& c :
         {Case{"file and copy deleted", false}, Case{"replaced by an empty database", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dbPath = dir.path / "prefs.sqlite";
        {
            auto db = PrefDatabase::Open(dir.path);
            ASSERT_TRUE(db->Secure().SetInt("best", 60));
        }
        fs::remove(dbPath);
        // With the copy gone as well there is nothing to restore from, so the loss can only be
        // reported.
        fs::remove(dir.path / "prefs.sqlite.last-good");
        if (c.validEmptyFile) {
            // Makes a sound SQLite file without the store's table: no corruption to detect, yet
            // none of the old values.
            ExecRaw(dbPath, "CREATE TABLE unrelated (x)");
        }
        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_FALSE(db->Secure().HasKey("best"));
        // Exactly one report, although the store is also read in between.
        EXPECT_EQ(
            log.Count(dbPath.string() + "\" opened empty although this install has kept preferences before"),
            1);
        EXPECT_TRUE(db->Secure().SetInt("best", 70));
    }
}

TEST(PrefsFiles, DatabaseOfANewerVersionIsLeftAsItIs) {
    TempDir dir;
    const fs::path dbPath = dir.path / "prefs.sqlite";
    {
        auto db = PrefDatabase::Open(dir.path);
        ASSERT_TRUE(db->Secure().SetInt("best", 60));
    }
    ExecRaw(dbPath, "PRAGMA user_version = 2");
    // Taken after the version change, so that any difference at the end comes from opening,
    // writing to or closing the store.
    const std::string bytes = ReadFile(dbPath);
    {
        LogCapture log;
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_FALSE(db->IsPersistent());
        EXPECT_TRUE(log.Contains("newer version"));
        EXPECT_TRUE(log.Contains(dbPath.string()));
        EXPECT_TRUE(db->Secure().SetInt("best", 1));  // kept in memory for this run only
    }
    // Compared once the store is closed, because closing could change the file too.
    EXPECT_EQ(ReadFile(dbPath), bytes);
    // A newer database is not a damaged one, so it must not be moved aside either.
    EXPECT_TRUE(Matching(dir.path, ".corrupt-").empty());
}

TEST(PrefsFiles, UnreadableSecretIsReportedAsUnreadableNotAsTampering) {
    TempDir dir;
    const fs::path secretPath = dir.path / "secret.key";
    {
        auto db = PrefDatabase::Open(dir.path);
        ASSERT_TRUE(db->Secure().SetInt("best", 60));
        ASSERT_TRUE(db->Plain().SetInt("volume", 5));
    }
    // Reading a directory as a file fails for every user, while a file without read permission
    // would still open for root.
    fs::rename(secretPath, dir.path / "kept.key");
    fs::create_directory(secretPath);  // a directory where the secret should be

    LogCapture log;
    {
        auto db = PrefDatabase::Open(dir.path);
        EXPECT_NE(db->SecureProblem().find("cannot be read"), std::string::npos) << db->SecureProblem();
        EXPECT_NE(db->SecureProblem().find(secretPath.string()), std::string::npos);
        EXPECT_FALSE(db->Secure().HasKey("best"));
        // The write is refused instead of going through without the secret, which is why 60 can
        // still be read at the end. The plain store needs no secret and keeps working.
        EXPECT_FALSE(db->Secure().SetInt("best", 1));
        EXPECT_EQ(db->Plain().GetInt("volume"), 5);
        EXPECT_FALSE(log.Contains("failed its check"));
    }
    std::ostringstream out;
    std::ostringstream err;
    // The command must fail with the same reason and print no values, instead of listing the
    // entries as tampered with.
    EXPECT_EQ(RunPrefsCommand({"list", "--secure", "--data-dir", dir.path.string()}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("TAMPERED"), std::string::npos);
    // Neither the store nor the command may put a new secret in place of the unreadable one, since
    // values written under the old secret would then no longer pass.
    EXPECT_TRUE(fs::is_directory(secretPath));

    // With the secret back, nothing was lost.
    fs::remove(secretPath);
    // A file cannot be renamed over a directory, so the directory had to go first.
    fs::rename(dir.path / "kept.key", secretPath);
    auto db = PrefDatabase::Open(dir.path);
    EXPECT_EQ(db->Secure().GetInt("best"), 60);
}

TEST(PrefsFiles, SecretDirectoryIsCreatedOnlyInsideTheDataDirectory) {
    TempDir dir;
    TempDir elsewhere;
    {
        // "keys" does not exist yet but lies inside the data directory, so Open may create it.
        const fs::path inside = dir.path / "keys" / "secret.key";
        auto db = PrefDatabase::Open(dir.path, inside);
        EXPECT_TRUE(db->SecureProblem().empty());
        EXPECT_EQ(FileMode(inside), 0600);
        EXPECT_TRUE(db->Secure().SetInt("best", 60));
    }
    // Two missing levels outside the data directory; the check that "missing" is absent shows that
    // not even the first was created.
    const fs::path outside = elsewhere.path / "missing" / "deeper" / "secret.key";
    LogCapture log;
    auto db = PrefDatabase::Open(dir.path, outside);
    EXPECT_FALSE(fs::exists(elsewhere.path / "missing"));
    EXPECT_NE(db->SecureProblem().find("does not exist"), std::string::npos) << db->SecureProblem();
    EXPECT_TRUE(log.Contains(outside.string()));
    // Without a secret the secure store refuses writes, while the plain store beside it goes on
    // saving.
    EXPECT_FALSE(db->Secure().SetInt("best", 1));
    EXPECT_TRUE(db->Plain().SetInt("volume", 1));
}

}  // namespace
}  // namespace pf
