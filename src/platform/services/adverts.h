#pragma once
// The advert SDK. This build shows no adverts: once initialised every placement is ready,
// and Show reports Finished on the next frame, so rewarded placements grant their reward.

#include <functional>
#include <string>
#include <string_view>

namespace pf {

enum class AdvertResult { Finished, Skipped, Failed };

std::string_view AdvertResultName(AdvertResult result);  // "Finished", "Skipped", "Failed"

class Adverts {
public:
    // `gameId` must not be empty (an empty one is logged and leaves the SDK uninitialised).
    static void Initialize(std::string_view gameId, bool testMode);
    static bool IsInitialized();
    static bool IsReady(std::string_view placement);  // every placement once initialised
    // `done` runs on the next frame with Finished, or Failed (logged) before Initialize.
    static void Show(std::string_view placement, std::function<void(AdvertResult)> done);

    static void Reset();  // back to uninitialised, pending answers dropped (tests)
};

namespace detail {
// Runs the answers of earlier frames; the frame loop calls it once per frame.
void PumpAdverts();
}  // namespace detail

}  // namespace pf
