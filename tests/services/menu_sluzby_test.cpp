// The game itself, run headless on a copy of the content whose menu also
// promotes games from a feed served by a loopback HTTP server of this test,
// and shows a leaderboard: what the server was asked for, what the game
// logged, what it stored and what the analytics sink holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/loopback_server.h"
#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::LoopbackServer;
using pondhop::test::RunPondhop;
using pondhop::test::TinyPng;

// Splices test objects into the text of a copied Menu scene, runs the game on it and compares what
// came out. Preferences are seeded first through the same data directory that the run and the
// later listing use, which is how the score to submit gets in and the result gets out. Server
// routes must be in place before the run starts. Precti returns a file's bytes unchanged, or an
// empty string if it cannot be opened, and Radky picks log lines by prefix so that their order and
// number can be compared.
std::string Precti(const std::filesystem::path& cesta) {
    std::ifstream in(cesta, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lines of `text` that start with `zacatek`, in order.
std::vector<std::string> Radky(const std::string& text, const std::string& zacatek) {
    std::vector<std::string> radky;
    std::istringstream in(text);
    for (std::string r; std::getline(in, r);) {
        if (r.starts_with(zacatek)) {
            radky.push_back(r);
        }
    }
    return radky;
}

TEST(MenuSluzby, AMenuRunPromotesGamesAndSubmitsAndShowsALeaderboard) {
    LoopbackServer server;
    std::string feed;
    for (int i = 0; i < 3; ++i) {
        const std::string obr = "/obr/" + std::to_string(i) + ".png";
        server.Route(obr, {200, TinyPng(), 0});
        feed += server.Url(obr) + ";Hra " + std::to_string(i) + ";Popis;https://store.example/hra" +
                std::to_string(i) + ";;;VR\r\n";
    }
    // This row and the next have links that are not https. Their icons get no route, and the zero
    // counts further down show that a refused row does not even have its icon requested.
    feed += server.Url("/obr/zly.png") + ";Zla;Popis;javascript:alert(1);;;VR\n";
    feed += server.Url("/obr/http.png") + ";Http;Popis;http://store.example/http;;;VR\n";
    server.Route("/selfpromo/selfpromo.txt", {200, feed, 0});

    pondhop::test::TempContent obsah;
    // The target directory already exists, and overwrite_existing lets the copy replace a file of
    // the same name instead of failing.
    std::filesystem::copy(
        PONDHOP_CONTENT_DIR, obsah.Dir(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path menu = std::filesystem::path(obsah.Dir()) / "scenes/Menu.json";
    std::string scena = Precti(menu);
    const size_t objekty = scena.find("\"objects\": [");
    // Stops here if the marker is absent: npos + 12 would wrap round to 11 and the insert would
    // land in the middle of unrelated text.
    ASSERT_NE(objekty, std::string::npos);
    // The marker is 12 characters long, so the text goes right behind the opening bracket. It ends
    // with a comma, which needs at least one object to follow in the scene's own list.
    scena.insert(objekty + 12, R"(
    {"id": "sp", "name": "SelfPromo Test", "components": [
       {"type": "SelfPromoManager", "settings": {"dataUrl": ")" +
                                   server.Url("/selfpromo/selfpromo.txt") + R"(",
          "selfPromoIkonkaPrefab": "template:IkonkaTest", "ikonkyParent": "@ikonkyTest"}},
       {"type": "Timeline", "settings": {"duration": 2, "playOnAwake": true, "clock": "real",
          "events": [{"time": 1, "actions": [{"target": "@sp#SelfPromoManager", "method": "Proved"}]}]}}]},
    {"id": "ikonkyTest", "name": "Ikonky Test"},
    {"name": "Tabulka Test", "components": [{"type": "SkoreManagerTabulka", "settings": {
       "nastaveni": {"indexTabulky": 1}, "nacteni": {"aktivni": true}, "vyplneni": {"jmeno": {"text": "@jmenaTest#Text"}}}}]},
    {"id": "jmenaTest", "name": "Jmena Test", "components": [{"type": "Text"}]},)");
    // Goes behind the first brace, that of the root object. This insert must come second, because
    // it shifts the text after it and would make the offset in objekty stale.
    scena.insert(scena.find('{') + 1, R"(
  "templates": {"IkonkaTest": {"name": "IkonkaTest", "components": [{"type": "SelfPromoIkonka",
     "settings": {"text": "@t#Text"}}, {"type": "VR_SelectableNastaveni"}],
     "children": [{"id": "t", "name": "Text", "components": [{"type": "Text"}]}]}},)");
    // The temporary stream is closed at the end of the statement, so the whole scene is on disk
    // before the game is started.
    std::ofstream(menu, std::ios::binary) << scena;

    const std::string data = " --data-dir " + obsah.Dir() + "/data";
    // The count 2 goes to the secure store and the flag 1 to the plain one; together they make the
    // run submit a score of 2.
    ASSERT_EQ(RunPondhop("prefs set pocetSplnenychLevelu 2 --type int --secure" + data).exitCode, 0);
    ASSERT_EQ(RunPondhop("prefs set pocetSplnenychLevelu_odesli 1 --type int" + data).exitCode, 0);
    const pondhop::test::RunResult beh =
        RunPondhop("--headless --frames 3000 --content " + obsah.Dir() + data);
    ASSERT_EQ(beh.exitCode, 0) << beh.output.substr(0, 2000);

    EXPECT_EQ(server.Count("/selfpromo/selfpromo.txt"), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.Count("/obr/" + std::to_string(i) + ".png"), 1);
    }
    EXPECT_EQ(server.Count("/obr/zly.png"), 0);
    EXPECT_EQ(server.Count("/obr/http.png"), 0);
    EXPECT_NE(beh.output.find("SelfPromo: Nacteno"), std::string::npos);
    // Comparing the whole list checks three things at once: feed order, no link loaded twice, and
    // neither refused link among them.
    EXPECT_EQ(Radky(beh.output, "SelfPromo: Nacitam "),
              (std::vector<std::string>{"SelfPromo: Nacitam https://store.example/hra0",
                                        "SelfPromo: Nacitam https://store.example/hra1",
                                        "SelfPromo: Nacitam https://store.example/hra2"}));
    EXPECT_EQ(Radky(beh.output, "SelfPromo: radek ").size(), 2u) << "the refusals";

    EXPECT_NE(beh.output.find("SM: Nove skore poslano: Splnene levely: 2"), std::string::npos)
        << beh.output.substr(0, 3000);
    EXPECT_NE(beh.output.find("OculusManager: Player | skore 2 | ID splnene_levely"), std::string::npos);
    const pondhop::test::RunResult prefs = RunPondhop("prefs list" + data);
    // The flag was seeded as 1, so a 0 here shows that the run itself changed and saved it once
    // the score was sent.
    EXPECT_NE(prefs.output.find("pocetSplnenychLevelu_odesli\tint\t0"), std::string::npos) << prefs.output;

    const std::string analytika = Precti(std::filesystem::path(obsah.Dir()) / "data/analytics.jsonl");
    EXPECT_NE(analytika.find("\"event\":\"Selfpromo\""), std::string::npos) << analytika;
}

}  // namespace
