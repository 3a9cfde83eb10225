// The headset store's local service: sign-in behind the entitlement check, leaderboards in
// the preference database, launch details, and answers delayed in real time on the frame loop.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/services/social.h"
#include "platform/services/store_service.h"
#include "support/scenario.h"

namespace {

using pf::LeaderboardEntry;
using pf::LeaderboardFilter;
using pf::LeaderboardStart;
using pf::LeaderboardWrite;
using pf::Status;
using pf::StoreService;

// Runs the store service inside a booted scenario, because its answers come from the frame loop
// and not from the call that asks. Each helper sends a request, keeps the answer in an optional
// and steps frames until it is filled. Tests configure a user, start the service, then write and
// read boards that live in an in-memory preference database. The service and the current
// preferences are global, so TearDown clears both before the fixture's members go away.
class StoreServiceTest : public ::testing::Test {
protected:
    // The database becomes the current one before the boot, and the project and its empty scene
    // are written before the scenario opens their directory.
    void SetUp() override {
        database = pf::PrefDatabase::OpenInMemory();
        pf::SetCurrentPrefs(database.get());
        content.WriteProject({"Init"});
        content.WriteScene("Init", "[]");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot());
    }
    void TearDown() override {
        // Settings with default values replace the test's own, so a configured user or a failure
        // switch does not reach the next test.
        StoreService::Configure({});
        // The global pointer is dropped here because the database it points to is destroyed with
        // the fixture, right after TearDown.
        pf::SetCurrentPrefs(nullptr);
    }

    static pf::StoreSettings Settings(std::string id, std::string name,
                                      std::vector<std::string> friends = {}) {
        pf::StoreSettings settings;
        settings.user = {std::move(id), std::move(name), ""};
        settings.friendIds = std::move(friends);
        // No delay keeps the tests short, but an answer still needs a frame to be stepped.
        settings.replyDelay = 0;
        return settings;
    }

    // Steps frames until `answered` is set; fails after two seconds of frames.
    template <class T>
    void AwaitAnswer(const std::optional<T>& answered) {
        for (int i = 0; i < 120 && !answered; ++i) {
            scenario->Step();
        }
        // A fatal assertion in a void helper returns from the helper alone, so callers go on after
        // a timeout. That is why they read the result with value_or and not by dereferencing the
        // optional.
        ASSERT_TRUE(answered.has_value()) << "no answer within 120 frames";
    }

    // Configures, starts and waits in one go. It can be called repeatedly in a test to change the
    // signed-in user; the boards stay, since they are kept in the database and not in the session.
    Status SignIn(pf::StoreSettings settings) {
        StoreService::Configure(std::move(settings));
        std::optional<Status> status;
        StoreService::Start([&](const Status& s) { status = s; });
        AwaitAnswer(status);
        return status.value_or(Status{false, "no answer"});
    }

    bool Write(std::string_view board, int64_t score, LeaderboardWrite mode = LeaderboardWrite::KeepBetter) {
        // Two facts are held here: an engaged optional means the answer came, and the bool inside
        // says whether the board changed. A refused lower score is therefore an engaged false,
        // with an ok status.
        std::optional<bool> updated;
        StoreService::WriteLeaderboardEntry(board, score, mode, [&](const Status& s, bool changed) {
            EXPECT_TRUE(s.ok) << s.reason;
            updated = changed;
        });
        AwaitAnswer(updated);
        return updated.value_or(false);
    }

    // "rank:name:score" per entry.
    std::string Read(std::string_view board, int count, LeaderboardFilter filter, LeaderboardStart start) {
        // An optional string keeps an empty board apart from a missing answer. Each entry adds a
        // trailing space, so two entries read as "1:ann:50 2:bob:40 " and expected texts must end
        // with that space too.
        std::optional<std::string> text;
        StoreService::GetLeaderboardEntries(
            board, count, filter, start, [&](const Status& s, const std::vector<LeaderboardEntry>& entries) {
                EXPECT_TRUE(s.ok) << s.reason;
                std::string out;
                for (const LeaderboardEntry& e : entries) {
                    out += std::to_string(e.rank) + ":" + e.user.name + ":" + std::to_string(e.score) + " ";
                }
                text = out;
            });
        AwaitAnswer(text);
        return text.value_or("");
    }

