// The run level played by the executable, headless: the scripted solution
// changes sides between the sliding blocks, eats all four flies and reaches
// the goal, the same way on every run; running straight on meets a block.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string HeadlessLog(const std::string& input, int seconds) {
    return pondhop::test::HeadlessLevelLog("Run_01", input, seconds);
}

TEST(Run01Headless, TheSolutionEatsEveryFlyAndReachesTheGoalTheSameWayEveryRun) {
    const std::string log = HeadlessLog(kContent + "/demo/Run_01.json", 22);
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << "a fly was left behind\n" << log;
    EXPECT_EQ(log.find("Umrel Panel"), std::string::npos) << log;
    ASSERT_NE(log.find("\n[Skore] "), std::string::npos) << log;
    EXPECT_NE(log.find("Run_01: Dohrano Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(HeadlessLog(kContent + "/demo/Run_01.json", 22), log) << "same input, same log";
}

TEST(Run01Headless, RunningStraightOnMeetsABlock) {
    pondhop::test::TempContent data;
    data.Write(
        "input.json",
        R"({"format": "pondhop-input/1", "events": [{"frame": 10, "click": "/Canvas/Ingame Panel/Vpred"}]})");
    const std::string log = HeadlessLog(data.Dir() + "/input.json", 14);
    EXPECT_NE(log.find("Run_01: Umrel Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

}  // namespace
