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
constexpr int kSekund = 25;  // every level's run ends well within this

const char* const kLevely[] = {"Platform_01", "Platform_02", "Bludiste_01", "Run_01",
                               "Auticko_01",  "Vor_01",      "Run_02",      "Auticko_02"};

std::string Skript(const std::string& level) {
    return kContent + "/demo/" + level + "_vr.json";
}

TEST(VrLevels, EachLevelIsFinishedByTheHandControllerAndPlaysTheSameTwice) {
    for (const std::string level : kLevely) {
        SCOPED_TRACE(level);
        const std::string log = pondhop::test::HeadlessLevelLog(level, Skript(level), kSekund);
        EXPECT_NE(log.find("VR Kamera [Oculus Go]: Mam pravy kontroler"), std::string::npos) << log;
        EXPECT_NE(log.find("\n[Skore] "), std::string::npos) << log;
        EXPECT_NE(log.find(level + ": Dohrano Panel zobrazen"), std::string::npos) << log;
        EXPECT_EQ(log.find(level + ": Umrel Panel zobrazen"), std::string::npos) << log;
        EXPECT_EQ(pondhop::test::HeadlessLevelLog(level, Skript(level), kSekund), log)
            << "a second run of the same script differs";
    }
}

TEST(VrLevels, WithoutAHandControllerTheSameScriptsFinishNothing) {
    for (const std::string level : kLevely) {
        SCOPED_TRACE(level);
        pondhop::test::TempContent data;
        const pondhop::test::RunResult r = pondhop::test::RunPondhop(
            "--headless --device desktop --seconds " + std::to_string(kSekund) + " --scene " + level +
            " --input " + Skript(level) + " --data-dir " + data.Dir());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("[Skore] "), std::string::npos) << r.output;
    }
}

}  // namespace
