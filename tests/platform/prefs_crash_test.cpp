// Crash durability of the preference stores, run on the real store in child
// processes: killed with SIGKILL at random points, and with the power cut at
// random points of its file writes (see prefs_crash_vfs.h). Both repeat
// PONDHOP_PREFS_CRASH_RUNS times (default: a short count for CI; 1000 for
// the full run) and print their figures.

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "prefs_crash_vfs.h"
#include "prefs_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace pf {
namespace {

using namespace prefs_test;

int CrashRuns(int shortCount) {
    const char* text = std::getenv("PONDHOP_PREFS_CRASH_RUNS");
    int runs = text ? std::atoi(text) : 0;
    return runs > 0 ? runs : shortCount;
}

// One write the child is about to make (done = false) or has made.
struct Message {
    int32_t done = 0;
    int32_t secure = 0;
    int32_t key = 0;
    int32_t value = 0;
};

std::string KeyName(int32_t key) {
    return "key " + std::to_string(key);
}

using Values = std::map<std::pair<bool, int32_t>, int32_t>;  // (secure, key) -> value

// Every value of both stores, as the store reads them back; the log must stay
// silent (no value set aside, nothing restored).
std::optional<Values> ReadBack(const fs::path& dir, std::string& problem) {
    LogCapture log;
    auto db = PrefDatabase::Open(dir);
    if (!db->IsPersistent()) {
        problem = "the store did not open";
        return std::nullopt;
    }
    Values values;
    for (bool secure : {false, true}) {
        for (const PrefEntry& entry : (secure ? db->Secure() : db->Plain()).List()) {
            if (!entry.verified) {
                problem = "\"" + entry.key + "\" fails its check";
                return std::nullopt;
            }
            values[{secure, std::stoi(entry.key.substr(4))}] = std::stoi(entry.valueText);
        }
    }
    if (!log.Lines().empty()) {
        problem = log.Lines().front();
        return std::nullopt;
    }
    return values;
}

TEST(PrefsCrash, KilledAtRandomPointsLosesNoAcknowledgedWrite) {
    const int runs = CrashRuns(40);
    std::mt19937 random(2412);
    TempDir dir;
    Values acknowledged;
    int writesReturned = 0;
    int lost = 0;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            std::mt19937 childRandom(static_cast<uint32_t>(run));
            auto db = PrefDatabase::Open(dir.path);
            for (int32_t i = 0;; ++i) {
                Message message{0, static_cast<int32_t>(childRandom() % 2),
                                static_cast<int32_t>(childRandom() % 50), run * 1000000 + i};
                if (write(fds[1], &message, sizeof message) != sizeof message) {
                    _exit(4);
                }
                PrefStore& store = message.secure ? db->Secure() : db->Plain();
                if (!store.SetInt(KeyName(message.key), message.value)) {
                    _exit(3);
                }
                message.done = 1;
                if (write(fds[1], &message, sizeof message) != sizeof message) {
                    _exit(4);
                }
            }
        }
        close(fds[1]);
        // Kill points spread over opening, the first write and its last-good
        // copy, and the writes after: the kill comes a random time after a
        // random number of returned writes (none: while the store opens).
        const int killAfterWrites = static_cast<int>(random() % 12);
        const auto killDelay = static_cast<useconds_t>(random() % (killAfterWrites == 0 ? 30000 : 8000));
        std::optional<Message> pending;
        Message message;
        auto take = [&](const Message& got) {
            if (got.done) {
                acknowledged[{got.secure != 0, got.key}] = got.value;
                ++writesReturned;
                pending.reset();
            } else {
                pending = got;
            }
        };
        for (int returned = 0;
             returned < killAfterWrites && read(fds[0], &message, sizeof message) == sizeof message;) {
            take(message);
            returned += message.done;
        }
        usleep(killDelay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the writer ended with status " << status;
        while (read(fds[0], &message, sizeof message) == sizeof message) {
            take(message);
        }
        close(fds[0]);

        std::string problem;
        std::optional<Values> found = ReadBack(dir.path, problem);
        ASSERT_TRUE(found) << "run " << run << ": " << problem;
        for (const auto& [where, value] : acknowledged) {
            auto it = found->find(where);
            bool inFlight = pending && where == std::make_pair(pending->secure != 0, pending->key);
            if (it != found->end() && inFlight && it->second == pending->value) {
                acknowledged[where] = pending->value;  // the write that was cut short had committed
            } else if (it == found->end() || it->second != value) {
                ++lost;
                ADD_FAILURE() << "run " << run << ": " << (where.first ? "secure " : "plain ")
                              << KeyName(where.second) << " lost its value " << value;
            }
        }
    }
    std::cout << "[ figures  ] kill points tried: " << runs << ", writes returned: " << writesReturned
              << " (over " << acknowledged.size() << " keys), acknowledged writes lost: " << lost << '\n';
    EXPECT_EQ(lost, 0);
}

