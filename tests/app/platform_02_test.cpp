// The modifiers level played by the executable, headless: the scripted
// solution takes both pick-ups, crosses the mud zone, sees the crate close
// on its bottom part and reaches the goal with both flies, the same way on
// every run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string HeadlessLog(const std::string& input, int seconds) {
    pondhop::test::TempContent data;
    const std::string logFile = data.Dir() + "/pondhop.log";
    const pondhop::test::RunResult r = pondhop::test::RunPondhop(
        "--headless --seconds " + std::to_string(seconds) + " --scene Platform_02 --input " + input +
        " --data-dir " + data.Dir() + " --log " + logFile);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const size_t summary = log.find("headless: ");
    return summary == std::string::npos ? log : log.substr(0, summary);
}

TEST(Platform02Headless, TheSolutionTakesBothPickUpsTheZoneAndTheCrateAndReachesTheGoal) {
    const std::string log = HeadlessLog(kContent + "/demo/Platform_02.json", 16);
    const size_t bedna = log.find("PSO: \"Bedna\" spojeno s \"Bedna_Spodek\"");
    const size_t ds = log.find("POA: sebrano \"Vrtulka Dvojity Skok\"");
    const size_t zona = log.find("PZR: \"Pomala Zona\" rychlost 2.0");
    const size_t padak = log.find("POA: sebrano \"Vrtulka Padak\"");
    const size_t skore = log.find("\n[Skore] ");
    for (size_t at : {bedna, ds, zona, padak, skore}) {
        ASSERT_NE(at, std::string::npos) << log;
    }
    EXPECT_LT(ds, zona);
    EXPECT_LT(zona, padak);
    EXPECT_LT(padak, skore);
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << log;
    EXPECT_EQ(log.find("Umrel Panel"), std::string::npos) << log;
    EXPECT_EQ(HeadlessLog(kContent + "/demo/Platform_02.json", 16), log) << "same input, same log";
}

}  // namespace
