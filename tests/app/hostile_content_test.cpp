// Content files anyone may edit: each broken file ends the command with one
// line that names the file, the object path and the field, and a non-zero
// exit code — never a hang, an abort or a line of megabytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;
using pondhop::test::TempContent;

// The single reserve matters for the hundred thousand brackets asked for below. `times` must not
// be negative: the cast would turn it into a huge size and the reserve would throw. Zero gives an
// empty string.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

size_t LongestLine(const std::string& text) {
    size_t longest = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

// A file that cannot be opened reads as an empty string, with no error, so a caller that searches
// the text needs the file to be there.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the game's content with one file replaced.
class GameContentCopy {
public:
    // The whole tree goes into a subdirectory of the object's own temporary directory, so a test
    // can break or delete files while the shipped content stays as it is. A failed copy throws,
    // since no error code is passed.
    GameContentCopy() {
        std::filesystem::copy(PONDHOP_CONTENT_DIR, data.Dir() + "/content",
                              std::filesystem::copy_options::recursive);
    }
    std::string Dir() const { return data.Dir() + "/content"; }
    void Write(const std::string& relativePath, const std::string& text) const {
        // Replaces the file's whole text. The unnamed stream closes at the end of the statement,
        // so the text is written out before a command started afterwards reads it.
        std::ofstream(Dir() + "/" + relativePath) << text;
    }
    std::string Read(const std::string& relativePath) const { return ReadFile(Dir() + "/" + relativePath); }

private:
    TempContent data;
};

struct CheckCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* file;  // written into a minimal project of scenes Init and Next
    std::string text;
    const char* expected;  // in the output of check-scenes
};

class HostileContentTest : public ::testing::TestWithParam<CheckCase> {};

// The starting project is small, but its scene pulls in both an include and a template, so a
// broken file of either kind is reached from Init.
TEST_P(HostileContentTest, CheckScenesReportsTheFileAndFieldAndFails) {
    const CheckCase& c = GetParam();
    TempContent content;
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "A", "instanceOf": "template:T"}])", R"("include": ["Common"])");
    content.Write("include/Common.json", R"({"format": "pondhop-include/1", "objects": []})");
    content.Write("templates/T.json", R"({"format": "pondhop-template/1", "object": {"name": "T"}})");
    // Goes in last so that it replaces the matching file written above. A path such as
    // assets/animators/a.json matches none and is added, although no object in the scene text
    // refers to it.
    content.Write(c.file, c.text);
    const RunResult r = RunPondhop("check-scenes --content " + content.Dir());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    // Limits how much of a bad value is quoted: the megabyte tag and the 400-digit number would
    // each break it if the message repeated them whole.
    EXPECT_LT(LongestLine(r.output), 400u);
}

// Each step of depth opens an object and its children array and later closes both, so the text is
// well formed and only its nesting can be refused. A depth of 10000 nests 20002 levels, counting
// the outer object and its objects array.
std::string DeepChildren(int depth) {
    return R"({"format": "pondhop-scene/1", "objects": [)" + Repeat(R"({"name": "A", "children": [)", depth) +
           Repeat("]}", depth) + "]}";
}

