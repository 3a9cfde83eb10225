/*
 * Stands in for an advert service by queueing an answer for each request instead of showing
 * anything. Show fixes the result and stores it with the current frame number, and PumpAdverts
 * delivers it once the frame count has moved on. Both work on one shared state, which Initialize
 * switches on and Reset replaces.
 */
#include "platform/services/adverts.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include <vector>

namespace pf {
namespace {

struct PendingShow {
    uint64_t frame = 0;  // the frame that asked; answered in a later one
    AdvertResult result = AdvertResult::Finished;
    std::function<void(AdvertResult)> done;
};

struct AdvertState {
    bool initialized = false;
    std::vector<PendingShow> pending;
};

AdvertState& State() {
    static AdvertState state;
    return state;
}

}  // namespace

// Failed leaves the switch and shares the final return, which also covers a value outside the
// enum.
std::string_view AdvertResultName(AdvertResult result) {
    switch (result) {
        case AdvertResult::Finished:
            return "Finished";
        case AdvertResult::Skipped:
            return "Skipped";
        case AdvertResult::Failed:
            break;
    }
    return "Failed";
}

// An empty id returns before the state is touched, so it does not undo an earlier successful call.
void Adverts::Initialize(std::string_view gameId, bool testMode) {
    if (gameId.empty()) {
        Log("Adverts: Initialize: the game id is empty; adverts stay uninitialised");
        return;
    }
    State().initialized = true;
    Log("Adverts: initialised for game \"" + std::string(gameId) + "\"" + (testMode ? " in test mode" : "") +
        "; this build shows no adverts");
}

bool Adverts::IsInitialized() {
    return State().initialized;
}

bool Adverts::IsReady(std::string_view) {
    return State().initialized;
}

// The result is settled here, not at delivery: a request made before Initialize is still answered
// with Failed even if Initialize runs before the next pump.
void Adverts::Show(std::string_view placement, std::function<void(AdvertResult)> done) {
    AdvertState& s = State();
    AdvertResult result = AdvertResult::Finished;
    if (!s.initialized) {
        Log("Adverts: Show \"" + std::string(placement) + "\": not initialised; reported as failed");
        result = AdvertResult::Failed;
    }
    s.pending.push_back({Time::FrameCount(), result, std::move(done)});
}

void Adverts::Reset() {
    State() = AdvertState{};
}

namespace detail {

void PumpAdverts() {
    AdvertState& s = State();
    const uint64_t frame = Time::FrameCount();
    // Answers may show again; those wait for a later frame.
    std::vector<PendingShow> due;
    std::vector<PendingShow> later;
    // A request made in frame 10 stays queued if the pump runs again in frame 10, and is answered
    // by the first pump in frame 11 or later. Order is kept in both lists.
    for (PendingShow& p : s.pending) {
        (p.frame < frame ? due : later).push_back(std::move(p));
    }
    // The queue is put back before any callback runs. A callback that calls Show then appends to
    // the new queue and not to the list being walked, and its request is not overwritten
    // afterwards.
    s.pending = std::move(later);
    for (PendingShow& p : due) {
        if (p.done) {
            p.done(p.result);
        }
    }
}

}  // namespace detail

}  // namespace pf
