// Command-line values a user can get wrong: empty values are refused like
// missing ones, and the files named on the command line never make folders
// outside the data directory.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;
namespace fs = std::filesystem;

// In shell syntax '' is an argument that is present but empty, unlike an option with nothing after
// it. Both must end in the same "needs a value" message and exit code 2.
TEST(CliValues, EmptyValuesAreRefusedNamingTheOption) {
    pondhop::test::TempContent data;
    const char* options[] = {"--scene",       "--seconds",   "--language", "--frames",
                             "--input",       "--data-dir",  "--log",      "--device",
                             "--secret-file", "--deep-link", "--content",  "--seed"};
    for (const char* option : options) {
        // The option under test comes last, after a usable data directory. For --data-dir itself
        // this means it is given twice, and the empty second value must still be refused.
        const std::string args = "--headless --data-dir " + data.Dir() + " " + option + " ''";
        const RunResult r = RunPondhop(args);
        EXPECT_EQ(r.exitCode, 2) << args << " -> " << r.output;
        EXPECT_NE(r.output.find(std::string(option) + " needs a value"), std::string::npos)
            << args << " -> " << r.output;
    }
    // The prefs command takes --data-dir as well, so the rule is checked there separately.
    const RunResult prefs = RunPondhop("prefs list --data-dir ''");
    EXPECT_EQ(prefs.exitCode, 2) << prefs.output;
    EXPECT_NE(prefs.output.find("--data-dir needs a value"), std::string::npos) << prefs.output;
}

TEST(CliPaths, SecretFileAndLogMakeNoFolderOutsideTheDataDirectory) {
    pondhop::test::TempContent scratch;
    const fs::path root = scratch.Dir();
    // Neither this folder nor keys inside it is made by the test, so the accepted runs depend on
    // the program making them.
    const std::string dataDir = (root / "data").string();
    // The third case starts with the text of the data directory but climbs out through "..":
    // data/../escape is root/escape. Comparing path prefixes alone would take it for a path
    // inside.
    const struct {
        std::string args;
        bool accepted;
        // Read only for refused cases; the accepted ones leave it empty.
        fs::path mustNotExist;  // a folder the run must not make
    } cases[] = {
        {"--headless --frames 1 --data-dir " + dataDir + " --secret-file " +
             (root / "elsewhere/deep/s.key").string(),
         false, root / "elsewhere"},
        {"prefs list --data-dir " + dataDir + " --secret-file " + (root / "other/s.key").string(), false,
         root / "other"},
        {"--headless --frames 1 --data-dir " + dataDir + " --secret-file " + dataDir + "/../escape/s.key",
         false, root / "escape"},
        {"--headless --frames 1 --data-dir " + dataDir + " --log " + (root / "logs/run.log").string(), false,
         root / "logs"},
        {"--headless --frames 1 --data-dir " + dataDir + " --secret-file " + dataDir + "/keys/s.key",
         true,
         {}},
        {"--headless --frames 1 --data-dir " + dataDir + " --secret-file " + (root / "s.key").string() +
             " --log " + (root / "run.log").string(),
         true,
         {}},
    };
    for (const auto& c : cases) {
        const RunResult r = RunPondhop(c.args);
        if (c.accepted) {
            EXPECT_EQ(r.exitCode, 0) << c.args << " -> " << r.output;
        } else {
            EXPECT_EQ(r.exitCode, 2) << c.args << " -> " << r.output;
            EXPECT_NE(r.output.find("does not exist"), std::string::npos) << c.args << " -> " << r.output;
            // The exit code alone would not show a folder made before the refusal, so the disk is
            // checked too.
            EXPECT_FALSE(fs::exists(c.mustNotExist)) << c.args;
        }
    }
    // keys/s.key shows that a folder missing inside the data directory is created. The other two
    // lie outside it, directly in root, which already exists: being outside is allowed as long as
    // no folder has to be made.
    EXPECT_TRUE(fs::is_regular_file(dataDir + "/keys/s.key"));
    EXPECT_TRUE(fs::is_regular_file(root / "s.key"));
    EXPECT_TRUE(fs::is_regular_file(root / "run.log"));
}

}  // namespace
