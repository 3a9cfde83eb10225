// The game's first platform level played by the executable, headless: the
// scripted solution under content/demo/ reaches the goal with every fly, and
// shortened scripts show that the kill plane, the spikes and the crusher kill.
// The level is opened on its own, so it first loads its stand-in boot scenes.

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

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where a line starting with `prefix` begins in `log`; npos if none does.
size_t LineStarting(const std::string& log, const std::string& prefix) {
    if (log.rfind(prefix, 0) == 0) {
        return 0;
    }
    const size_t at = log.find("\n" + prefix);
    return at == std::string::npos ? at : at + 1;
}

constexpr const char* kDeathPanel = "Platform_01: Umrel Panel zobrazen";
constexpr const char* kDonePanel = "Platform_01: Dohrano Panel zobrazen";

TEST(Platform01Headless, TheDemoReachesTheGoalWithEveryFlyAndTheLogShowsTheScore) {
    pondhop::test::TempContent data;  // a fresh preference store and a place for the log
    const std::string logFile = data.Dir() + "/pondhop.log";
    std::string output;
    const int exitCode =
        RunPondhop("--headless --seconds 14 --scene Platform_01 --input " + kContent +
                       "/demo/Platform_01.json --data-dir " + data.Dir() + " --log " + logFile,
                   output);
    ASSERT_EQ(exitCode, 0) << output;
    const std::string log = ReadFile(logFile);
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << "a fly was left behind\n" << log;
    EXPECT_EQ(log.find(kDeathPanel), std::string::npos) << log;
    const size_t skore = LineStarting(log, "[Skore] ");
    ASSERT_NE(skore, std::string::npos) << log;
    const size_t hotovo = log.find(kDonePanel);
    ASSERT_NE(hotovo, std::string::npos) << log;
    EXPECT_LT(skore, hotovo) << "the score comes before the level-done panel\n" << log;
}

// Each script walks right from frame 10 (the first press also starts the
// frog) and gives up at a different obstacle; the run is cut before the
// frog could reach the next one, so the death belongs to that obstacle.
struct Umrti {
    const char* prekazka;
    const char* udalosti;  // the events after the first walk press
    int sekundy;
};

class Platform01Smrt : public ::testing::TestWithParam<Umrti> {};

TEST_P(Platform01Smrt, GivingUpAtTheObstacleEndsInTheDeathPanel) {
    const Umrti& c = GetParam();
    pondhop::test::TempContent data;
    data.Write("input.json", std::string(R"({"format": "pondhop-input/1", "events": [)"
                                         R"({"frame": 10, "click": "/Canvas/Ingame Panel/Vpravo"})") +
                                 c.udalosti + "]}");
    std::string output;
    const int exitCode =
        RunPondhop("--headless --seconds " + std::to_string(c.sekundy) + " --scene Platform_01 --input " +
                       data.Dir() + "/input.json --data-dir " + data.Dir(),
                   output);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find(kDeathPanel), std::string::npos) << c.prekazka << "\n" << output;
    EXPECT_EQ(output.find("[Skore]"), std::string::npos) << c.prekazka << "\n" << output;
}

INSTANTIATE_TEST_SUITE_P(
    Prekazky, Platform01Smrt,
    ::testing::Values(
        // No jump: the frog drops into the first gap onto the kill plane.
        Umrti{"kill plane", "", 5},
        // Over the gap, then straight into the spikes.
        Umrti{"spikes", R"(, {"frame": 100, "click": "/Canvas/Ingame Panel/Skok"})", 5},
        // Over the gap and the spikes, then a stop right below the crusher, which comes down.
        Umrti{"crusher",
              R"(, {"frame": 100, "click": "/Canvas/Ingame Panel/Skok"},)"
              R"( {"frame": 177, "click": "/Canvas/Ingame Panel/Skok"},)"
              R"( {"frame": 430, "click": "/Canvas/Ingame Panel/Stat"})",
              14}));

}  // namespace
