// The second toy-car level played by the executable, headless: the scripted
// solutions (the input-map axes on the headset, the gamepad's own stick on a
// phone) steer through the S-bend, jump the gap and fire a turbo on the way
// to the goal, the same way on every run, and store the result under the
// level's own keys; a car that coasts onto the ramp falls into the gap.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;
const std::string kDemo = kContent + "/demo/Auticko_02.json";

std::string HeadlessLog(const std::string& input, int seconds, const std::string& extra = "") {
    return pondhop::test::HeadlessLevelLog("Auticko_02", input, seconds, extra);
}

void ExpectTurboThenGoal(const std::string& log) {
    EXPECT_EQ(log.find("Umrel Panel"), std::string::npos) << log;
    const size_t turbo = log.find("AM: Turbo (zbyva 2)");
    const size_t splnen = log.find("LevelIngame: Level splnen (Auticko_02)");
    const size_t skore = log.find("\n[Skore] ");
    const size_t panel = log.find("Auticko_02: Dohrano Panel zobrazen");
    ASSERT_NE(turbo, std::string::npos) << log;
    ASSERT_NE(splnen, std::string::npos) << log;
    ASSERT_NE(skore, std::string::npos) << log;
    ASSERT_NE(panel, std::string::npos) << log;
    EXPECT_LT(turbo, splnen) << log;
    EXPECT_LT(splnen, skore) << log;
    EXPECT_LT(skore, panel) << log;
}

TEST(Auticko02Headless, TheSolutionSteersJumpsFiresATurboAndReachesTheGoalTheSameWayEveryRun) {
    const std::string log = HeadlessLog(kDemo, 20);
    ExpectTurboThenGoal(log);
    EXPECT_EQ(HeadlessLog(kDemo, 20), log) << "same input, same log";
}

TEST(Auticko02Headless, ThePhoneSolutionDrivesOnTheGamepadStickToTheGoal) {
    ExpectTurboThenGoal(HeadlessLog(kContent + "/demo/Auticko_02_phone.json", 20, "--device phone"));
}

TEST(Auticko02Headless, AFreshInstallStoresTheLevelAsCompletedWithItsTimeAndUnlocksTheNext) {
    pondhop::test::TempContent data;
    const pondhop::test::RunResult run = pondhop::test::RunPondhop(
        "--headless --seconds 20 --scene Auticko_02 --input " + kDemo + " --data-dir " + data.Dir());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t skore = run.output.find("[Skore] ");
    ASSERT_NE(skore, std::string::npos) << run.output;
    const std::string cas = run.output.substr(skore + 8, run.output.find('\n', skore) - skore - 8);

    const pondhop::test::RunResult stav =
        pondhop::test::RunPondhop("prefs list --secure --data-dir " + data.Dir());
    ASSERT_EQ(stav.exitCode, 0) << stav.output;
    EXPECT_NE(stav.output.find("level_10\tint\t1\n"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("level_10_skore\tfloat\t" + cas), std::string::npos) << cas << "\n"
                                                                                    << stav.output;
    EXPECT_NE(stav.output.find("level_06\tint\t-1\n"), std::string::npos) << "Vor_01 unlocked\n"
                                                                          << stav.output;
    EXPECT_EQ(stav.output.find("level_05"), std::string::npos) << "Auticko_01 untouched\n" << stav.output;
}

// The solution's steering, with the throttle let go on the last straight
// and no turbo: the car reaches the ramp too slow to clear the gap.
TEST(Auticko02Headless, ACarCoastingOntoTheRampFallsIntoTheGap) {
    constexpr int kPusteni = 700;  // frame: the car is about 17 m before the ramp
    std::ifstream in(kDemo);
    nlohmann::json demo = nlohmann::json::parse(in);
    nlohmann::json udalosti = nlohmann::json::array();
    for (const nlohmann::json& u : demo.at("events")) {
        const bool turbo = u.contains("gamepadButton") && u.at("frame").get<int>() > kPusteni;
        if (!turbo) {
            udalosti.push_back(u);
        }
    }
    udalosti.push_back(nlohmann::json{{"frame", kPusteni}, {"axis", "Vertical"}, {"value", 0}});
    demo["events"] = udalosti;
    pondhop::test::TempContent data;
    data.Write("input.json", demo.dump());
    const std::string log = HeadlessLog(data.Dir() + "/input.json", 25);
    const size_t propast = log.find("Analytics: Platform Smrt | Auticko_02 | Propast");
    const size_t panel = log.find("Auticko_02: Umrel Panel zobrazen");
    ASSERT_NE(propast, std::string::npos) << log;
    ASSERT_NE(panel, std::string::npos) << log;
    EXPECT_LT(propast, panel) << log;
    EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
}

}  // namespace
