#pragma once
// The headset store's platform service, kept locally: sign-in with an entitlement check,
// leaderboards, launch details, opening another app's store page.
//
// Every request answers through its callback on the update thread, from
// detail::PumpStore (the frame loop calls it right after input), once `replyDelay` seconds
// of real (unscaled) time have passed since the request; answers due together run in
// request order. A request is carried out when it is made (a write is visible to a read
// made after it) and only its answer waits.
//
// Leaderboards live in the plain preference store (pf::Prefs()), one key per board:
// "store.leaderboard:<name>" holding a JSON object {userId: {"score", "name", "order"}}.
// Entries are ranked by score, highest first (lowest first on the boards named in
// `lowerIsBetterBoards`, see DefineBoard); equal scores by who reached them first.
// Rank 1 is the top of the whole board, also in a friends view.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/status.h"

namespace pf {

struct StoreUser {
    std::string id;  // "" = nobody
    std::string name;
    std::string imageUrl;  // the user's picture; "" = none
};

struct StoreSettings {
    bool entitled = true;                          // the user owns the game on this device
    StoreUser user{"1000", "Player", ""};          // the user logged in to the headset
    std::vector<std::string> friendIds;            // that user's friends, by id
    std::vector<std::string> lowerIsBetterBoards;  // boards ranked lowest first (times)
    std::string deepLink;                          // the launch's deep-link message; "" = normal launch
    double replyDelay = 0.1;                       // seconds of real time before an answer, >= 0
    bool failRequests = false;                     // every request fails (tests)
};

struct LeaderboardEntry {
    int rank = 0;  // 1 = best of the whole board
    int64_t score = 0;
    StoreUser user;
};

enum class LeaderboardFilter { All, Friends };
enum class LeaderboardStart { Top, CentredOnUser };  // centred falls back to top without an entry
enum class LeaderboardWrite { KeepBetter, Replace };

enum class LaunchType { Normal, DeepLink };

struct LaunchDetails {
    LaunchType type = LaunchType::Normal;
    std::string deepLinkMessage;  // "" for a normal launch
};

class StoreService {
public:
    // Replaces the settings and signs out; answers still queued are dropped.
    static void Configure(StoreSettings settings);
    static const StoreSettings& Settings();
    // Declares how a board ranks, as the store's dashboard would; it lasts until Configure.
    static void DefineBoard(std::string_view board, bool lowerIsBetter);

    // Checks the entitlement, then signs the configured user in. On failure the service
    // stays signed out and the reason says why.
    static void Start(std::function<void(const Status&)> done);
    static bool SignedIn();
    static const StoreUser& User();  // empty while signed out

    static void GetLoggedInUser(std::function<void(const Status&, const StoreUser&)> done);

    // Writes the signed-in user's score. With KeepBetter a score that does not rank better leaves the entry;
    // `updated` tells whether the board changed.
    static void WriteLeaderboardEntry(std::string_view board, int64_t score, LeaderboardWrite mode,
                                      std::function<void(const Status&, bool updated)> done);
    // Up to `count` (>= 1) entries in rank order.
    static void GetLeaderboardEntries(
        std::string_view board, int count, LeaderboardFilter filter, LeaderboardStart start,
        std::function<void(const Status&, const std::vector<LeaderboardEntry>&)> done);

    static void GetLaunchDetails(std::function<void(const Status&, const LaunchDetails&)> done);

    // Logs the store page that would open; nothing else happens on this machine.
    static void OpenStoreEntry(uint64_t appId);
};

namespace detail {
// Runs the answers that are due; the frame loop calls it once per frame.
void PumpStore();
}  // namespace detail

}  // namespace pf