// Columns in the expected texts count from 1 and point at the number's first character. In the
// scene case the quoted "9e999" at column 52 has to pass as a string, while the bare 1e999 at
// column 67 is reported; in the animator case column 59 is the minus sign. Expected texts for long
// values break off early, as in -8888, because the message may quote only a part.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileContentTest,
    ::testing::Values(
        CheckCase{"SceneFormatNumber", "scenes/Init.json", R"({"format": 1, "objects": []})",
                  "scenes/Init.json: format: expected \"pondhop-scene/1\""},
        CheckCase{"IncludeFormatNumber", "include/Common.json", R"({"format": 7, "objects": []})",
                  "format: expected \"pondhop-include/1\""},
        CheckCase{"TemplateFormatNumber", "templates/T.json", R"({"format": 2, "object": {"name": "T"}})",
                  "template file templates/T.json must be {\"format\": \"pondhop-template/1\""},
        CheckCase{
            "ProjectFormatNumber", "project.json",
            R"({"format": 3, "application": {"name": "pondhop"}, "scenes": [{"name": "Init", "file": "scenes/Init.json"}]})",
            "project.json: format: expected \"pondhop-project/1\""},
        CheckCase{"ObjectIdNumber", "scenes/Init.json",
                  R"({"format": "pondhop-scene/1", "objects": [{"name": "A", "id": 5}]})",
                  "scenes/Init.json: object \"A\": id: expected a string"},
        CheckCase{"AnimatorParameterTypeNumber", "assets/animators/a.json",
                  R"({"parameters": [{"name": "X", "type": 4}]})",
                  "animator error: assets/animators/a.json: parameters[0].type"},
        CheckCase{"CutAnimatorController", "assets/animators/a.json", R"({"parameters": [{"name": "X", "ty)",
                  "animator error: assets/animators/a.json:1:"},
        CheckCase{"ChildrenTenThousandDeep", "scenes/Init.json", DeepChildren(10000), "scenes/Init.json:1:"},
        CheckCase{"DeepValueInProject", "project.json",
                  R"({"format": "pondhop-project/1", "application": {"name": "pondhop"}, "_x": )" +
                      Repeat("[", 5000) + Repeat("]", 5000) + "}",
                  "nested deeper than 128 levels"},
        CheckCase{"MegabyteTagIsQuotedInPart", "scenes/Init.json",
                  R"({"format": "pondhop-scene/1", "objects": [{"name": "A", "tag": ")" +
                      std::string(1400000, 'x') + R"("}]})",
                  "object \"A\" › tag: unknown tag \"xxxx"},
        CheckCase{"EmptyKey", "scenes/Init.json", R"({"format": "pondhop-scene/1", "": 1, "objects": []})",
                  "unknown field"},
        // Numbers beyond a double's range once ended the program from inside the JSON parser.
        CheckCase{"NumberBeyondDoubleInScene", "scenes/Init.json",
                  R"({"format": "pondhop-scene/1", "objects": [], "_x": "9e999", "_y": 1e999})",
                  "scene error: scenes/Init.json:1:67: number out of range: 1e999"},
        CheckCase{"LongNumberBeyondDoubleInAnimator", "assets/animators/a.json",
                  R"({"parameters": [{"name": "X", "type": "float", "default": -)" + std::string(400, '8') +
                      "e508}]}",
                  "animator error: assets/animators/a.json:1:59: number out of range: -8888"},
        CheckCase{"NumberBeyondDoubleInProject", "project.json",
                  R"({"format": "pondhop-project/1", "x": 2E+400})",
                  "project.json:1:38: number out of range: 2E+400"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(HostileContent, ABrokenBootSceneEndsTheRunWithCodeOneInsteadOfLoopingForEver) {
    struct Case {
        const char* name;
        void (*breakIt)(const GameContentCopy&);
        const char* expected;
    };
    const Case cases[] = {
        {"mistyped component type in InitLevel",
         [](const GameContentCopy& c) {
             std::string level = c.Read("scenes/InitLevel.json");
             const size_t at = level.find("\"type\": \"");
             // The searched text is 9 characters long, so the insert lands just after the opening
             // quote of the value and turns "Abc" into "MistypedAbc". That is why the expected
             // message breaks off after Mistyped without a closing quote.
             level.insert(at + 9, "Mistyped");
             c.Write("scenes/InitLevel.json", level);
         },
         "scenes/InitLevel.json: object \"SYSTEM\" › components[0]: unknown component type \"Mistyped"},
        {"missing InitMenu file",
         [](const GameContentCopy& c) { std::filesystem::remove(c.Dir() + "/scenes/InitMenu.json"); },
         "InitMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps the damage of one from carrying over to the next.
        GameContentCopy content;
        c.breakIt(content);
        TempContent data;
        const RunResult r = RunPondhop("--headless --scene Platform_01 --frames 30 --content " +
                                       content.Dir() + " --data-dir " + data.Dir());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        // The run still has to get through its 30 frames before it exits with 1. Retrying the
        // broken load in every frame would repeat the message, which the size limit below is there
        // to catch.
        EXPECT_NE(r.output.find("headless: 30 frames"), std::string::npos) << r.output;
        EXPECT_LT(r.output.size(), 20000u) << "the load was repeated";
    }
}

TEST(HostileContent, InputTimelinesTakeCommentKeysAndRefuseDeepNesting) {
    TempContent content;
    content.WriteProject({"Init"});
    content.WriteScene("Init", R"([{"name": "A"}])");
    content.Write(
        "commented.json",
        R"({"_about": "a comment", "format": "pondhop-input/1", "events": [{"frame": 1, "key": "a", "down": true}]})");
    // The brackets balance, so depth is the sole reason to refuse this file.
    content.Write("deep.json", R"({"format": "pondhop-input/1", "events": )" + Repeat("[", 100000) +
                                   Repeat("]", 100000) + "}");
    TempContent data;
    const std::string common =
        " --headless --frames 3 --content " + content.Dir() + " --data-dir " + data.Dir();

    const RunResult commented = RunPondhop("--input " + content.Dir() + "/commented.json" + common);
    EXPECT_EQ(commented.exitCode, 0) << commented.output;

    const RunResult deep = RunPondhop("--input " + content.Dir() + "/deep.json" + common);
    // A refused input timeline ends with 2, unlike the broken content files above, which end with
    // 1.
    EXPECT_EQ(deep.exitCode, 2) << deep.output;
    EXPECT_NE(deep.output.find("deep.json:1:"), std::string::npos) << deep.output;
    EXPECT_NE(deep.output.find("nested deeper than 128 levels"), std::string::npos) << deep.output;
}

}  // namespace
