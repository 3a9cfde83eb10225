#pragma once
// The phone game service (leaderboards and achievements of the phone stores). This build
// never signs in to it: authentication and reports answer "failed" before the call
// returns, and the screens it would show are only logged.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pf {

class Social {
public:
    // Calls `done(false, reason)` at once; the local user stays unauthenticated.
    static void Authenticate(std::function<void(bool success, const std::string& reason)> done);
    static bool Authenticated();                // always false
    static const std::string& LocalUserName();  // always ""

    // Call `done(false)` at once: nothing is reported without a signed-in user.
    static void ReportScore(int64_t score, std::string_view board, std::function<void(bool success)> done);
    static void ReportProgress(std::string_view achievement, double percent,
                               std::function<void(bool success)> done);

    // Log that the screen would open.
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
};

}  // namespace pf
