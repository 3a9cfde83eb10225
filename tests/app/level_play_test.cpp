// A fixture level played by the executable, headless, with a scripted input:
// the frog reaches the goal once with a fly missing and once after eating it.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

TEST(LevelPlayHeadless, TheGoalAsksForTheFlyThenEndsTheLevelWithTheTime) {
    pondhop::test::TempContent data;  // a fresh preference store: no best time yet
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/level_play";
    const RunResult r =
        RunPondhop("--headless --seconds 3 --content " + fixture + " --scene Level_Mouchy --input " +
                   fixture + "/input.json --data-dir " + data.Dir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t bublina = r.output.find("Potrebujes mouchu");
    const size_t skore = r.output.find("[Skore] ");
    ASSERT_NE(bublina, std::string::npos) << r.output;
    ASSERT_NE(skore, std::string::npos) << r.output;
    EXPECT_LT(bublina, skore) << r.output;
    EXPECT_NE(r.output.find("NSM: zadny predchozi rekord"), std::string::npos) << r.output;

    // Without the press the frog never becomes active: it falls through both
    // goal triggers and the fly, and the level neither asks nor ends.
    const RunResult bezVstupu = RunPondhop("--headless --seconds 3 --content " + fixture +
                                           " --scene Level_Mouchy --data-dir " + data.Dir());
    ASSERT_EQ(bezVstupu.exitCode, 0) << bezVstupu.output;
    EXPECT_EQ(bezVstupu.output.find("Potrebujes mouchu"), std::string::npos) << bezVstupu.output;
    EXPECT_EQ(bezVstupu.output.find("[Skore]"), std::string::npos) << bezVstupu.output;
}

}  // namespace
