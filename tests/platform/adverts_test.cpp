// The advert SDK stand-in: nothing is shown, and a shown placement reports Finished on the
// next frame so that rewards are granted.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/adverts.h"
#include "support/scenario.h"

namespace {

using pf::AdvertResult;
using pf::Adverts;

// Checks what a caller of Adverts can rely on: a show request answers its callback exactly once,
// on a later frame, with Finished after a successful Initialize and with Failed without one.
// Advert state is static and would carry over between tests, so it is reset both before and after
// each one. The booted scenario supplies the frames, and no answer arrives until the test steps
// it.
class AdvertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Adverts::Reset();
        content.WriteProject({"Init"});
        content.WriteScene("Init", "[]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
    }
    void TearDown() override { Adverts::Reset(); }

    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(AdvertsTest, ShowReportsFinishedOnTheNextFrame) {
    Adverts::Initialize("1234567", true);
    EXPECT_TRUE(Adverts::IsReady("rewardedVideo"));
    scenario->Step();
    std::vector<std::pair<AdvertResult, uint64_t>> results;
    Adverts::Show("rewardedVideo", [&](AdvertResult r) { results.push_back({r, pf::Time::FrameCount()}); });
    EXPECT_TRUE(results.empty()) << "not inside the call";
    scenario->Step(3);
    ASSERT_EQ(results.size(), 1u) << "exactly once";
    EXPECT_EQ(results[0].first, AdvertResult::Finished);
    // The first Step makes Show run in frame 1, so the answer belongs to frame 2; the extra steps
    // would expose a repeated callback.
    EXPECT_EQ(results[0].second, 2u);
}

TEST_F(AdvertsTest, BeforeInitializeNothingIsReadyAndShowFails) {
    pf::LogCapture log;
    EXPECT_FALSE(Adverts::IsReady("video"));
    Adverts::Initialize("", false);
    EXPECT_FALSE(Adverts::IsInitialized());
    std::vector<AdvertResult> results;
    Adverts::Show("video", [&](AdvertResult r) { results.push_back(r); });
    scenario->Step();
    EXPECT_EQ(results, (std::vector<AdvertResult>{AdvertResult::Failed}));
    EXPECT_TRUE(log.Contains("game id is empty"));
    EXPECT_TRUE(log.Contains("not initialised"));
}

}  // namespace
