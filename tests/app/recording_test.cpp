// Recording with --record: a run's input, written as a timeline, plays back
// with --input to the same log, byte for byte, on a fresh data directory.
// The recorded runs here are driven by the levels' own solutions (UI clicks,
// a gamepad and scripted axes), so the whole path from the input system to
// the file and back is the executable's.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

const std::string kContent = PONDHOP_CONTENT_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log without the lines that differ by nature: the recording's own line
// and the closing summary (its wall time varies).
std::string Comparable(const std::string& log) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("record: ", 0) == 0 || line.rfind("headless: ", 0) == 0) {
            continue;
        }
        out += line + "\n";
    }
    return out;
}

struct Beh {
    const char* scene;
    int seconds;
    const char* device;
};

class RecordingRoundTrip : public ::testing::TestWithParam<Beh> {};

TEST_P(RecordingRoundTrip, TheRecordedInputReplaysToTheSameLog) {
    const Beh& c = GetParam();
    pondhop::test::TempContent played;
    pondhop::test::TempContent replayed;
    const std::string recording = played.Dir() + "/recorded.json";
    const std::string common = std::string("--headless --scene ") + c.scene + " --device " + c.device +
                               " --seconds " + std::to_string(c.seconds);
    const RunResult first =
        RunPondhop(common + " --input " + kContent + "/demo/" + c.scene + ".json --record " + recording +
                   " --data-dir " + played.Dir() + " --log " + played.Dir() + "/play.log");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string playedLog = ReadFile(played.Dir() + "/play.log");
    EXPECT_NE(playedLog.find("record: "), std::string::npos) << playedLog;
    EXPECT_NE(playedLog.find("LevelIngame: Level splnen (" + std::string(c.scene) + ")"), std::string::npos)
        << "the solution reaches the goal\n"
        << playedLog;

    const RunResult second = RunPondhop(common + " --input " + recording + " --data-dir " + replayed.Dir() +
                                        " --log " + replayed.Dir() + "/replay.log");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Comparable(ReadFile(replayed.Dir() + "/replay.log")), Comparable(playedLog));
    const std::string timeline = ReadFile(recording);
    EXPECT_NE(timeline.find(
                  "\"_recorded\": \"replay from the data directory as it was: pondhop --headless --scene " +
                  std::string(c.scene)),
              std::string::npos)
        << timeline;
}

INSTANTIATE_TEST_SUITE_P(Levels, RecordingRoundTrip,
                         ::testing::Values(Beh{"Platform_01", 14, "headset"},
                                           Beh{"Auticko_01", 25, "headset"}));

TEST(Recording, BadRecordingOptionsAreRefusedBeforeTheRunStarts) {
    pondhop::test::TempContent data;
    const RunResult unwritable =
        RunPondhop("--headless --frames 5 --record /nonexistent-folder/r.json --data-dir " + data.Dir());
    EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write the recording \"/nonexistent-folder/r.json\""),
              std::string::npos)
        << unwritable.output;
    EXPECT_EQ(unwritable.output.find("headless: "), std::string::npos) << "nothing ran\n"
                                                                       << unwritable.output;

    const std::string same = data.Dir() + "/same.json";
    const RunResult overwrite = RunPondhop("--headless --input " + same + " --record " + same);
    EXPECT_EQ(overwrite.exitCode, 2) << overwrite.output;
    EXPECT_NE(overwrite.output.find("--record would overwrite the --input timeline"), std::string::npos)
        << overwrite.output;
}

}  // namespace
