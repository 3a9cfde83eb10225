// The checks of `pondhop check-scenes` that span scene files: the level
// records against the build list, the menu's launchers against the records,
// the music collections against the game modes, the panels that code shows
// by name, each panel manager's first panel, and every scene a component
// loads by name. Each case breaks one thing in a small valid project.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

// A small project that passes every check; the cases change one part.
struct Projekt {
    // The build list, in order. Zapis writes the scene files Init, Menu, A and B whatever stands
    // here, so a case that drops a name leaves the scene file in place and breaks only the list.
    std::vector<std::string> sestava = {"Init", "Menu", "A", "B"};
    // Entries of a JSON array without its brackets, which Zapis adds. Their order must follow the
    // build list, and their positions show up in the messages: B is level[1].
    std::string zaznamy = R"({"jmeno": "A", "EPP": "a"}, {"jmeno": "B", "EPP": "b"})";
    // One launcher for each level record. "@t1#LevelSpousteni" points at that component on the
    // object with id t1, which Zapis puts in the Menu scene.
    std::string spoustece =
        R"({"levelSpousteni": "@t1#LevelSpousteni"}, {"levelSpousteni": "@t2#LevelSpousteni"})";
    // The order matters to two cases: one drops the last name, "Vor", the other erases index 1,
    // "Story".
    std::vector<std::string> kolekce = {"Menu", "Story", "Platform", "Auticko", "Bludiste", "Run", "Vor"};
    std::string prazdnaKolekce;  // a collection written without tracks
    // Has to be one of the names in kolekce for the project to stay valid.
    std::string spoustecHudby = "Menu";
    std::string pauzaPrvnihoPanelu = "Deaktivace";
    // When false, the prvniPanel key is left out altogether, while the panel itself stays listed
    // in panely.
    bool prvniPanel = true;
    std::string nacitanaScena = "A";
    // Pasted alone between the brackets of A's array, so it must not begin with a comma.
    std::string objektyLevelu;  // extra objects of level A
    // Pasted after the objects already in Init, so a non-empty value must begin with a comma.
    std::string objektyInit;    // extra objects of Init

