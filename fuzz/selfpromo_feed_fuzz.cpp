// The self-promotion feeds (downloaded text): every line and field is read as
// the promotion panel reads it, and what reaches the screen or a browser keeps
// the rules the panel relies on.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "services/selfpromo_feed.h"

namespace sp = pondhop::selfpromo;

namespace {
// Only absolute https addresses with a host and nothing a browser would
// read differently (spaces, controls, backslashes, user information).
bool OpensAsHttps(const std::string& address) {
    std::string scheme = address.substr(0, 8);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') {
            return false;
        }
    }
    const std::string authority =
        address.size() > 8 ? address.substr(8, address.find_first_of("/?#", 8) - 8) : "";
    return scheme == "https://" && !authority.empty() && authority.find('@') == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > sp::kMaxFeedBytes) {
        return 0;  // the download stops there
    }
    for (const sp::Radek& radek : sp::RozdelFeed(pondhop::fuzz::AsText(data, size))) {
        for (size_t i = 0; i < radek.size() + 2; ++i) {
            const std::string& pole = sp::Pole(radek, i);
            if (pole.find_first_of(";\n") != std::string::npos) {
                std::abort();  // a field never holds a separator
            }
            if (sp::BezZnacek(pole).find_first_of("<>") != std::string::npos) {
                std::abort();
            }
            if (sp::ProcNelzeOtevrit(pole).empty() && !OpensAsHttps(pole)) {
                std::abort();
            }
            if (sp::PlatneIdKampane(pole) &&
                (pole.empty() || pole.size() > 64 ||
                 pole.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
                     std::string::npos)) {
                std::abort();
            }
        }
    }
    return 0;
}
