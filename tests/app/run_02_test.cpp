// The second run level played by the executable, headless: the scripted
// solutions (clicks on the headset, finger taps on a phone) eat every fly and
// reach the goal the same way on every run and store the result under the
// level's own keys; the solution cut short before each hazard dies there;
// restarting from the pause panel leaves the game running.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;
const std::string kDemo = kContent + "/demo/Run_02.json";

std::string HeadlessLog(const std::string& input, int seconds, const std::string& extra = "") {
    return pondhop::test::HeadlessLevelLog("Run_02", input, seconds, extra);
}

void ExpectFinishedWithEveryFly(const std::string& log) {
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << "a fly was left behind\n" << log;
    EXPECT_EQ(log.find("Umrel Panel"), std::string::npos) << log;
    const size_t splnen = log.find("LevelIngame: Level splnen (Run_02)");
    const size_t skore = log.find("\n[Skore] ");
    const size_t panel = log.find("Run_02: Dohrano Panel zobrazen");
    ASSERT_NE(splnen, std::string::npos) << log;
    ASSERT_NE(skore, std::string::npos) << log;
    ASSERT_NE(panel, std::string::npos) << log;
    EXPECT_LT(splnen, skore) << log;
    EXPECT_LT(skore, panel) << log;
}

TEST(Run02Headless, TheSolutionEatsEveryFlyAndReachesTheGoalTheSameWayEveryRun) {
    const std::string log = HeadlessLog(kDemo, 20);
    ExpectFinishedWithEveryFly(log);
    EXPECT_EQ(HeadlessLog(kDemo, 20), log) << "same input, same log";
}

TEST(Run02Headless, ThePhoneSolutionTapsTheOnScreenButtonsToTheGoal) {
    const std::string log = HeadlessLog(kContent + "/demo/Run_02_phone.json", 20, "--device phone");
    ExpectFinishedWithEveryFly(log);
}

TEST(Run02Headless, AFreshInstallStoresTheLevelAsCompletedWithItsTimeAndUnlocksTheNext) {
    pondhop::test::TempContent data;
    const pondhop::test::RunResult run = pondhop::test::RunPondhop(
        "--headless --seconds 20 --scene Run_02 --input " + kDemo + " --data-dir " + data.Dir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t skore = run.output.find("[Skore] ");
    ASSERT_NE(skore, std::string::npos) << run.output;
    const std::string cas = run.output.substr(skore + 8, run.output.find('\n', skore) - skore - 8);

    const pondhop::test::RunResult stav =
        pondhop::test::RunPondhop("prefs list --secure --data-dir " + data.Dir());
    ASSERT_EQ(stav.exitCode, 0) << stav.output;
    EXPECT_NE(stav.output.find("level_09\tint\t1\n"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("level_09_skore\tfloat\t" + cas), std::string::npos) << cas << "\n"
                                                                                    << stav.output;
    EXPECT_NE(stav.output.find("level_05\tint\t-1\n"), std::string::npos) << "Auticko_01 unlocked\n"
                                                                          << stav.output;
    EXPECT_EQ(stav.output.find("level_04"), std::string::npos) << "Run_01 untouched\n" << stav.output;
}

// The solution's first `udalosti` events only: the frog gives up before the
// hazard named by the analytics line of its death.
struct Zkraceni {
    size_t udalosti;
    const char* prekazka;
};

class Run02Smrt : public ::testing::TestWithParam<Zkraceni> {};

TEST_P(Run02Smrt, TheSolutionCutShortDiesAtTheNextHazard) {
    std::ifstream in(kDemo);
    nlohmann::json demo = nlohmann::json::parse(in);
    auto& udalosti = demo.at("events");
    ASSERT_GT(udalosti.size(), GetParam().udalosti);
    udalosti.erase(udalosti.begin() + static_cast<std::ptrdiff_t>(GetParam().udalosti), udalosti.end());
    pondhop::test::TempContent data;
    data.Write("input.json", demo.dump());
    const std::string log = HeadlessLog(data.Dir() + "/input.json", 20);
    EXPECT_NE(log.find(std::string("Analytics: Platform Smrt | Run_02 | ") + GetParam().prekazka + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Run_02: Umrel Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Prekazky, Run02Smrt,
                         ::testing::Values(Zkraceni{1, "Kmen"},     // no jump over the log
                                           Zkraceni{2, "Propast"},  // into the first gap
                                           Zkraceni{3, "Balvan"},   // stays in the boulder's lane
                                           Zkraceni{5, "Propast"},  // off the end of the bend's left half
                                           Zkraceni{7, "Bodliny"},  // no jump over the spikes
                                           Zkraceni{8, "Propast"},  // into the second gap
                                           Zkraceni{9, "Tvor"}));   // into the beetle's way

int Pocet(const std::string& text, const std::string& co) {
    int n = 0;
    for (size_t at = text.find(co); at != std::string::npos; at = text.find(co, at + 1)) {
        ++n;
    }
    return n;
}

// The level starts on its play panel, which resumes time: after a restart
// from the pause panel the frog runs (into the log) instead of standing frozen.
TEST(Run02Headless, RestartingFromThePausePanelLeavesTheGameRunning) {
    pondhop::test::TempContent data;
    data.Write("input.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 60, "click": "/Canvas/Ingame Panel/Pauza"},
        {"frame": 90, "click": "/Canvas/Pauza Panel/Restart"},
        {"frame": 200, "click": "/Canvas/Ingame Panel/Vpred"}]})");
    const std::string log = HeadlessLog(data.Dir() + "/input.json", 12);
    const size_t pauza = log.find("Run_02: Pauza Panel zobrazen");
    const size_t smrt = log.find("Analytics: Platform Smrt | Run_02 | Kmen");
    ASSERT_NE(pauza, std::string::npos) << log;
    ASSERT_NE(smrt, std::string::npos) << log;
    EXPECT_LT(pauza, smrt) << log;
    EXPECT_EQ(Pocet(log, "VR Kamera [Oculus Go]: Mam pravy kontroler"), 2) << "the level loaded twice\n"
                                                                           << log;
}

}  // namespace
