// The frog_walk fixture level played by the executable, headless, with its
// scripted input: the frog walks the lane, jumps the gap, double-jumps onto
// the wall, eats the fly and reaches the goal; the log ends with the score.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

// Runs the executable; its output is appended to `output`, the exit code returned.
int RunPondhop(const std::string& arguments, std::string& output) {
    const pondhop::test::RunResult r = pondhop::test::RunPondhop(arguments);
    output += r.output;
    return r.exitCode;
}

// The last line the game wrote, before the runner's own "headless: …" summary.
std::string LastGameLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty() && line.rfind("headless: ", 0) != 0) {
            last = line;
        }
    }
    return last;
}

TEST(FrogWalkHeadless, TheScriptedWalkEndsTheLevelAndTheLogEndsWithTheScore) {
    pondhop::test::TempContent data;  // a fresh preference store and a place for the log
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/frog_walk";
    const std::string logFile = data.Dir() + "/pondhop.log";
    std::string output;
    const int exitCode =
        RunPondhop("--headless --seconds 8 --content " + fixture + " --scene Level_Skoky --input " + fixture +
                       "/input.json --data-dir " + data.Dir() + " --log " + logFile,
                   output);
    ASSERT_EQ(exitCode, 0) << output;
    std::ifstream in(logFile);
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().find("Potrebujes mouchu"), std::string::npos) << "the fly was eaten first\n"
                                                                      << log.str();
    EXPECT_EQ(LastGameLine(logFile).rfind("[Skore] ", 0), 0u) << log.str();

    // Without the script the frog never starts: no score.
    std::string bezVstupu;
    ASSERT_EQ(RunPondhop("--headless --seconds 3 --content " + fixture + " --scene Level_Skoky --data-dir " +
                             data.Dir(),
                         bezVstupu),
              0)
        << bezVstupu;
    EXPECT_EQ(bezVstupu.find("[Skore]"), std::string::npos) << bezVstupu;
}

}  // namespace
