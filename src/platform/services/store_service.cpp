/*
 * Carries out store requests against local state and preferences at the moment they are made, and
 * delays only the callback. A request passes CheckRequest, then its own argument checks, then does
 * its work, and hands Queue a closure holding copies of the results, also on failure. PumpStore
 * later runs the closures whose time has come. Settings, sign-in and queue live in one StoreState
 * without a lock, so requests and pump belong on the same thread. Start has to succeed before
 * GetLoggedInUser and the leaderboard requests can, and Configure undoes it.
 */
#include "platform/services/store_service.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace pf {
namespace {

using json = nlohmann::json;

constexpr std::string_view kBoardKeyPrefix = "store.leaderboard:";

// A callback bound to results that are already fixed; nothing is recomputed when it is delivered.
struct Answer {
    double due = 0;  // real time (s)
    std::function<void()> deliver;
};

struct StoreState {
    StoreSettings settings;
    bool signedIn = false;
    StoreUser user;
    std::deque<Answer> answers;  // due times never decrease: the delay is fixed per Configure
};

StoreState& State() {
    static StoreState state;
    return state;
}

// A request at 10.0 s with a delay of 0.1 is due at 10.1 s. Even with a delay of 0 the answer
// waits for PumpStore, so a callback never runs inside the request that caused it.
void Queue(std::function<void()> deliver) {
    StoreState& s = State();
    s.answers.push_back({Time::RealTime() + s.settings.replyDelay, std::move(deliver)});
}

// Logs when the request is made, which is before the callback hears of the failure.
Status Failure(std::string reason) {
    Log("StoreService: " + reason);
    return {false, std::move(reason)};
}

// A failure every request shares: told to fail, or nobody signed in.
Status CheckRequest(std::string_view request, bool needsSignIn) {
    const StoreState& s = State();
    // Tested before the sign-in, so it also fails Start and GetLaunchDetails, which need no
    // signed-in user.
    if (s.settings.failRequests) {
        return Failure(std::string(request) + ": failed (failRequests is set)");
    }
    if (needsSignIn && !s.signedIn) {
        return Failure(std::string(request) + ": not signed in");
    }
    return {};
}

struct StoredEntry {
    std::string userId;
    std::string name;
    int64_t score = 0;
    int64_t order = 0;  // who reached the score first
    std::string imageUrl;
};

bool LowerIsBetter(std::string_view board) {
    const auto& boards = State().settings.lowerIsBetterBoards;
    return std::find(boards.begin(), boards.end(), board) != boards.end();
}

// Whether `a` ranks above `b` on the board.
bool Better(std::string_view board, int64_t a, int64_t b) {
    // Strict in both directions: an equal score is not better, so under KeepBetter a tie leaves
    // the entry and its place untouched.
    return LowerIsBetter(board) ? a < b : a > b;
}

std::string BoardKey(std::string_view board) {
    return std::string(kBoardKeyPrefix) + std::string(board);
}

// The board's entries in rank order; a damaged stored value is logged and reads as empty.
std::vector<StoredEntry> LoadBoard(std::string_view board) {
    std::vector<StoredEntry> entries;
    const std::string text = Prefs().GetString(BoardKey(board));
    if (text.empty()) {
        return entries;
    }
    // The last argument turns exceptions off; broken text then gives a discarded value, which
    // fails the object test below.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log("StoreService: preference \"" + BoardKey(board) +
            "\" is not a JSON object; the board reads as empty");
        return entries;
    }
    for (const auto& [userId, value] : doc.items()) {
        // The fallback json() is null, so a missing field fails the integer test just as one of
        // the wrong type does.
        if (!value.is_object() || !value.value("score", json()).is_number_integer() ||
            !value.value("order", json()).is_number_integer()) {
            Log("StoreService: preference \"" + BoardKey(board) + "\": entry of user \"" + userId +
                "\" lacks an integer score or order; skipped");
            continue;
        }
        // A name or picture of another type (the plain store may be edited) reads as none.
        const json name = value.value("name", json());
        const json image = value.value("image", json());
        entries.push_back({userId, name.is_string() ? name.get<std::string>() : std::string(),
                           value["score"].get<int64_t>(), value["order"].get<int64_t>(),
                           image.is_string() ? image.get<std::string>() : std::string()});
    }
    // On a highest-first board, scores 50 (order 2), 80 (order 1) and 50 (order 0) come out as 80,
    // then 50 with order 0, then 50 with order 2.
    std::sort(entries.begin(), entries.end(), [board](const StoredEntry& a, const StoredEntry& b) {
        return a.score != b.score ? Better(board, a.score, b.score) : a.order < b.order;
    });
    return entries;
}

