// The raft level played by the executable, headless: the scripted solution
// is pushed back by the left bank, hops once and reaches the goal, the same
// way on every run; a raft left to drift runs into the mid-river rock, glides
// to a stop and the death panel follows.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string HeadlessLog(const std::string& input, int seconds) {
    return pondhop::test::HeadlessLevelLog("Vor_01", input, seconds);
}

TEST(Vor01Headless, TheSolutionIsPushedOffTheBankHopsAndReachesTheGoalTheSameWayEveryRun) {
    const std::string log = HeadlessLog(kContent + "/demo/Vor_01.json", 20);
    const size_t breh = log.find("VO: breh Leva, vor odrazen");
    const size_t skok = log.find("VM: skok");
    const size_t skore = log.find("\n[Skore] ");
    ASSERT_NE(breh, std::string::npos) << log;
    ASSERT_NE(skok, std::string::npos) << log;
    ASSERT_NE(skore, std::string::npos) << log;
    EXPECT_LT(breh, skok);
    EXPECT_LT(skok, skore);
    EXPECT_NE(log.find("Vor_01: Dohrano Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("Umrel Panel"), std::string::npos) << log;
    EXPECT_EQ(HeadlessLog(kContent + "/demo/Vor_01.json", 20), log) << "same input, same log";
}

TEST(Vor01Headless, ADriftingRaftHitsTheRockGlidesToAStopAndThenTheDeathPanelShows) {
    pondhop::test::TempContent data;
    data.Write("input.json",
               R"({"format": "pondhop-input/1", "events": [{"frame": 10, "key": "return", "press": true}]})");
    const std::string log = HeadlessLog(data.Dir() + "/input.json", 12);
    const size_t smrt = log.find("EV: smrt, vor zpomaluje 2.000000 s");
    const size_t panel = log.find("Vor_01: Umrel Panel zobrazen");
    ASSERT_NE(smrt, std::string::npos) << log;
    ASSERT_NE(panel, std::string::npos) << log;
    EXPECT_LT(smrt, panel);
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

}  // namespace
