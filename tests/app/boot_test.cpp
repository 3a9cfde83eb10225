// The two headless starts of the game's own content: the boot scene on to
// the menu, and a level opened on its own through the stand-in boot scenes.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/scenario.h"

namespace {

struct Vysledek {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

Vysledek RunPondhop(const std::string& arguments) {
    const std::string command = std::string(PONDHOP_EXECUTABLE) + " " + arguments + " 2>&1";
    Vysledek r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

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
    const Vysledek dva = RunPondhop("--headless --frames 2" + DataDir());
    ASSERT_EQ(dva.exitCode, 0) << dva.output;
    EXPECT_NE(dva.output.find("KS: Init"), std::string::npos) << dva.output;
    EXPECT_EQ(dva.output.find("LM: "), std::string::npos) << dva.output;

    const Vysledek tri = RunPondhop("--headless --frames 3" + DataDir());
    ASSERT_EQ(tri.exitCode, 0) << tri.output;
    EXPECT_NE(tri.output.find("LM: Vsechny levely nejsou dohrany mazu soucet"), std::string::npos) << tri.output;
    EXPECT_EQ(tri.output.find("Nacitam scenu: "), std::string::npos) << tri.output;

    const Vysledek stav = RunPondhop("prefs list --secure" + DataDir());
    EXPECT_NE(stav.output.find("Level_01\tint\t-1"), std::string::npos) << stav.output;
}

TEST_F(BootTest, ALevelOpenedOnItsOwnLoadsTheStandInsAndItselfThenPlays) {
    const Vysledek r = RunPondhop("--headless --seconds 1 --scene Level_01" + DataDir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t menu = r.output.find("Nacitam scenu: InitMenu");
    const size_t level = r.output.find("Nacitam scenu: InitLevel");
    const size_t znovu = r.output.find("Nacitam scenu: Level_01");
    ASSERT_NE(menu, std::string::npos) << r.output;
    EXPECT_LT(menu, level);
    EXPECT_LT(level, znovu);
    EXPECT_EQ(Pocet(r.output, "Nacitam scenu: "), 3u) << r.output;  // no loop back
    EXPECT_NE(r.output.find("SM: NactiScenuInit chybi"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("LM: "), std::string::npos) << r.output;  // the menu never comes
    EXPECT_NE(r.output.find("LSI: Popisek dalsi level"), std::string::npos) << r.output;  // the level is set up

    // The set-up counted one attempt of the current level.
    const Vysledek pokusy = RunPondhop("prefs get LevelSplnenPocitadloAnalytika_Level_01" + DataDir());
    EXPECT_NE(pokusy.output.find("1"), std::string::npos) << pokusy.output;
}

}  // namespace
