// The scene check of the level list: a launcher listed twice is an error, a
// level record without a scene in the build is a warning.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

TEST(CheckLevels, ATwiceListedLauncherFailsAndAMissingLevelSceneWarns) {
    for (const bool dvakrat : {false, true}) {
        pondhop::test::TempContent content;
        content.WriteProject({"Init", "Menu", "A"});
        content.WriteScene(
            "Init", R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [
            {"jmeno": "A", "EPP": "a"}, {"jmeno": "B", "EPP": "b"}]}}]}])");
        content.WriteScene(
            "Menu", std::string(R"([{"id": "t1", "name": "T1", "components": [{"type": "LevelSpousteni"}]},
            {"id": "t2", "name": "T2", "components": [{"type": "LevelSpousteni"}]},
            {"name": "LM", "components": [{"type": "LevelManager", "settings": {"level": [
              {"levelSpousteni": "@t1#LevelSpousteni"}, {"levelSpousteni": "@)") +
                        (dvakrat ? "t1" : "t2") + R"(#LevelSpousteni"}]}}]}])");
        content.WriteScene("A", "[]");
        const pondhop::test::RunResult r =
            pondhop::test::RunPondhop("check-scenes --content " + content.Dir());
        EXPECT_NE(r.output.find("level record \"B\" has no scene in the build"), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("level record \"A\""), std::string::npos) << r.output;
        EXPECT_EQ(r.exitCode, dvakrat ? 1 : 0) << r.output;
        EXPECT_EQ(r.output.find("lists launcher \"T1\" twice (entries 0 and 1)") != std::string::npos,
                  dvakrat)
            << r.output;
    }
}

}  // namespace
