// Every level played headless on the headset (the default device) through
// the hand controller alone: its touchpad steers, its main button jumps,
// slows a fall or fires the car's turbo. The solution runs are
// content/demo/<Level>_vr.json; each reaches the level-done line and gives
// the same log twice. The same script on a desktop, which has no hand
// controller, must not finish the level: the controller is what played it.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;
// Each level with the simulated seconds its run needs, with room to spare.
struct Level {
    const char* name;
    int sekund;
};

const Level kLevely[] = {
    {"Platform_01", 25}, {"Platform_02", 25}, {"Platform_03", 25}, {"Bludiste_01", 25}, {"Bludiste_02", 35},
    {"Run_01", 25},      {"Run_02", 25},      {"Auticko_01", 25},  {"Auticko_02", 25},  {"Vor_01", 25},
};

std::string Skript(const std::string& level) {
    return kContent + "/demo/" + level + "_vr.json";
}

TEST(VrLevels, EachLevelIsFinishedByTheHandControllerAndPlaysTheSameTwice) {
    for (const Level& l : kLevely) {
        const std::string level = l.name;
        SCOPED_TRACE(level);
        const std::string log = pondhop::test::HeadlessLevelLog(level, Skript(level), l.sekund);
        EXPECT_NE(log.find("VR Kamera [Oculus Go]: Mam pravy kontroler"), std::string::npos) << log;
        EXPECT_NE(log.find("\n[Skore] "), std::string::npos) << log;
        EXPECT_NE(log.find(level + ": Dohrano Panel zobrazen"), std::string::npos) << log;
        EXPECT_EQ(log.find(level + ": Umrel Panel zobrazen"), std::string::npos) << log;
        EXPECT_EQ(pondhop::test::HeadlessLevelLog(level, Skript(level), l.sekund), log)
            << "a second run of the same script differs";
    }
}

TEST(VrLevels, WithoutAHandControllerTheSameScriptsFinishNothing) {
    for (const Level& l : kLevely) {
        const std::string level = l.name;
        SCOPED_TRACE(level);
        pondhop::test::TempContent data;
        const pondhop::test::RunResult r = pondhop::test::RunPondhop(
            "--headless --device desktop --seconds " + std::to_string(l.sekund) + " --scene " + level +
            " --input " + Skript(level) + " --data-dir " + data.Dir());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[Skore] "), std::string::npos) << r.output;
    }
}

}  // namespace
