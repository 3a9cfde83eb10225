// The pondhop executable as a user meets it: its commands, exit codes and the
// headless runner's determinism.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

// Returns an empty string when the file cannot be opened, so a caller must rule out an empty
// result before comparing two files.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything but the closing summary, whose wall time varies.
std::string WithoutSummary(const std::string& log) {
    // Cuts at the last "headless: ", so an earlier line with the same text would stay in the
    // comparison. A log without a summary comes back whole.
    const size_t last = log.rfind("headless: ");
    return last == std::string::npos ? log : log.substr(0, last);
}

// GoogleTest builds a new fixture object for each test, so preferences stored by one test do not
// reach another.
class CliTest : public ::testing::Test {
protected:
    pondhop::test::TempContent data;  // a data directory per test
    // Begins with a space so that it can be appended straight to a command.
    std::string DataDir() const { return " --data-dir " + data.Dir(); }
};

TEST_F(CliTest, HelpAndBadOptions) {
    const RunResult help = RunPondhop("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("pondhop --headless"), std::string::npos);

    // Mistakes in the command line itself end with exit code 2; a well-formed command that fails
    // in its work ends with 1, as the scene tests below expect.
    const struct {
        const char* args;
        const char* message;
    } bad[] = {
        {"--headless --bogus", "unknown option \"--bogus\""},
        {"--headless --frames ten", "--frames expects a whole number"},
        {"--headless --frames 3 --seconds 1", "give --frames or --seconds, not both"},
        {"--headless --device toaster", "unknown device \"toaster\""},
        {"--headless --scene", "--scene needs a value"},
    };
    for (const auto& b : bad) {
        // The data directory goes first because the last case ends in a bare --scene: anything
        // appended after it could be taken as its value.
        const RunResult r = RunPondhop(DataDir() + " " + b.args);
        EXPECT_EQ(r.exitCode, 2) << b.args;
        EXPECT_NE(r.output.find(b.message), std::string::npos) << b.args << " -> " << r.output;
    }
}

TEST_F(CliTest, HeadlessRunsTheBootSceneAndEndsWithASummary) {
    const RunResult r = RunPondhop("--headless --frames 10" + DataDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Ten frames at 60 per second are 10/60 = 0.1667 s, printed as 0.167.
    EXPECT_NE(r.output.find("headless: 10 frames, 0.167 s simulated"), std::string::npos) << r.output;
}

TEST_F(CliTest, TwoRunsWithTheSameArgumentsWriteTheSameLog) {
    // Each run starts from a fresh data directory: progress stored by the first must not change the second.
    const std::string a = data.Dir() + "/a.log";
    const std::string b = data.Dir() + "/b.log";
    // The seed is fixed and only the paths differ. The logs go beside the two data directories, in
    // a folder that already exists.
    ASSERT_EQ(RunPondhop("--headless --seconds 2 --seed 7 --log " + a + " --data-dir " + data.Dir() + "/a")
                  .exitCode,
              0);
    ASSERT_EQ(RunPondhop("--headless --seconds 2 --seed 7 --log " + b + " --data-dir " + data.Dir() + "/b")
                  .exitCode,
              0);
    const std::string logA = ReadFile(a);
    // Without this, two logs that could not be read would both be empty and compare equal.
    ASSERT_FALSE(logA.empty());
    EXPECT_EQ(WithoutSummary(logA), WithoutSummary(ReadFile(b)));
    // Two seconds at 60 frames per second make 120 frames, which shows that the run went its full
    // length.
    EXPECT_NE(logA.find("headless: 120 frames"), std::string::npos) << logA;
}

TEST_F(CliTest, AnUnknownOrBrokenStartSceneFails) {
    pondhop::test::TempContent content;
    // Broken is in the build list on purpose: it passes the lookup that stops "Nowhere" and fails
    // only when its content is read.
    content.WriteProject({"Init", "Broken"});
    content.WriteScene("Init", R"([{"name": "SYSTEM"}])");
    content.WriteScene("Broken", R"([{"name": "X", "tag": "Nope"}])");
    const std::string common = " --content " + content.Dir() + DataDir();
    const RunResult unknown = RunPondhop("--headless --frames 1 --scene Nowhere" + common);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("scene \"Nowhere\" is not in the build list"), std::string::npos)
        << unknown.output;
    const RunResult broken = RunPondhop("--headless --frames 1 --scene Broken" + common);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.output.find("scenes/Broken.json: object \"X\" \u203a tag: unknown tag \"Nope\""),
              std::string::npos)
        << broken.output;
}

