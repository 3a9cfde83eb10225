/*
 * Splits feed text into records and fields and checks the values taken from them. The functions
 * keep no state between calls, and failures are reported through return values, so the caller
 * decides whether to skip a record.
 */
#include "services/selfpromo_feed.h"

#include "platform/core/format.h"

namespace pondhop::selfpromo {

// "a;b\r\nc" gives {"a","b"} and {"c"}. Semicolons cannot be escaped, and "a;" has two fields, the
// second empty.
std::vector<Radek> RozdelFeed(std::string_view text) {
    std::vector<Radek> radky;
    size_t zacatek = 0;
    // The <= lets a final newline, or empty text, yield one last record with a single empty field.
    // Setting zacatek to konec + 1 then passes the end and stops the loop.
    while (zacatek <= text.size()) {
        size_t konec = text.find('\n', zacatek);
        if (konec == std::string_view::npos) {
            konec = text.size();
        }
        std::string_view radek = text.substr(zacatek, konec - zacatek);
        if (!radek.empty() && radek.back() == '\r') {
            radek.remove_suffix(1);
        }
        Radek pole;
        size_t od = 0;
        while (true) {
            const size_t strednik = radek.find(';', od);
            pole.emplace_back(
                radek.substr(od, strednik == std::string_view::npos ? radek.size() - od : strednik - od));
            if (strednik == std::string_view::npos) {
                break;
            }
            od = strednik + 1;
        }
        radky.push_back(std::move(pole));
        zacatek = konec + 1;
    }
    return radky;
}

// The static string gives a missing field something lasting to refer to. A found field is valid
// only as long as the record itself.
const std::string& Pole(const Radek& radek, std::size_t index) {
    static const std::string prazdne;
    return index < radek.size() ? radek[index] : prazdne;
}

std::string ProcNelzeOtevrit(std::string_view adresa) {
    constexpr std::string_view kSchema = "https://";
    if (adresa.size() < kSchema.size() || !pf::EqualsIgnoreCase(adresa.substr(0, kSchema.size()), kSchema)) {
        return "not an https address";
    }
    for (char c : adresa) {
        // Without the unsigned cast, bytes above 0x7f could be negative and fail the
        // control-character test.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') {
            return "spaces, control characters or backslashes in the address";
        }
    }
    const std::string_view zbytek = adresa.substr(kSchema.size());
    // Only the part before the first '/', '?' or '#' is searched for '@', so one in the path is
    // allowed.
    const std::string_view autorita = zbytek.substr(0, zbytek.find_first_of("/?#"));
    if (autorita.find('@') != std::string_view::npos) {
        return "user information in the address";
    }
    const std::string_view host = autorita.substr(
        0, autorita.rfind(':') == std::string_view::npos || autorita.back() == ']' ? autorita.size()
                                                                                   : autorita.rfind(':'));
    if (host.empty()) {
        return "no host in the address";
    }
    return "";
}

bool PlatneIdKampane(std::string_view id) {
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string BezZnacek(std::string_view text) {
    return pf::ReplaceAll(pf::ReplaceAll(std::string(text), "<", "\u2039"), ">", "\u203A");
}

}  // namespace pondhop::selfpromo