    // Builds the project by pasting the fields into JSON text as they are, with no escaping: a
    // value with a quote or a backslash would break the file instead of the one thing a case is
    // after.
    void Zapis(const pondhop::test::TempContent& c) const {
        c.WriteProject(sestava);
        // Every collection with tracks points at this one file. It holds just the four letters
        // RIFF: it is there to be found, not played.
        c.Write("assets/audio/t.wav", "RIFF");
        std::string seznam;
        for (const std::string& k : kolekce) {
            // The comma goes before each entry but the first, so two names give {…}, {…} with
            // nothing trailing.
            seznam += std::string(seznam.empty() ? "" : ", ") + R"({"nazev": ")" + k +
                      R"(", "seznamSkladeb": ["asset:assets/audio/t.wav"]})";
        }
        // Always starts with a comma, so kolekce must keep at least one name when a case sets
        // this.
        if (!prazdnaKolekce.empty()) {
            seznam += R"(, {"nazev": ")" + prazdnaKolekce + R"(", "seznamSkladeb": []})";
        }
        // The level records live in Init and their launchers in Menu, so comparing the two needs
        // both files.
        c.WriteScene(
            "Init",
            R"([{"name": "LevelSystem", "components": [{"type": "LevelSystem", "settings": {"level": [)" +
                zaznamy + R"(]}}]},
            {"name": "Hudba", "components": [{"type": "HudbaManager", "settings": {"kolekceSkladeb": [)" +
                seznam + "]}}]}" + objektyInit + "]");
        // Both launcher objects are written every time. A case that changes spoustece alters only
        // what the LevelManager lists, not the objects it can point at.
        c.WriteScene("Menu", R"([{"id": "t1", "name": "T1", "components": [{"type": "LevelSpousteni"}]},
            {"id": "t2", "name": "T2", "components": [{"type": "LevelSpousteni"}]},
            {"name": "LM", "components": [{"type": "LevelManager", "settings": {"level": [)" +
                                 spoustece + R"(]}}]},
            {"id": "hlavni", "name": "Hlavni Panel"},
            {"name": "PM", "components": [{"type": "PanelManager", "settings": {)" +
                                 (prvniPanel ? R"("prvniPanel": "@hlavni", )" : "") +
                                 R"("panely": [{"panel": "@hlavni", "pauza": ")" + pauzaPrvnihoPanelu +
                                 R"("}]}}]},
            {"name": "Hudba", "components": [{"type": "HudbaSpoustec", "settings": {"kolekce": ")" +
                                 spoustecHudby + R"("}}]},
            {"id": "do", "name": "Do Levelu", "components": [{"type": "NactiScenu", "settings": {"scenaNactena": [")" +
                                 nacitanaScena + R"("]}}]}])");
        c.WriteScene("A", "[" + objektyLevelu + "]");
        c.WriteScene("B", "[]");
    }
};

// One case: zmena edits a fresh valid Projekt, then the checker's output and exit code are
// compared with the other two fields.
struct Pripad {
    const char* popis;
    std::function<void(Projekt&)> zmena;
    const char* hlaseni;  // a part of the expected line ("" = none expected)
    // 1 when an error is expected, 0 for a valid project and also for one that only draws a
    // warning, as in the last case.
    int exitCode;
};

class CheckScenesCross : public ::testing::TestWithParam<Pripad> {};

TEST_P(CheckScenesCross, ReportsTheBrokenPartWithItsFileObjectAndField) {
    const Pripad& p = GetParam();
    Projekt projekt;
    // The change has to come before Zapis, which turns the fields into files; a later edit would
    // not reach the checker.
    p.zmena(projekt);
    pondhop::test::TempContent content;
    projekt.Zapis(content);
    const pondhop::test::RunResult r = pondhop::test::RunPondhop("check-scenes --content " + content.Dir());
    EXPECT_EQ(r.exitCode, p.exitCode) << p.popis << "\n" << r.output;
    // Looks at the first character: an empty string means nothing may be reported. The else branch
    // then rules out warnings as well as errors, since a warning leaves the exit code at 0.
    if (*p.hlaseni) {
        EXPECT_NE(r.output.find(p.hlaseni), std::string::npos) << p.popis << "\n" << r.output;
    } else {
        EXPECT_EQ(r.output.find("scene error"), std::string::npos) << p.popis << "\n" << r.output;
        EXPECT_EQ(r.output.find("scene warning"), std::string::npos) << p.popis << "\n" << r.output;
    }
}

// Test names come from the index because GoogleTest names cannot hold the spaces and punctuation
// of popis. A case inserted in the middle therefore renames all those after it; popis is printed
// on failure to tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Pripady, CheckScenesCross,
    ::testing::Values(
        Pripad{"a valid project", [](Projekt&) {}, "", 0},
        Pripad{"a record without its scene",
               [](Projekt& p) {
                   // Record B and scenes/B.json both remain, so the record at index 1 names a
                   // scene that exists as a file but is not in the list.
                   p.sestava = {"Init", "Menu", "A"};
               },
               "scene error: scenes/Init.json: object \"LevelSystem\": LevelSystem.level[1].jmeno: the level "
               "scene "
               "\"B\" is not in the build list",
               1},
        Pripad{"records out of build order",
               [](Projekt& p) {
                   // The records still run A, B. Going through them, entry 1 (B) stands at build
                   // position 2 and entry 0 (A) at position 3, so the error falls on level[1].
                   p.sestava = {"Init", "Menu", "B", "A"};
               },
               "LevelSystem.level[1].jmeno: \"B\" comes before \"A\" in the build list", 1},
        Pripad{"fewer launchers than records",
               [](Projekt& p) { p.spoustece = R"({"levelSpousteni": "@t1#LevelSpousteni"})"; },
               "scene error: scenes/Menu.json: object \"LM\": LevelManager.level: 1 launcher(s) for 2 level "
               "record(s) (scenes/Init.json)",
               1},
        Pripad{
            "a launcher listed twice",
            [](Projekt& p) {
                // Two entries for two records keep the launcher count right, so it is the repeated
                // target that gets reported.
                p.spoustece =
                    R"({"levelSpousteni": "@t1#LevelSpousteni"}, {"levelSpousteni": "@t1#LevelSpousteni"})";
            },
            "LevelManager.level[1].levelSpousteni: launcher \"T1\" is listed twice (entries 0 and 1)", 1},
        Pripad{"a game mode without music", [](Projekt& p) { p.kolekce.pop_back(); },
               "object \"Hudba\": HudbaManager.kolekceSkladeb: no collection \"Vor\"", 1},
        Pripad{"a collection without a track",
               [](Projekt& p) {
                   // Story moves from the filled collections to one with an empty track list. Its
                   // name is still present, so this differs from the missing collection of the
                   // case before.
                   p.kolekce.erase(p.kolekce.begin() + 1);
                   p.prazdnaKolekce = "Story";
               },
               "HudbaManager.kolekceSkladeb: the collection \"Story\" has no track", 1},
        Pripad{"a scene asking for unknown music", [](Projekt& p) { p.spoustecHudby = "Jazz"; },
               "scenes/Menu.json: object \"Hudba\": HudbaSpoustec.kolekce: no music collection \"Jazz\"", 1},
        Pripad{
            "a first panel that keeps a pause", [](Projekt& p) { p.pauzaPrvnihoPanelu = "Vypnuto"; },
            "object \"PM\": PanelManager.panely[0].pauza: the first panel \"Hlavni Panel\" must resume time",
            1},
        Pripad{"a panel manager without a first panel", [](Projekt& p) { p.prvniPanel = false; },
               "object \"PM\": PanelManager.prvniPanel: no first panel", 1},
        Pripad{"the death panel missing from a level",
               [](Projekt& p) {
                   // The panel manager is valid in itself, with a listed first panel that resumes
                   // time. The only thing wrong is that "Umrel Panel", which PlatformManager shows
                   // by name, is not in panely.
                   p.objektyLevelu = R"({"id": "u", "name": "Ingame Panel"},
                       {"name": "PM", "components": [{"type": "PanelManager", "settings": {"prvniPanel": "@u",
                         "panely": [{"panel": "@u", "pauza": "Deaktivace"}]}}]},
                       {"name": "Platform Manager", "components": [{"type": "PlatformManager"}]})";
               },
               "scene error: scenes/A.json: object \"Platform Manager\": PlatformManager.smrt.panel.panel: "
               "shows "
               "the panel \"Umrel Panel\" by name, but no panel manager of the scene lists it",
               1},
        Pripad{"a loader aiming at a missing scene", [](Projekt& p) { p.nacitanaScena = "Nikde"; },
               "object \"Do Levelu\": NactiScenu.scenaNactena[0]: loads the scene \"Nikde\", which is not in "
               "the "
               "build list",
               1},
        Pripad{"a loader placeholder", [](Projekt& p) { p.nacitanaScena = "<current>"; }, "", 0},
        Pripad{
            "the VR introduction missing: it falls back",
            [](Projekt& p) {
                // The component has no settings, yet the message names "InitVR", so the check also
                // covers a scene name that the scene file does not spell out.
                p.objektyInit = R"(, {"name": "SYSTEM", "components": [{"type": "VR_System"}]})";
            },
            "scene warning: scenes/Init.json: object \"SYSTEM\": VR_System.nastaveni.scena: loads the scene "
            "\"InitVR\", which is not in the build list (it falls back to the first scene)",
            0}),
    [](const ::testing::TestParamInfo<Pripad>& info) { return "case" + std::to_string(info.index); });

}  // namespace