    // Five players on one board: ann 50, bob 40, cid 30, dan 20, eve 10; eve is signed in
    // at the end with bob and dan as friends.
    void FillBoard() {
        const std::vector<std::pair<std::string, int64_t>> players = {
            {"ann", 50}, {"bob", 40}, {"cid", 30}, {"dan", 20}, {"eve", 10}};
        // A write goes to the entry of whoever is signed in, so every player has to sign in before
        // adding a score. Ids are made from the names, as in "id-bob", and the friend list of the
        // last sign-in refers to those ids.
        for (const auto& [name, score] : players) {
            ASSERT_TRUE(SignIn(Settings("id-" + name, name)).ok);
            ASSERT_TRUE(Write("Level1", score));
        }
        ASSERT_TRUE(SignIn(Settings("id-eve", "eve", {"id-bob", "id-dan"})).ok);
    }

    // Members are destroyed in reverse order: the scenario first, then the directory it was booted
    // from, then the database. Reordering these lines would change that.
    std::unique_ptr<pf::PrefDatabase> database;
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(StoreServiceTest, StartSignsInTheConfiguredUser) {
    ASSERT_TRUE(SignIn(Settings("42", "Ferda")).ok);
    EXPECT_TRUE(StoreService::SignedIn());
    std::optional<pf::StoreUser> user;
    StoreService::GetLoggedInUser([&](const Status& s, const pf::StoreUser& u) {
        EXPECT_TRUE(s.ok);
        user = u;
    });
    // The answer has to be in before the optional is dereferenced below.
    AwaitAnswer(user);
    EXPECT_EQ(user->id, "42");
    EXPECT_EQ(user->name, "Ferda");
}

TEST_F(StoreServiceTest, FailedEntitlementKeepsTheUserSignedOutAndSaysSo) {
    pf::StoreSettings settings = Settings("42", "Ferda");
    settings.entitled = false;
    // Capture starts before the sign-in so that the line logged during it is caught.
    pf::LogCapture log;
    Status status = SignIn(settings);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.reason.find("entitlement"), std::string::npos);
    EXPECT_TRUE(log.Contains("entitlement check failed"));
    EXPECT_FALSE(StoreService::SignedIn());
    EXPECT_TRUE(StoreService::User().id.empty());

    // The write is sent directly because the Write helper expects an ok status, and here the
    // refusal is the result under test.
    std::optional<Status> write;
    StoreService::WriteLeaderboardEntry("Level1", 5, LeaderboardWrite::KeepBetter,
                                        [&](const Status& s, bool) { write = s; });
    AwaitAnswer(write);
    EXPECT_FALSE(write->ok);
    EXPECT_NE(write->reason.find("not signed in"), std::string::npos);
    // Boards are stored in the plain section under "store.leaderboard:" and the board name. A
    // refused write must not even create the key.
    EXPECT_FALSE(database->Plain().HasKey("store.leaderboard:Level1"));
}

// The stored score goes 100, stays 100 after the tries with 80 and 100, rises to 120, and then
// drops to 60 because Replace skips the comparison.
TEST_F(StoreServiceTest, WritesKeepTheBetterScoreUnlessReplacing) {
    ASSERT_TRUE(SignIn(Settings("42", "Ferda")).ok);
    EXPECT_TRUE(Write("Level1", 100));
    EXPECT_FALSE(Write("Level1", 80)) << "a lower score is not an update";
    EXPECT_FALSE(Write("Level1", 100)) << "an equal score is not an update";
    EXPECT_EQ(Read("Level1", 10, LeaderboardFilter::All, LeaderboardStart::Top), "1:Ferda:100 ");
    EXPECT_TRUE(Write("Level1", 120));
    EXPECT_TRUE(Write("Level1", 60, LeaderboardWrite::Replace));
    EXPECT_EQ(Read("Level1", 10, LeaderboardFilter::All, LeaderboardStart::Top), "1:Ferda:60 ");
    EXPECT_EQ(Read("Level2", 10, LeaderboardFilter::All, LeaderboardStart::Top), "") << "boards are separate";
}