Status SaveBoard(std::string_view board, const std::vector<StoredEntry>& entries) {
    json doc = json::object();
    for (const StoredEntry& e : entries) {
        // Keyed by user id, so a user has one entry per board. The entries may come in any order,
        // because LoadBoard sorts them again.
        doc[e.userId] = {{"score", e.score}, {"name", e.name}, {"order", e.order}};
        if (!e.imageUrl.empty()) {
            doc[e.userId]["image"] = e.imageUrl;
        }
    }
    Status status = Prefs().SetString(BoardKey(board), doc.dump());
    if (!status) {
        return Failure("WriteLeaderboardEntry: board \"" + std::string(board) +
                       "\" not saved: " + status.reason);
    }
    return {};
}

// Carries out a write; `updated` tells whether the board changed.
Status WriteEntry(std::string_view board, int64_t score, LeaderboardWrite mode, bool& updated) {
    updated = false;
    const StoreUser& me = State().user;
    std::vector<StoredEntry> entries = LoadBoard(board);
    // One above the highest order in use: orders 0 and 3 give 4, and an empty board starts at 0. A
    // new or changed entry thus ranks behind those already holding the same score.
    int64_t nextOrder = 0;
    for (const StoredEntry& e : entries) {
        nextOrder = std::max(nextOrder, e.order + 1);
    }
    auto mine =
        std::find_if(entries.begin(), entries.end(), [&](const StoredEntry& e) { return e.userId == me.id; });
    if (mine == entries.end()) {
        entries.push_back({me.id, me.name, score, nextOrder, me.imageUrl});
    } else if (mode == LeaderboardWrite::Replace || Better(board, score, mine->score)) {
        *mine = {me.id, me.name, score, nextOrder, me.imageUrl};
    } else {
        // Keeping the old entry is a success; only `updated` stays false.
        return {};
    }
    Status status = SaveBoard(board, entries);
    updated = status.ok;
    return status;
}

// Filters the ranked board first and then cuts a window of at most `count` entries out of what is
// left.
std::vector<LeaderboardEntry> ReadEntries(std::string_view board, int count, LeaderboardFilter filter,
                                          LeaderboardStart start) {
    const StoreState& s = State();
    const std::vector<StoredEntry> entries = LoadBoard(board);
    std::vector<LeaderboardEntry> view;
    for (size_t i = 0; i < entries.size(); ++i) {
        const StoredEntry& e = entries[i];
        const bool mine = e.userId == s.user.id;
        const auto& friends = s.settings.friendIds;
        // The user's own entry passes the friends filter without being listed in friendIds.
        if (filter == LeaderboardFilter::Friends && !mine &&
            std::find(friends.begin(), friends.end(), e.userId) == friends.end()) {
            continue;
        }
        // The rank comes from the position in the whole board, so a friends view may show ranks 2,
        // 5 and 9.
        view.push_back({static_cast<int>(i + 1), e.score, {e.userId, e.name, e.imageUrl}});
    }
    size_t first = 0;
    if (start == LeaderboardStart::CentredOnUser) {
        auto mine = std::find_if(view.begin(), view.end(),
                                 [&](const LeaderboardEntry& e) { return e.user.id == s.user.id; });
        if (mine != view.end()) {
            const size_t index = static_cast<size_t>(mine - view.begin());
            const size_t wanted = static_cast<size_t>(count);
            // With 10 entries and count 5, index 6 starts at 4 and shows 4 to 8. Index 1 starts at
            // 0; comparing before subtracting keeps the unsigned value from wrapping.
            first = index > wanted / 2 ? index - wanted / 2 : 0;
            if (view.size() >= wanted) {
                // Pulls the window back at the bottom so that it stays full: index 9 of 10 with
                // count 5 would start at 7 and is moved to 5.
                first = std::min(first, view.size() - wanted);
            } else {
                first = 0;
            }
        }
    }
    // GetLeaderboardEntries has checked that count is at least 1; a negative one would become a
    // huge size_t here.
    const size_t last = std::min(view.size(), first + static_cast<size_t>(count));
    return {view.begin() + static_cast<std::ptrdiff_t>(first),
            view.begin() + static_cast<std::ptrdiff_t>(last)};
}

}  // namespace

void StoreService::Configure(StoreSettings settings) {
    StoreState& s = State();
    s.settings = std::move(settings);
    // Written as a negated comparison so that NaN is caught too. An infinite delay would hold its
    // answer, and those queued behind it, forever.
    if (!(s.settings.replyDelay >= 0) || !std::isfinite(s.settings.replyDelay)) {
        Log("StoreService: replyDelay " + DoubleToText(s.settings.replyDelay) +
            " is not a finite number >= 0; using 0");
        s.settings.replyDelay = 0;
    }
    s.signedIn = false;
    s.user = {};
    // Also keeps the queue ordered: with a shorter new delay, old answers could otherwise sit in
    // front with later due times.
    s.answers.clear();
}

