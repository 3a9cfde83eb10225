/*
 * Keeps no state between calls: Authenticate and the two reports log a line and then run their
 * callback with a failure inside the call, so the caller's next statement already sees its
 * effects, while the two screen functions only log.
 */
#include "platform/services/social.h"

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace pf {
namespace {
constexpr std::string_view kUnavailable = "the phone game service is not available in this build";
}

void Social::Authenticate(std::function<void(bool, const std::string&)> done) {
    Log("Social: Authenticate: " + std::string(kUnavailable));
    // Calling an empty std::function throws, so this test is what lets a caller pass no callback.
    if (done) {
        done(false, std::string(kUnavailable));
    }
}

bool Social::Authenticated() {
    return false;
}

const std::string& Social::LocalUserName() {
    // Static because the returned reference must outlive the call.
    static const std::string none;
    return none;
}

void Social::ReportScore(int64_t score, std::string_view board, std::function<void(bool)> done) {
    Log("Social: ReportScore " + std::to_string(score) + " on \"" + std::string(board) + "\": not signed in");
    if (done) {
        done(false);
    }
}

void Social::ReportProgress(std::string_view achievement, double percent, std::function<void(bool)> done) {
    // The percentage is logged as given, with no range check.
    Log("Social: ReportProgress " + DoubleToText(percent) + " % of \"" + std::string(achievement) +
        "\": not signed in");
    if (done) {
        done(false);
    }
}

void Social::ShowLeaderboardUI() {
    Log("Social: would show the leaderboards (" + std::string(kUnavailable) + ")");
}

void Social::ShowAchievementsUI() {
    Log("Social: would show the achievements (" + std::string(kUnavailable) + ")");
}

}  // namespace pf