TEST_F(StoreServiceTest, ReadsTopAroundTheUserAndFriendsWithBoardRanks) {
    FillBoard();
    struct Case {
        int count;
        LeaderboardFilter filter;
        LeaderboardStart start;
        std::string expected;
    };
    // Ranks are positions on the whole board, also when the filter hides players: bob, dan and eve
    // keep 2, 4 and 5 in the friends view. That view includes the user, although eve is not in her
    // own friend list.
    const std::vector<Case> cases = {
        {3, LeaderboardFilter::All, LeaderboardStart::Top, "1:ann:50 2:bob:40 3:cid:30 "},
        {10, LeaderboardFilter::All, LeaderboardStart::Top, "1:ann:50 2:bob:40 3:cid:30 4:dan:20 5:eve:10 "},
        // eve is last: the window ends at the bottom rather than running short.
        {3, LeaderboardFilter::All, LeaderboardStart::CentredOnUser, "3:cid:30 4:dan:20 5:eve:10 "},
        {10, LeaderboardFilter::Friends, LeaderboardStart::Top, "2:bob:40 4:dan:20 5:eve:10 "},
        {2, LeaderboardFilter::Friends, LeaderboardStart::CentredOnUser, "4:dan:20 5:eve:10 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read("Level1", c.count, c.filter, c.start), c.expected)
            << "count " << c.count << ", filter " << static_cast<int>(c.filter);
    }

    // cid has rank 3 of 5, so a window of three reaches one entry to each side and shows ranks 2
    // to 4.
    ASSERT_TRUE(SignIn(Settings("id-cid", "cid")).ok);
    EXPECT_EQ(Read("Level1", 3, LeaderboardFilter::All, LeaderboardStart::CentredOnUser),
              "2:bob:40 3:cid:30 4:dan:20 ");
    // This user signs in but never writes a score, so there is no entry to centre on.
    ASSERT_TRUE(SignIn(Settings("id-new", "new")).ok);
    EXPECT_EQ(Read("Level1", 2, LeaderboardFilter::All, LeaderboardStart::CentredOnUser),
              "1:ann:50 2:bob:40 ")
        << "without an entry the view starts at the top";
}

// The two players need different ids to hold separate entries. Both reach 30, and the tie is
// settled by the order of the writes, with ranks 1 and 2 and no shared place.
TEST_F(StoreServiceTest, EqualScoresRankByWhoReachedThemFirst) {
    ASSERT_TRUE(SignIn(Settings("a", "first")).ok);
    ASSERT_TRUE(Write("Level1", 30));
    ASSERT_TRUE(SignIn(Settings("b", "second")).ok);
    ASSERT_TRUE(Write("Level1", 30));
    EXPECT_EQ(Read("Level1", 5, LeaderboardFilter::All, LeaderboardStart::Top), "1:first:30 2:second:30 ");
}

TEST_F(StoreServiceTest, AnswersWaitTheConfiguredRealTimeEvenWhilePaused) {
    pf::StoreSettings settings = Settings("42", "Ferda");
    settings.replyDelay = 0.5;
    // Configure and Start are called directly because SignIn would step frames until the answer
    // arrives, and this test has to look at the state before that.
    StoreService::Configure(settings);
    pf::Time::SetTimeScale(0);
    std::optional<double> answeredAt;
    const double askedAt = pf::Time::RealTime();
    StoreService::Start([&](const Status&) { answeredAt = pf::Time::RealTime(); });
    // The first check comes at about 0.45 s, short of the 0.5 s delay, and the second at about
    // 0.55 s, past it. With the time scale at 0, game time could not account for the answer.
    scenario->StepSeconds(0.45);
    EXPECT_FALSE(answeredAt.has_value());
    scenario->StepSeconds(0.1);
    // The scale is global, so it is restored before the assertion, which may leave the test early.
    pf::Time::SetTimeScale(1);
    ASSERT_TRUE(answeredAt.has_value());
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(*answeredAt - askedAt, 0.5 - 1e-6);
}

TEST_F(StoreServiceTest, AnswersArriveInRequestOrderOnTheFrameLoop) {
    // All three requests are queued before any frame runs, so the user request is made before the
    // start has been answered. The callbacks ignore their status, since just the order matters
    // here.
    StoreService::Configure(Settings("42", "Ferda"));
    std::vector<std::string> order;
    StoreService::Start([&](const Status&) { order.push_back("start"); });
    StoreService::GetLoggedInUser([&](const Status&, const pf::StoreUser&) { order.push_back("user"); });
    StoreService::GetLaunchDetails(
        [&](const Status&, const pf::LaunchDetails&) { order.push_back("launch"); });
    EXPECT_TRUE(order.empty()) << "nothing answers inside the call";
    scenario->Step();
    EXPECT_EQ(order, (std::vector<std::string>{"start", "user", "launch"}));
}

TEST_F(StoreServiceTest, RequestsFailWhenToldTo) {
    // A successful sign-in comes first, so the SignedIn check below shows that a failed start does
    // not leave the earlier session in place.
    ASSERT_TRUE(SignIn(Settings("42", "Ferda")).ok);
    pf::StoreSettings failing = Settings("42", "Ferda");
    failing.failRequests = true;
    pf::LogCapture log;
    EXPECT_FALSE(SignIn(failing).ok);
    EXPECT_FALSE(StoreService::SignedIn());
    std::optional<Status> read;
    StoreService::GetLeaderboardEntries(
        "Level1", 5, LeaderboardFilter::All, LeaderboardStart::Top,
        [&](const Status& s, const std::vector<LeaderboardEntry>&) { read = s; });
    AwaitAnswer(read);
    EXPECT_FALSE(read->ok);
    EXPECT_TRUE(log.Contains("failRequests"));
}

TEST_F(StoreServiceTest, LaunchDetailsCarryTheDeepLink) {
    for (const std::string link : {"", "level=3"}) {
        pf::StoreSettings settings = Settings("42", "Ferda");
        settings.deepLink = link;
        // There is no Start call in this test: launch details are answered with ok without signing
        // in.
        StoreService::Configure(settings);
        std::optional<pf::LaunchDetails> details;
        StoreService::GetLaunchDetails([&](const Status& s, const pf::LaunchDetails& d) {
            EXPECT_TRUE(s.ok);
            details = d;
        });
        AwaitAnswer(details);
        EXPECT_EQ(details->type, link.empty() ? pf::LaunchType::Normal : pf::LaunchType::DeepLink);
        EXPECT_EQ(details->deepLinkMessage, link);
    }
}

TEST_F(StoreServiceTest, DamagedBoardReadsEmptyAndOpeningAStoreEntryLogs) {
    ASSERT_TRUE(SignIn(Settings("42", "Ferda")).ok);
    // Plants text that cannot be parsed under the board's own key, after the sign-in so that the
    // write further down is accepted.
    ASSERT_TRUE(database->Plain().SetString("store.leaderboard:Level1", "{not json"));
    pf::LogCapture log;
    // The Read helper also expects an ok status, so a damaged board counts as an empty one with a
    // log line, not as a failed request.
    EXPECT_EQ(Read("Level1", 5, LeaderboardFilter::All, LeaderboardStart::Top), "");
    EXPECT_TRUE(log.Contains("\"store.leaderboard:Level1\" is not a JSON object"));
    // KeepBetter finds no earlier score to compare with, so even a low 7 counts as an update.
    EXPECT_TRUE(Write("Level1", 7)) << "a write starts the board afresh";
    EXPECT_EQ(Read("Level1", 5, LeaderboardFilter::All, LeaderboardStart::Top), "1:Ferda:7 ");

    // The id does not fit in 32 bits, so the log check would fail if it were narrowed on the way.
    StoreService::OpenStoreEntry(1234567890123ULL);
    EXPECT_TRUE(log.Contains("would open the store page of app 1234567890123"));
}

// A name of another type once threw out of the board reader and ended the program.
TEST_F(StoreServiceTest, AnEditedEntryNameOfAnotherTypeReadsAsNoName) {
    ASSERT_TRUE(SignIn(Settings("42", "Ferda")).ok);
    // Entry "7" has a number as its name, and keeps its score and rank with the name left blank,
    // giving "1::5 ". Entry "8" has an array for its image, which must not cost it its name or
    // score.
    ASSERT_TRUE(database->Plain().SetString(
        "store.leaderboard:Level1",
        R"({"7": {"score": 5, "order": 1, "name": 12}, "8": {"score": 3, "order": 2, "name": "Ok", "image": []}})"));
    EXPECT_EQ(Read("Level1", 5, LeaderboardFilter::All, LeaderboardStart::Top), "1::5 2:Ok:3 ");
}

// The phone game service never signs in in this build; every answer is a failure at once.
TEST(SocialTest, NeverSignsInAndReportsFail) {
    pf::LogCapture log;
    std::optional<bool> authenticated;
    std::string reason;
    pf::Social::Authenticate([&](bool ok, const std::string& why) {
        authenticated = ok;
        reason = why;
    });
    // No frame has been stepped and there is no scenario, so a filled optional proves that the
    // callback ran inside the call.
    ASSERT_TRUE(authenticated.has_value());
    EXPECT_FALSE(*authenticated);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(pf::Social::Authenticated());
    EXPECT_EQ(pf::Social::LocalUserName(), "");

    std::vector<bool> reports;
    pf::Social::ReportScore(120, "board", [&](bool ok) { reports.push_back(ok); });
    pf::Social::ReportProgress("all-stars", 100.0, [&](bool ok) { reports.push_back(ok); });
    // Two elements also show that each callback ran exactly once.
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));

    pf::Social::ShowLeaderboardUI();
    pf::Social::ShowAchievementsUI();
    EXPECT_TRUE(log.Contains("would show the leaderboards"));
    EXPECT_TRUE(log.Contains("would show the achievements"));
}

}  // namespace