const StoreSettings& StoreService::Settings() {
    return State().settings;
}

// Changes only the ranking rule, not the stored scores; LoadBoard sorts by the rule in force when
// it reads. Repeating a call changes nothing.
void StoreService::DefineBoard(std::string_view board, bool lowerIsBetter) {
    auto& boards = State().settings.lowerIsBetterBoards;
    const auto found = std::find(boards.begin(), boards.end(), board);
    if (lowerIsBetter && found == boards.end()) {
        boards.emplace_back(board);
    } else if (!lowerIsBetter && found != boards.end()) {
        boards.erase(found);
    }
}

void StoreService::Start(std::function<void(const Status&)> done) {
    StoreState& s = State();
    // Signing out first means that a failed restart does not leave the earlier user signed in.
    s.signedIn = false;
    s.user = {};
    Status status = CheckRequest("Start", false);
    if (status && !s.settings.entitled) {
        status =
            Failure("Start: entitlement check failed: this user does not own the game; staying signed out");
    } else if (status && s.settings.user.id.empty()) {
        status = Failure("Start: no user is logged in to the headset; staying signed out");
    }
    if (status) {
        // Takes effect now: SignedIn() is already true and requests are accepted before `done`
        // runs.
        s.signedIn = true;
        s.user = s.settings.user;
    }
    Queue([done = std::move(done), status] {
        if (done) {
            done(status);
        }
    });
}

bool StoreService::SignedIn() {
    return State().signedIn;
}

const StoreUser& StoreService::User() {
    return State().user;
}

void StoreService::GetLoggedInUser(std::function<void(const Status&, const StoreUser&)> done) {
    Status status = CheckRequest("GetLoggedInUser", true);
    // A copy, so a sign-out before delivery does not change the user reported.
    StoreUser user = status ? State().user : StoreUser{};
    Queue([done = std::move(done), status, user] {
        if (done) {
            done(status, user);
        }
    });
}

void StoreService::WriteLeaderboardEntry(std::string_view board, int64_t score, LeaderboardWrite mode,
                                         std::function<void(const Status&, bool)> done) {
    Status status = CheckRequest("WriteLeaderboardEntry", true);
    if (status && board.empty()) {
        status = Failure("WriteLeaderboardEntry: the board name is empty");
    }
    bool updated = false;
    if (status) {
        status = WriteEntry(board, score, mode, updated);
    }
    Queue([done = std::move(done), status, updated] {
        if (done) {
            done(status, updated);
        }
    });
}

void StoreService::GetLeaderboardEntries(
    std::string_view board, int count, LeaderboardFilter filter, LeaderboardStart start,
    std::function<void(const Status&, const std::vector<LeaderboardEntry>&)> done) {
    Status status = CheckRequest("GetLeaderboardEntries", true);
    if (status && board.empty()) {
        status = Failure("GetLeaderboardEntries: the board name is empty");
    } else if (status && count < 1) {
        status = Failure("GetLeaderboardEntries: count " + std::to_string(count) + " is below 1");
    }
    std::vector<LeaderboardEntry> entries;
    if (status) {
        entries = ReadEntries(board, count, filter, start);
    }
    Queue([done = std::move(done), status, entries = std::move(entries)] {
        if (done) {
            done(status, entries);
        }
    });
}

void StoreService::GetLaunchDetails(std::function<void(const Status&, const LaunchDetails&)> done) {
    Status status = CheckRequest("GetLaunchDetails", false);
    LaunchDetails details;
    // An empty deep link leaves the details at their default, a normal launch.
    if (status && !State().settings.deepLink.empty()) {
        details = {LaunchType::DeepLink, State().settings.deepLink};
    }
    Queue([done = std::move(done), status, details] {
        if (done) {
            done(status, details);
        }
    });
}

void StoreService::OpenStoreEntry(uint64_t appId) {
    Log("StoreService: would open the store page of app " + std::to_string(appId));
}

namespace detail {

void PumpStore() {
    StoreState& s = State();
    // Read once, so slow callbacks cannot make further answers due within the same pump.
    const double now = Time::RealTime();
    // Answers may make new requests; those wait for a later pump.
    std::vector<std::function<void()>> due;
    // Stopping at the first answer not yet due is enough because the queue is in due order. The
    // small margin absorbs rounding in the time sum.
    while (!s.answers.empty() && s.answers.front().due <= now + 1e-9) {
        due.push_back(std::move(s.answers.front().deliver));
        s.answers.pop_front();
    }
    // The callbacks are out of the queue by now, so they may queue requests or call Configure
    // without disturbing this loop. Those already collected still run after such a Configure.
    for (auto& deliver : due) {
        deliver();
    }
}

}  // namespace detail

}  // namespace pf
