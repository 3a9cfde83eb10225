// A fixture level played by the executable, headless, with a scripted input:
// the frog reaches the goal once with a fly missing and once after eating it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/scenario.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunPondhop(const std::string& arguments) {
    const std::string command = std::string(PONDHOP_EXECUTABLE) + " " + arguments + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(LevelPlayHeadless, TheGoalAsksForTheFlyThenEndsTheLevelWithTheTime) {
    pondhop::test::TempContent data;  // a fresh preference store: no best time yet
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/level_play";
    const RunResult r = RunPondhop("--headless --seconds 3 --content " + fixture + " --scene Level_Mouchy --input " + fixture +
                             "/input.json --data-dir " + data.Dir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t bublina = r.output.find("Potrebujes mouchu");
    const size_t skore = r.output.find("[Skore] ");
    ASSERT_NE(bublina, std::string::npos) << r.output;
    ASSERT_NE(skore, std::string::npos) << r.output;
    EXPECT_LT(bublina, skore) << r.output;
    EXPECT_NE(r.output.find("NSM: zadny predchozi rekord"), std::string::npos) << r.output;

    // Without the press the frog never becomes active: it falls through both
    // goal triggers and the fly, and the level neither asks nor ends.
    const RunResult bezVstupu = RunPondhop("--headless --seconds 3 --content " + fixture + " --scene Level_Mouchy --data-dir " +
                                     data.Dir());
    ASSERT_EQ(bezVstupu.exitCode, 0) << bezVstupu.output;
    EXPECT_EQ(bezVstupu.output.find("Potrebujes mouchu"), std::string::npos) << bezVstupu.output;
    EXPECT_EQ(bezVstupu.output.find("[Skore]"), std::string::npos) << bezVstupu.output;
}

}  // namespace