TEST_F(CliTest, CheckScenesPassesOnTheGameAndFailsOnBrokenContent) {
    // With no --content the command checks the game's own scenes, so an error in the real content
    // fails this test too.
    const RunResult game = RunPondhop("check-scenes");
    EXPECT_EQ(game.exitCode, 0) << game.output;

    pondhop::test::TempContent content;
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "A", "layer": "Nope"}])");
    // No scene uses this template, so its error can be found only if template files are checked on
    // their own account.
    content.Write("templates/Unused.json",
                  R"({"format": "pondhop-template/1", "object": {"name": "U", "tag": "Nope"}})");
    const RunResult r = RunPondhop("check-scenes --content " + content.Dir());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("unknown layer \"Nope\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("templates/Unused.json: object \"U\" \u203a tag: unknown tag \"Nope\""),
              std::string::npos)
        << r.output;
    // One is scenes/Init.json, the other templates/Unused.json: templates count like scenes.
    EXPECT_NE(r.output.find("2 file(s) with errors"), std::string::npos) << r.output;
}

TEST_F(CliTest, CheckScenesFlagsALinkWhoseEndIsOffTheNavigationMesh) {
    pondhop::test::TempContent content;
    content.WriteProject({"Init"});
    // The floor box is 10 x 1 x 10 centred at y = -0.5, so its top lies at y = 0 and reaches from
    // -5 to 5 in x and z. A at the origin and C at x = 3 stand on it; B at z = 12 is 7 units past
    // the edge.
    content.WriteScene("Init", R"([
        {"name": "Floor", "nav": "walkable", "transform": {"position": [0, -0.5, 0]}, "mesh": {"primitive": "box", "size": [10, 1, 10]}},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface"}]},
        {"id": "a", "name": "A", "transform": {"position": [0, 0, 0]}},
        {"id": "b", "name": "B", "transform": {"position": [0, 0, 12]}},
        {"id": "c", "name": "C", "transform": {"position": [3, 0, 0]}},
        {"name": "Good Jump", "components": [{"type": "OffMeshLink", "settings": {"start": "@a", "end": "@c"}}]},
        {"name": "Jump Into Nothing", "components": [{"type": "OffMeshLink", "settings": {"start": "@a", "end": "@b"}}]}])");
    const RunResult r = RunPondhop("check-scenes --content " + content.Dir());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("scene error: scenes/Init.json: OffMeshLink \"Jump Into Nothing\": its end"),
              std::string::npos)
        << r.output;
    // The sound link must not be mentioned at all; otherwise a check that flags every link would
    // pass this test.
    EXPECT_EQ(r.output.find("Good Jump"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 file(s) with errors"), std::string::npos) << r.output;
}

// Each command is a separate run of the program, so a value read back here must have been stored
// in the data directory. The plain and the secure store are addressed separately, through
// --secure.
TEST_F(CliTest, PrefsCommandEditsTheStoresOfADataDirectory) {
    EXPECT_EQ(RunPondhop("prefs set grafika 2" + DataDir()).exitCode, 0);
    // The value -1 starts with a dash and must still be taken as a number, not as an option.
    EXPECT_EQ(RunPondhop("prefs set Level_1 -1 --secure" + DataDir()).exitCode, 0);
    const RunResult get = RunPondhop("prefs get grafika" + DataDir());
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_NE(get.output.find("2"), std::string::npos);
    const RunResult list = RunPondhop("prefs list --secure" + DataDir());
    // The list separates key, type and value with tabs; the type int was not given on the command
    // line.
    EXPECT_NE(list.output.find("Level_1\tint\t-1"), std::string::npos) << list.output;
    EXPECT_EQ(RunPondhop("prefs delete grafika" + DataDir()).exitCode, 0);
    // Reading a key that is not stored is reported through exit code 1, which is how the deletion
    // shows.
    EXPECT_EQ(RunPondhop("prefs get grafika" + DataDir()).exitCode, 1);
}

}  // namespace
