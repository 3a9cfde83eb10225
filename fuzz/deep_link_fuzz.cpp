// The launch deep link (--deep-link, or the headset store's launch message):
// it comes back from the store unchanged, and its log form stays one short
// line of printable text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/services/store_service.h"
#include "scores/oculus_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string link(pondhop::fuzz::AsText(data, size));
    pf::StoreSettings settings;
    settings.deepLink = link;
    settings.replyDelay = 0;
    pf::StoreService::Configure(settings);
    bool answered = false;
    pf::StoreService::GetLaunchDetails([&](const pf::Status& status, const pf::LaunchDetails& launch) {
        answered = true;
        const bool expected = link.empty()
                                  ? launch.type == pf::LaunchType::Normal && launch.deepLinkMessage.empty()
                                  : launch.type == pf::LaunchType::DeepLink && launch.deepLinkMessage == link;
        if (!status || !expected) {
            std::abort();
        }
    });
    pf::detail::PumpStore();
    if (!answered) {
        std::abort();
    }
    const std::string shown = pondhop::OculusManager::ProLog(link);
    if (shown.size() > 64) {
        std::abort();
    }
    for (char c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            std::abort();
        }
    }
    return 0;
}