// The child's workload: write j goes to key j % 5 of the plain store (even j)
// or the secure store (odd j), with value j. Each write is one transaction, so
// the database must hold the state after some whole number of writes: at
// least every write up to the last secure one that returned, at most one more
// than returned.
constexpr int kPowerWrites = 12;

Values StateAfter(int writes) {
    Values values;
    for (int j = 0; j < writes; ++j) {
        values[{j % 2 == 1, j % 5}] = j;
    }
    return values;
}

TEST(PrefsCrash, PowerCutAtRandomPointsLeavesTheOldOrTheNewState) {
    const int runs = CrashRuns(40);
    std::mt19937 random(1226);
    int neither = 0;
    int cutMidway = 0;
    for (int run = 0; run < runs; ++run) {
        TempDir dir;
        // Half the runs start from a store written by an earlier, clean run.
        const int earlier = run % 2 == 0 ? 0 : 4;
        if (earlier > 0) {
            auto db = PrefDatabase::Open(dir.path);
            for (int j = 0; j < earlier; ++j) {
                PrefStore& store = j % 2 == 1 ? db->Secure() : db->Plain();
                ASSERT_TRUE(store.SetInt(KeyName(j % 5), j));
            }
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int64_t cutAfter = 1 + static_cast<int64_t>(random() % 90);
        const uint32_t seed = static_cast<uint32_t>(random());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            CrashVfs vfs;
            vfs.CutPowerAfter(cutAfter, seed);
            auto db = PrefDatabase::Open(dir.path);
            for (int32_t j = earlier; j < kPowerWrites; ++j) {
                PrefStore& store = j % 2 == 1 ? db->Secure() : db->Plain();
                if (!store.SetInt(KeyName(j % 5), j)) {
                    _exit(3);
                }
                if (write(fds[1], &j, sizeof j) != sizeof j) {
                    _exit(4);
                }
            }
            vfs.CutPowerNow();
        }
        close(fds[1]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ": status " << status;
        // Secure writes are synced, so each one that returned survives with
        // every write before it; plain writes after it may be lost.
        int acknowledged = earlier;
        int synced = earlier;
        int32_t j = 0;
        while (read(fds[0], &j, sizeof j) == sizeof j) {
            acknowledged = j + 1;
            synced = j % 2 == 1 ? j + 1 : synced;
        }
        close(fds[0]);
        cutMidway += acknowledged < kPowerWrites ? 1 : 0;

        std::string problem;
        std::optional<Values> found = ReadBack(dir.path, problem);
        bool oldOrNew = false;
        for (int writes = synced; found && writes <= std::min(acknowledged + 1, kPowerWrites); ++writes) {
            oldOrNew = oldOrNew || *found == StateAfter(writes);
        }
        if (!oldOrNew) {
            ++neither;
            ADD_FAILURE() << "run " << run << " (power cut after " << cutAfter << " operations, "
                          << acknowledged
                          << " writes returned): " << (found ? "neither the old nor the new state" : problem);
        }
    }
    std::cout << "[ figures  ] power-loss cases: " << runs << " (" << cutMidway
              << " cut before the last write returned), databases neither old nor new: " << neither << '\n';
    EXPECT_EQ(neither, 0);
}

TEST(PrefsCrash, FullDiskFailsWritesAndKeepsEverythingWrittenBefore) {
    TempDir dir;
    {
        CrashVfs vfs;
        auto db = PrefDatabase::Open(dir.path);
        ASSERT_TRUE(db->Plain().SetString("name", "frog"));
        ASSERT_TRUE(db->Secure().SetInt("best", 42));
        LogCapture log;
        vfs.FailWritesAfter(0);
        for (int i = 0; i < 3; ++i) {
            Status plain = db->Plain().SetString("name", "toad");
            EXPECT_FALSE(plain);
            EXPECT_FALSE(plain.reason.empty());
            EXPECT_FALSE(db->Secure().SetInt("best", 10));
            EXPECT_FALSE(db->Secure().DeleteKey("best"));
        }
        EXPECT_TRUE(log.Contains("cannot write \"name\" in the plain store"));
        EXPECT_TRUE(log.Contains("cannot write \"best\" in the secure store"));
        EXPECT_EQ(db->Plain().GetString("name"), "frog");
        EXPECT_EQ(db->Secure().GetInt("best"), 42);
        // Space freed: the game goes on saving.
        vfs.FailWritesAfter(-1);
        EXPECT_TRUE(db->Secure().SetInt("best", 41));
    }
    LogCapture log;
    auto db = PrefDatabase::Open(dir.path);
    EXPECT_EQ(db->Plain().GetString("name"), "frog");
    EXPECT_EQ(db->Secure().GetInt("best"), 41);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
}  // namespace pf
