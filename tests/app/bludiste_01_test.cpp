// The maze level played by the executable, headless: the scripted solution
// under content/demo/ reaches the goal past every creature, a walk into the
// patrol's room is seen, chased and caught, and a seed gives one log.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;
constexpr const char* kDeathPanel = "Bludiste_01: Umrel Panel zobrazen";
constexpr const char* kDonePanel = "Bludiste_01: Dohrano Panel zobrazen";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the maze with `input` for `seconds` and returns the log file's text.
std::string Hraj(const std::string& input, int seconds, const std::string& extra = "") {
    pondhop::test::TempContent data;
    const std::string logFile = data.Dir() + "/pondhop.log";
    const pondhop::test::RunResult r = pondhop::test::RunPondhop(
        "--headless --seconds " + std::to_string(seconds) + " --scene Bludiste_01 --input " + input +
        " --data-dir " + data.Dir() + " --log " + logFile + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ReadFile(logFile);
}

TEST(Bludiste01Headless, TheDemoReachesTheGoalWithEveryFly) {
    const std::string log = Hraj(kContent + "/demo/Bludiste_01.json", 14);
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << "a fly was left behind\n" << log;
    EXPECT_EQ(log.find(kDeathPanel), std::string::npos) << log;
    const size_t skore = log.find("\n[Skore] ");
    ASSERT_NE(skore, std::string::npos) << log;
    const size_t hotovo = log.find(kDonePanel);
    ASSERT_NE(hotovo, std::string::npos) << log;
    EXPECT_LT(skore, hotovo) << log;
}

TEST(Bludiste01Headless, WalkingIntoThePatrolsSightIsChasedAndCaught) {
    pondhop::test::TempContent skript;
    // East to the opening at x = 10, then north into the patrol's room, and wait.
    skript.Write("input.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 10, "click": "/Canvas/Ingame Panel/Vpravo"},
        {"frame": 130, "click": "/Canvas/Ingame Panel/Stat"},
        {"frame": 130, "click": "/Canvas/Ingame Panel/Nahoru"},
        {"frame": 200, "click": "/Canvas/Ingame Panel/Stat"}]})");
    const std::string log = Hraj(skript.Dir() + "/input.json", 20);
    EXPECT_NE(log.find(kDeathPanel), std::string::npos) << log;
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

// The log up to the closing summary line, whose wall time varies.
std::string BezSouhrnu(const std::string& log) {
    return log.substr(0, log.rfind("headless: "));
}

TEST(Bludiste01Headless, TheSameSeedGivesTheSameLog) {
    const std::string prvni = Hraj(kContent + "/demo/Bludiste_01.json", 14, " --seed 7");
    const std::string druhy = Hraj(kContent + "/demo/Bludiste_01.json", 14, " --seed 7");
    EXPECT_NE(prvni.find("[Skore] "), std::string::npos) << prvni;
    EXPECT_EQ(BezSouhrnu(prvni), BezSouhrnu(druhy));
}

}  // namespace
