// The third platform level played by the executable, headless: the scripted
// solutions (headset and phone) jump the rolling log, cross the bobbing
// stones, ride the lift, take the double jump and reach the goal with every
// fly, the same way on every run; the result lands in a fresh data directory.
// Each jump of the solution clears a hazard that kills without it.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

const std::string kContent = PONDHOP_CONTENT_DIR;
constexpr int kSekund = 30;

// Plays `input` in the level on a fresh data directory `data` and returns the
// log without the closing summary line (its wall time varies).
std::string Hraj(const pondhop::test::TempContent& data, const std::string& input,
                 const std::string& extra = "") {
    return pondhop::test::HeadlessLevelLogIn(data.Dir(), "Platform_03", input, kSekund, extra);
}

struct Reseni {
    const char* vstup;
    const char* zarizeni;  // extra arguments
};

class Platform03Headless : public ::testing::TestWithParam<Reseni> {};

TEST_P(Platform03Headless, TheSolutionTakesThePickUpAndEveryFlyAndReachesTheGoal) {
    pondhop::test::TempContent data;
    const std::string vstup = kContent + "/demo/" + GetParam().vstup;
    const std::string log = Hraj(data, vstup, GetParam().zarizeni);
    const size_t start = log.find("LSI: soucasny level podle sceny Platform_03");
    const size_t ds = log.find("POA: sebrano \"Vrtulka Dvojity Skok\"");
    const size_t skore = log.find("\n[Skore] ");
    const size_t hotovo = log.find("Platform_03: Dohrano Panel zobrazen");
    for (size_t at : {start, ds, skore, hotovo}) {
        ASSERT_NE(at, std::string::npos) << log;
    }
    EXPECT_LT(start, ds);
    EXPECT_LT(ds, skore);
    EXPECT_LT(skore, hotovo);
    EXPECT_EQ(log.find("Potrebujes mouchu"), std::string::npos) << "a fly was left behind\n" << log;
    EXPECT_EQ(log.find("Umrel Panel zobrazen"), std::string::npos) << log;
    EXPECT_EQ(log.find("UI click"), std::string::npos) << "every scripted click reached its button\n" << log;

    pondhop::test::TempContent znovu;
    EXPECT_EQ(Hraj(znovu, vstup, GetParam().zarizeni), log) << "same input, same log";
}

INSTANTIATE_TEST_SUITE_P(Zarizeni, Platform03Headless,
                         ::testing::Values(Reseni{"Platform_03.json", ""},
                                           Reseni{"Platform_03_phone.json", " --device phone"}),
                         [](const auto& info) {
                             return std::string(info.param.zarizeni).empty() ? "Headset" : "Phone";
                         });

// The solution with one jump left out: the hazard it clears kills the frog.
TEST(Platform03Hazards, EachJumpOfTheSolutionClearsAHazardThatOtherwiseKills) {
    const std::string reseni = pondhop::test::ReadTextFile(kContent + "/demo/Platform_03.json");
    struct Pripad {
        const char* skok;    // the jump's event line, left out
        const char* hazard;  // the object named in the death line
    };
    for (const Pripad& p : {Pripad{R"({"frame": 160, "click": "/Canvas/Ingame Panel/Skok"})", "Valec"},
                            Pripad{R"({"frame": 316, "click": "/Canvas/Ingame Panel/Skok"})", "Tuhy Rybnik"},
                            Pripad{R"({"frame": 686, "click": "/Canvas/Ingame Panel/Skok"})", "Bodliny"}}) {
        const size_t at = reseni.find(p.skok);
        ASSERT_NE(at, std::string::npos) << p.skok << " is no longer in the solution";
        std::string bez = reseni;
        bez.erase(at, std::string(p.skok).size() + 1);  // and its comma
        pondhop::test::TempContent data;
        data.Write("input.json", bez);
        const std::string log = Hraj(data, data.Dir() + "/input.json");
        EXPECT_NE(log.find(std::string("Analytics: Platform Smrt | Platform_03 | ") + p.hazard),
                  std::string::npos)
            << p.hazard << "\n"
            << log;
        EXPECT_NE(log.find("Platform_03: Umrel Panel zobrazen"), std::string::npos) << log;
        EXPECT_EQ(log.find("[Skore]"), std::string::npos) << log;
    }
}

TEST(Platform03Stored, TheSolutionLeavesTheLevelCompletedWithItsTime) {
    pondhop::test::TempContent data;
    const std::string log = Hraj(data, kContent + "/demo/Platform_03.json");
    ASSERT_NE(log.find("\n[Skore] "), std::string::npos) << log;
    const pondhop::test::RunResult stav =
        pondhop::test::RunPondhop("prefs list --secure --data-dir " + data.Dir());
    ASSERT_EQ(stav.exitCode, 0) << stav.output;
    EXPECT_NE(stav.output.find("level_07\tint\t1"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("level_07_skore\tfloat\t"), std::string::npos) << stav.output;
    EXPECT_NE(stav.output.find("level_03\tint\t-1"), std::string::npos) << "the next level unlocked\n"
                                                                        << stav.output;
}

}  // namespace
