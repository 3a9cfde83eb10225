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
    return pondhop::test::HeadlessLevelLog("Platform_02", input, seconds);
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
