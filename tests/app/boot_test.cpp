// The two headless starts of the game's own content: the boot scene on to
// the menu, and a level opened on its own through the stand-in boot scenes.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

size_t Pocet(const std::string& text, const std::string& cast) {
    size_t n = 0;
    for (size_t i = text.find(cast); i != std::string::npos; i = text.find(cast, i + cast.size())) {
        ++n;
    }
    return n;
}

class BootTest : public ::testing::Test {
protected:
    pondhop::test::TempContent data;  // a fresh data directory: a first start
    std::string DataDir() const { return " --data-dir " + data.Dir(); }
};

TEST_F(BootTest, WithoutASceneTheBootSceneReachesTheMenuTwoFramesAfterTheDecision) {
    // Frame 1 makes the boot decision; the menu is loaded at the end of frame 2
    // and its level manager starts with frame 3.
    const RunResult dva = RunPondhop("--headless --frames 2" + DataDir());
    ASSERT_EQ(dva.exitCode, 0) << dva.output;
    EXPECT_NE(dva.output.find("KvalitaSystem: Nastavuji defaultni grafiku, stupen: "), std::string::npos)
        << dva.output;
    EXPECT_EQ(dva.output.find("LM: "), std::string::npos) << dva.output;

    const RunResult tri = RunPondhop("--headless --frames 3" + DataDir());
    ASSERT_EQ(tri.exitCode, 0) << tri.output;
    EXPECT_NE(tri.output.find("LM: Vsechny levely nejsou dohrany mazu soucet"), std::string::npos)
        << tri.output;
    EXPECT_EQ(tri.output.find("Nacitam scenu: "), std::string::npos) << tri.output;

    const RunResult stav = RunPondhop("prefs list --secure" + DataDir());
    EXPECT_NE(stav.output.find("level_01\tint\t-1"), std::string::npos) << stav.output;
}

TEST_F(BootTest, ALevelOpenedOnItsOwnLoadsTheStandInsAndItselfThenPlays) {
    const RunResult r = RunPondhop("--headless --seconds 1 --scene Platform_01" + DataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t menu = r.output.find("Nacitam scenu: InitMenu");
    const size_t level = r.output.find("Nacitam scenu: InitLevel");
    const size_t znovu = r.output.find("Nacitam scenu: Platform_01");
    ASSERT_NE(menu, std::string::npos) << r.output;
    EXPECT_LT(menu, level);
    EXPECT_LT(level, znovu);
    EXPECT_EQ(Pocet(r.output, "Nacitam scenu: "), 3u) << r.output;  // no loop back
    EXPECT_NE(r.output.find("SM: NactiScenuInit chybi"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("LM: "), std::string::npos) << r.output;  // the menu never comes
    EXPECT_NE(r.output.find("LSI: Popisek dalsi level"), std::string::npos)
        << r.output;  // the level is set up

    // The set-up counted one attempt of the current level.
    const RunResult pokusy = RunPondhop("prefs get LevelSplnenPocitadloAnalytika_Platform_01" + DataDir());
    EXPECT_NE(pokusy.output.find("1"), std::string::npos) << pokusy.output;
}

}  // namespace
