// Per-request limits of web downloads: a tighter size cap or time limit for
// one request, the configured ones for the others.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/services/web.h"
#include "support/loopback_server.h"

namespace {

using pf::Web;
using pf::WebOutcome;
using pf::WebRequest;
using pondhop::test::LoopbackServer;

// Results are handed over by PumpWeb, so a bare sleep would never finish a request. The ASSERT
// leaves only this helper; the calling test goes on.
void Await(const WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request.Done() && std::chrono::steady_clock::now() < giveUp) {
        pf::detail::PumpWeb();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(request.Done()) << request.Url() << " did not finish";
}

TEST(WebLimits, ARequestsOwnLimitsApplyToItAlone) {
    Web::Configure({});
    LoopbackServer server;
    server.Route("/body", {200, std::string(1000, 'x'), 0});
    server.Route("/late", {200, "late", 1500});

    // The cap of 999 is one byte below the 1000-byte body. The plain request fetches the same
    // address at the same time, so a cap that leaked into shared settings would make it fail too.
    WebRequest capped = Web::GetText(server.Url("/body"), {.maxBytes = 999, .timeoutSeconds = {}});
    WebRequest plain = Web::GetText(server.Url("/body"));
    WebRequest hurried = Web::GetText(server.Url("/late"), {.maxBytes = {}, .timeoutSeconds = 0.3});
    Await(capped);
    Await(plain);
    Await(hurried);
    EXPECT_EQ(capped.Outcome(), WebOutcome::TooLarge);
    EXPECT_EQ(plain.Outcome(), WebOutcome::Ok);
    EXPECT_EQ(plain.BytesReceived(), 1000u);
    EXPECT_EQ(hurried.Outcome(), WebOutcome::TimedOut);

    // Values out of range keep the configured limit.
    WebRequest odd = Web::GetText(server.Url("/body"), {.maxBytes = 0, .timeoutSeconds = -1.0});
    // A cap of 0 taken literally would reject the 1000-byte body, and a negative time limit would
    // expire at once, so Ok shows that both were ignored.
    Await(odd);
    EXPECT_EQ(odd.Outcome(), WebOutcome::Ok);
}

}  // namespace
