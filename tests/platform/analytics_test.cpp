// Analytics events: kept in memory, appended as JSON lines to the data directory's file,
// and a failing file logged once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "support/scenario.h"

namespace {

using pf::Analytics;
using pf::AnalyticsValues;

// Records events through the static Analytics interface and checks them in two places: the
// in-memory list and, when a data directory is set, the file read back line by line. Both the list
// and the directory outlive a test, so the fixture clears them around each one. The tests also
// show that memory is the primary record: it is kept without a directory and when the file cannot
// be written.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::ClearEvents(); }
    void TearDown() override {
        Analytics::SetDataDir({});
        Analytics::ClearEvents();
    }

    // Reads the file afresh on each call. A line that is not complete JSON makes parse throw,
    // which fails the test; a missing file gives an empty list.
    std::vector<nlohmann::json> FileLines() const {
        std::ifstream in(Analytics::FilePath());
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    pondhop::test::TempContent dir;  // a throw-away data directory
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTypedValues) {
    // Nothing in the test creates this subfolder, so the first append has to.
    Analytics::SetDataDir(std::filesystem::path(dir.Dir()) / "data");
    ASSERT_TRUE(Analytics::CustomEvent("Level Manager",
                                       {{"level", 3}, {"time", 12.5f}, {"won", true}, {"scene", "Les"}}));
    ASSERT_TRUE(Analytics::CustomEvent("Otevri web"));
    // NaN has no JSON form and is written as null; 2^40 does not fit in 32 bits, so a narrowed
    // integer would show.
    ASSERT_TRUE(Analytics::CustomEvent(
        "Odd", {{"nan", std::numeric_limits<double>::quiet_NaN()}, {"big", int64_t{1} << 40}}));

    const std::vector<nlohmann::json> lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "Level Manager");
    EXPECT_EQ(lines[0]["values"],
              nlohmann::json::parse(R"({"level": 3, "time": 12.5, "won": true, "scene": "Les"})"));
    // The comparison above treats 3 and 3.0 as equal, so the stored number types need their own
    // checks.
    EXPECT_TRUE(lines[0]["values"]["level"].is_number_integer());
    EXPECT_TRUE(lines[0]["values"]["time"].is_number_float());
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[1]["values"], nlohmann::json::object());
    EXPECT_TRUE(lines[2]["values"]["nan"].is_null());
    EXPECT_EQ(lines[2]["values"]["big"], int64_t{1} << 40);

    ASSERT_EQ(Analytics::Events().size(), 3u);
    EXPECT_EQ(Analytics::Events()[0].values.at("scene"), pf::AnalyticsValue("Les"));
    EXPECT_EQ(Analytics::Events()[0].values.at("won"), pf::AnalyticsValue(true));
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsStayInMemory) {
    EXPECT_TRUE(Analytics::FilePath().empty());
    ASSERT_TRUE(Analytics::CustomEvent("Platforma", {{"typ", 30}}));
    ASSERT_EQ(Analytics::Events().size(), 1u);
    EXPECT_EQ(Analytics::Events()[0].name, "Platforma");
}

TEST_F(AnalyticsTest, AnEmptyNameIsRefused) {
    pf::LogCapture log;
    pf::Status status = Analytics::CustomEvent("");
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(Analytics::Events().empty());
    EXPECT_TRUE(log.Contains("event name is empty"));
}

TEST_F(AnalyticsTest, AnUnwritableFileIsLoggedOnceAndEventsAreStillKept) {
    const std::filesystem::path blocker = std::filesystem::path(dir.Dir()) / "not-a-directory";
    // A regular file stands where the directory should be, so no file can be opened beneath it.
    std::ofstream(blocker) << "x";
    Analytics::SetDataDir(blocker);
    pf::LogCapture log;
    // Success here means the event was accepted, not that it reached the file.
    EXPECT_TRUE(Analytics::CustomEvent("A"));
    EXPECT_TRUE(Analytics::CustomEvent("B"));
    EXPECT_EQ(log.Count("Analytics: cannot append"), 1);
    EXPECT_EQ(Analytics::Events().size(), 2u);
}

}  // namespace
