// The toy-car level played by the executable, headless: the scripted
// solution gets stuck at the barrier, is put back on the free lane, fires a
// turbo and reaches the goal, the same way on every run; without the turbo
// the car meets the hammer and the driver dies.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string HeadlessLog(const std::string& input, int seconds) {
    return pondhop::test::HeadlessLevelLog("Auticko_01", input, seconds);
}

TEST(Auticko01Headless, TheSolutionRecoversFiresATurboAndReachesTheGoalTheSameWayEveryRun) {
    const std::string log = HeadlessLog(kContent + "/demo/Auticko_01.json", 25);
    const size_t recovery = log.find("EA: zaseknuti, auto vraceno na \"Zaseknuti 2\"");
    const size_t turbo = log.find("AM: Turbo (zbyva 2)");
    const size_t skore = log.find("\n[Skore] ");
    ASSERT_NE(recovery, std::string::npos) << log;
    ASSERT_NE(turbo, std::string::npos) << log;
    ASSERT_NE(skore, std::string::npos) << log;
    EXPECT_LT(recovery, turbo);
    EXPECT_LT(turbo, skore);
    EXPECT_NE(log.find("Auticko_01: Dohrano Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("Umrel Panel"), std::string::npos) << log;
    EXPECT_EQ(HeadlessLog(kContent + "/demo/Auticko_01.json", 25), log) << "same input, same log";
}

TEST(Auticko01Headless, WithoutTheTurboTheCarMeetsTheHammer) {
    pondhop::test::TempContent data;
    data.Write("input.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 5, "gamepadButton": "a", "press": true},
        {"frame": 10, "axis": "Vertical", "value": 1.0}]})");
    const std::string log = HeadlessLog(data.Dir() + "/input.json", 25);
    EXPECT_NE(log.find("Auticko_01: Umrel Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

}  // namespace
