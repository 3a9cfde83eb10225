// The whole game on one install, played by the executable headless: a fresh
// data directory boots at "Init" into "Menu", where the first launch plays
// "Story" and then the first level; every level of the level records is then
// played in record order by its own solution (content/demo/<level>.json) and
// left through the level-done panel's menu button, each run sharing the data
// directory; the first return to the menu after the last level loads
// "Vse_Splneno" once, and a later start goes straight to the menu without it.
// The levels come from the records, so levels added later are covered too.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "levels/level_system.h"
#include "platform/core/application.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"
#include "support/game_types_once.h"
#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

const std::string kContent = PONDHOP_CONTENT_DIR;
constexpr int kFps = 60;
constexpr double kDefaultSolutionSeconds = 40;  // for a solution without "_seconds"
constexpr const char* kMenuButton = "/Canvas/Dohrano Panel/Menu";

// The level records as the boot scene holds them.
std::vector<pondhop::LevelSystem::Level> LevelRecords() {
    pondhop::test::RegisterGameTypesOnce();
    std::vector<std::string> errors;
    auto project = pf::Project::Load(kContent, errors);
    if (!project) {
        ADD_FAILURE() << "content/project.json: " << (errors.empty() ? "" : errors.front());
        return {};
    }
    pf::SetApplication(project->application);
    pf::SetCurrentProject(&*project);
    std::vector<pondhop::LevelSystem::Level> levels;
    const auto& boot = project->buildList.front();
    auto build = pf::BuildSceneFile(*project, boot.file, boot.name, 0);
    if (!build.scene) {
        ADD_FAILURE() << boot.file << ": " << (build.errors.empty() ? "" : build.errors.front());
    }
    for (size_t i = 0; build.scene && i < build.scene->objects.size() && levels.empty(); ++i) {
        if (const auto* system = build.scene->objects[i]->GetComponent<pondhop::LevelSystem>()) {
            levels = system->level;
        }
    }
    pf::SetCurrentProject(nullptr);
    return levels;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

class FullFlow : public ::testing::Test {
protected:
    std::string Data() const { return " --data-dir " + data.Dir(); }

    // The stored state of a level key in the tamper-evident store ("" when absent).
    std::string State(const std::string& key) const {
        const RunResult r = RunPondhop("prefs get " + key + " --secure" + Data());
        std::string value = r.output;
        while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
            value.pop_back();
        }
        return r.exitCode == 0 ? value : "";
    }

    // The level's solution followed by clicks on the level-done panel's menu
    // button once a second after its last event; returns the script's path
    // and sets `seconds` to a run long enough to reach the menu.
    std::string SolutionThenMenu(const std::string& level, double& seconds) const {
        std::ifstream in(kContent + "/demo/" + level + ".json");
        EXPECT_TRUE(in) << "no solution run content/demo/" << level << ".json";
        const nlohmann::json demo = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(demo.is_discarded()) << level;
        const double solution =
            demo.contains("_seconds") ? demo["_seconds"].get<double>() : kDefaultSolutionSeconds;
        long long last = 0;
        nlohmann::json events = nlohmann::json::array();
        for (const auto& e : demo.value("events", nlohmann::json::array())) {
            last =
                std::max(last, e.contains("frame") ? e["frame"].get<long long>()
                                                   : static_cast<long long>(e["time"].get<double>() * kFps));
            events.push_back(e);
        }
        seconds = solution + 3;
        const long long end = static_cast<long long>(seconds * kFps);
        for (long long f = last + kFps; f < end; f += kFps) {
            events.push_back({{"frame", f}, {"click", kMenuButton}});
        }
        data.Write(level + "-flow.json",
                   nlohmann::json{{"format", "pondhop-input/1"}, {"events", events}}.dump(1));
        return data.Dir() + "/" + level + "-flow.json";
    }

    pondhop::test::TempContent data;  // one install for the whole flow
};

TEST_F(FullFlow, FromAFreshInstallThroughEveryLevelToTheAllCompletedSceneOnce) {
    const std::vector<pondhop::LevelSystem::Level> levels = LevelRecords();
    ASSERT_FALSE(levels.empty()) << "no level records";

    // Boot, the menu, the first launch: the story plays through into the first level.
    data.Write("launch.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 10, "click": "/Canvas/Hlavni menu Panel/Hrat"},
        {"frame": 20, "click": "/Canvas/Levely Panel/Level 1"}]})");
    const RunResult launch =
        RunPondhop("--headless --seconds 15 --input " + data.Dir() + "/launch.json" + Data());
    ASSERT_EQ(launch.exitCode, 0) << launch.output;
    const size_t menu = launch.output.find("LM: Vsechny levely nejsou dohrany");
    const size_t story = launch.output.find("LS: Nacitam scenu Story");
    const size_t first = launch.output.find("Nacitam scenu: " + levels.front().jmeno);
    ASSERT_NE(menu, std::string::npos) << launch.output;
    ASSERT_NE(story, std::string::npos) << launch.output;
    ASSERT_NE(first, std::string::npos) << "the story does not go on to the first level\n" << launch.output;
    EXPECT_LT(menu, story);
    EXPECT_LT(story, first);
    EXPECT_NE(launch.output.find("Story: pribeh spusten", story), std::string::npos) << launch.output;
    EXPECT_EQ(State(levels.front().EPP), "-1") << "the first level is unlocked";

    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string& level = levels[i].jmeno;
        SCOPED_TRACE(level);
        double seconds = 0;
        const std::string script = SolutionThenMenu(level, seconds);
        const bool last = i + 1 == levels.size();
        // After the last level the outro plays and returns to the menu.
        const RunResult r = RunPondhop("--headless --scene " + level + " --seconds " +
                                       std::to_string(static_cast<int>(seconds) + (last ? 16 : 0)) +
                                       " --input " + script + Data());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("LevelIngame: Level splnen (" + level + ")"), std::string::npos) << r.output;
        EXPECT_EQ(State(levels[i].EPP), "1") << "the level is stored as completed\n" << r.output;
        if (!last) {
            EXPECT_EQ(State(levels[i + 1].EPP), "-1") << "the next level is unlocked\n" << r.output;
            EXPECT_NE(r.output.find("LM: Vsechny levely nejsou dohrany"), std::string::npos)
                << "back in the menu\n"
                << r.output;
            EXPECT_EQ(r.output.find("LM: Zobrazuji ze byly splneny"), std::string::npos) << r.output;
        } else {
            EXPECT_NE(r.output.find("LM: Vsechny levely dohrany"), std::string::npos) << r.output;
            EXPECT_EQ(Count(r.output, "LM: Zobrazuji ze byly splneny"), 1u) << r.output;
            const size_t outro = r.output.find("Vse_Splneno: pribeh spusten");
            ASSERT_NE(outro, std::string::npos) << "the outro plays\n" << r.output;
            EXPECT_EQ(Count(r.output, "Vse_Splneno: pribeh spusten"), 1u) << r.output;
            EXPECT_NE(r.output.find("Nacitam scenu: Menu", outro), std::string::npos)
                << "the outro returns to the menu\n"
                << r.output;
        }
    }

    // A later start goes straight to the menu and does not show the outro again.
    const RunResult again = RunPondhop("--headless --seconds 4" + Data());
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("LM: Vsechny levely dohrany"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("LM: Zobrazuji ze byly splneny"), std::string::npos) << again.output;
    EXPECT_EQ(again.output.find("Vse_Splneno: pribeh spusten"), std::string::npos) << again.output;
}

}  // namespace
