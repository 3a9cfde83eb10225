// The tutorial scene, played by the executable headless on the headset: the
// menu's "how to play" button opens it; the walking lesson greets the
// player, the course's zones stop for the next lessons, each left by a press;
// the end says well done and its button goes back to the menu.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

TEST(Tutorial, TheMenuOpensIt) {
    pondhop::test::TempContent data;
    data.Write("vstup.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 10, "click": "/Canvas/Hlavni menu Panel/Tutorial"}]})");
    const RunResult r =
        RunPondhop("--headless --frames 120 --input " + data.Dir() + "/vstup.json --data-dir " + data.Dir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Nacitam scenu: Tutorial"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Tutorial: Lekce Panel zobrazen"), std::string::npos) << r.output;
}

TEST(Tutorial, EveryLessonIsShownAndLeftAndTheEndLeadsToTheMenu) {
    // The hand controller's trigger leaves a lesson; the on-screen buttons walk
    // right and jump, pressed again and again (a press on a hidden button is refused).
    std::string udalosti = R"({"frame": 200, "controller": "Trigger", "press": true},
        {"frame": 230, "click": "/Canvas/Ingame Panel/Vpravo"})";
    for (int f = 260; f < 1800; f += 40) {
        udalosti += ", {\"frame\": " + std::to_string(f) + ", \"controller\": \"Trigger\", \"press\": true}";
        udalosti +=
            ", {\"frame\": " + std::to_string(f + 5) + ", \"click\": \"/Canvas/Ingame Panel/Vpravo\"}";
        udalosti += ", {\"frame\": " + std::to_string(f + 10) + ", \"click\": \"/Canvas/Ingame Panel/Skok\"}";
    }
    for (int f = 1200; f < 2100; f += 60) {
        udalosti += ", {\"frame\": " + std::to_string(f) + ", \"click\": \"/Canvas/Konec Panel/Menu\"}";
    }
    pondhop::test::TempContent data;
    data.Write("vstup.json", R"({"format": "pondhop-input/1", "events": [)" + udalosti + "]}");
    const RunResult r = RunPondhop("--headless --scene Tutorial --seconds 36 --input " + data.Dir() +
                                   "/vstup.json --data-dir " + data.Dir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("Tutorial: Umrel Panel zobrazen"), std::string::npos) << r.output;
    EXPECT_GE(Count(r.output, "TM: Opoustim tutorial"), 3u) << r.output;
    const size_t konec = r.output.find("Tutorial: Konec Panel zobrazen");
    ASSERT_NE(konec, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Nacitam scenu: Menu", konec), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("<color=red>"), std::string::npos) << "no configuration error\n" << r.output;
}

TEST(Tutorial, RestartingFromThePausePanelStartsItAgainAndItPlaysOn) {
    pondhop::test::TempContent data;
    data.Write("vstup.json", R"({"format": "pondhop-input/1", "events": [
        {"frame": 200, "controller": "Trigger", "press": true},
        {"frame": 230, "click": "/Canvas/Ingame Panel/Pauza"},
        {"frame": 260, "click": "/Canvas/Pauza Panel/Restart"},
        {"frame": 500, "controller": "Trigger", "press": true},
        {"frame": 530, "click": "/Canvas/Ingame Panel/Vpravo"},
        {"frame": 800, "controller": "Trigger", "press": true}]})");
    const RunResult r = RunPondhop("--headless --scene Tutorial --seconds 14 --input " + data.Dir() +
                                   "/vstup.json --data-dir " + data.Dir());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t pauza = r.output.find("Tutorial: Pauza Panel zobrazen");
    ASSERT_NE(pauza, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Nacitam scenu: Tutorial", pauza), std::string::npos) << r.output;
    // Walking after the restart reaches the jump lesson: game time runs again.
    EXPECT_EQ(Count(r.output, "TM: Opoustim tutorial"), 3u) << r.output;
    EXPECT_EQ(r.output.find("UI click \"/Canvas/Ingame Panel/Vpravo\""), std::string::npos) << r.output;
}

}  // namespace
