/*
 * Describes the device the game runs on and its language, and keeps a quit flag and a vibration
 * count. DeviceProfile::ByName builds one of four fixed profiles and adds the language found in
 * the locale variables; Device returns the installed profile, which is the headset until SetDevice
 * replaces it. Language lookup goes from the environment through LanguageFromLocaleVariables to
 * LanguageFromCode, which tries a number, then a name, then a locale code. The installed profile,
 * the flag and the count are shared by the whole process.
 */
#include "platform/input/device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace pf {
namespace {

// clang-format off
// Indexed by SystemLanguage.
constexpr std::array<std::string_view, 43> kLanguageNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan",
    "Chinese", "Czech", "Danish", "Dutch", "English", "Estonian",
    "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
    "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean",
    "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian",
    "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish",
    "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};
// clang-format on

struct IsoCode {
    // Kept in lower case, because LanguageFromCode compares it with the lowered language part of
    // the locale.
    std::string_view code;
    SystemLanguage language;
};

// ISO 639-1 codes (and the old ones some systems still report: iw, in). Chinese is
// resolved separately because the region decides the script.
constexpr IsoCode kIsoCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which bytes above 127 become where char is signed.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "zh_TW.UTF-8" -> language "zh", rest "tw"; "zh-Hant-TW" -> "zh", "hant-tw".
std::pair<std::string, std::string> SplitLocale(std::string_view code) {
    std::string lowered = Lower(code);
    // Drops the encoding and the modifier, so "ca_ES@valencia" becomes "ca_es". With neither
    // present, find_first_of gives npos and substr keeps the whole text.
    lowered = lowered.substr(0, lowered.find_first_of(".@"));
    std::size_t sep = lowered.find_first_of("_-");
    if (sep == std::string::npos) {
        return {lowered, ""};
    }
    // Splits at the first separator; later ones stay in the rest.
    return {lowered.substr(0, sep), lowered.substr(sep + 1)};
}

// Looks at the start of the rest alone: "tw" and "hant-tw" are Traditional, while "cn", an empty
// rest and "hans-hk" give Simplified.
SystemLanguage ChineseFor(std::string_view rest) {
    for (std::string_view traditional : {"tw", "hk", "mo", "hant"}) {
        if (rest.substr(0, traditional.size()) == traditional) {
            return SystemLanguage::ChineseTraditional;
        }
    }
    return SystemLanguage::ChineseSimplified;
}

// Walks a colon-separated list in order of preference and takes the first entry that is known:
// "xx:de:en" gives German. Empty entries match nothing and are passed over.
std::optional<SystemLanguage> FromLanguageList(std::string_view list) {
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        if (auto language = LanguageFromCode(list.substr(0, colon))) {
            return language;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        list.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

// The four builders set what is particular to their device and leave the other fields as
// DeviceProfile constructs them. The language is filled in by ByName afterwards.
DeviceProfile Headset() {
    DeviceProfile p;
    p.name = "headset";
    p.platform = RuntimePlatform::Android;
    p.deviceType = DeviceType::Unknown;  // neither a handheld nor a console
    p.isHeadsetTarget = true;
    p.model = "Pacific";
    p.deviceName = "Pacific";
    p.processorCount = 8;
    p.systemMemoryMB = 6144;
    p.graphicsApi = "OpenGL ES 3.2";
    p.screenWidth = 3664;
    p.screenHeight = 1920;
    return p;
}

DeviceProfile Phone() {
    DeviceProfile p;
    p.name = "phone";
    p.platform = RuntimePlatform::Android;
    p.deviceType = DeviceType::Handheld;
    p.model = "Handset";
    p.deviceName = "Phone";
    p.processorCount = 8;
    p.processorFrequencyMHz = 2400;
    p.systemMemoryMB = 4096;
    p.graphicsApi = "OpenGL ES 3.2";
    p.screenWidth = 2340;
    p.screenHeight = 1080;
    p.gyroSupported = true;
    p.touchSupported = true;
    return p;
}

DeviceProfile Television() {
    DeviceProfile p;
    p.name = "tv";
    p.platform = RuntimePlatform::Android;
    p.deviceType = DeviceType::Console;
    p.isTelevision = true;
    p.model = "TV Box";
    p.deviceName = "Living Room";
    p.processorCount = 4;
    p.systemMemoryMB = 2048;
    p.graphicsApi = "OpenGL ES 3.1";
    p.screenWidth = 1920;
    p.screenHeight = 1080;
    return p;
}

DeviceProfile Desktop() {
    DeviceProfile p;
    p.name = "desktop";
    p.platform = RuntimePlatform::LinuxDesktop;
    p.deviceType = DeviceType::Desktop;
    p.model = "PC";
    p.deviceName = "desktop";
    p.processorCount = 8;
    p.processorFrequencyMHz = 3000;
    p.systemMemoryMB = 16384;
    p.graphicsApi = "OpenGL 4.6";
    p.screenWidth = 1920;
    p.screenHeight = 1080;
    p.mousePresent = true;
    return p;
}

// Built on first use, so the default profile takes its language from the environment at that
// moment. The dereference relies on "headset" being a name that ByName knows.
DeviceProfile& Installed() {
    static DeviceProfile profile = *DeviceProfile::ByName("headset");
    return profile;
}

// Stays set until ClearQuitRequest is called.
bool quitRequested = false;
int vibrations = 0;

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhone:
            return "IPhone";
        case RuntimePlatform::TvOS:
            return "TvOS";
        case RuntimePlatform::WebPlayer:
            return "WebPlayer";
        case RuntimePlatform::WindowsStore:
            return "WindowsStore";
        case RuntimePlatform::LinuxDesktop:
            return "LinuxDesktop";
    }
    // Reached by values outside the listed cases. Without a default label, compilers can warn when
    // a new platform is not handled above.
    return "Unknown";
}

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value turns into a huge index, so the one bounds check covers both ends.
    auto index = static_cast<std::size_t>(language);
    return index < kLanguageNames.size() ? kLanguageNames[index] : "Unknown";
}

std::optional<SystemLanguage> LanguageFromCode(std::string_view code) {
    // One or two digits are taken as an index into the languages: "10" is English and "43" is past
    // the end, so it gives no result. The length limit also keeps std::stoi within range; "100"
    // goes on to the lookups below and finds nothing.
    if (!code.empty() && code.size() <= 2 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int number = std::stoi(std::string(code));
        if (number <= static_cast<int>(SystemLanguage::Unknown)) {
            return static_cast<SystemLanguage>(number);
        }
        return std::nullopt;
    }
    std::string lowered = Lower(code);
    // Full names match in any case, so "german" works. "unknown" is an entry too and returns
    // Unknown, not an empty result. Plain Chinese comes from its name or number alone, as "zh"
    // codes pick a script below.
    for (std::size_t i = 0; i < kLanguageNames.size(); ++i) {
        if (Lower(kLanguageNames[i]) == lowered) {
            return static_cast<SystemLanguage>(i);
        }
    }
    auto [language, rest] = SplitLocale(code);
    if (language == "zh") {
        return ChineseFor(rest);
    }
    // The region plays no part here: "pt_BR" and "pt_PT" both give Portuguese.
    for (const IsoCode& iso : kIsoCodes) {
        if (iso.code == language) {
            return iso.language;
        }
    }
    return std::nullopt;
}

SystemLanguage LanguageFromLocaleVariables(std::string_view language, std::string_view lcAll,
                                           std::string_view lcMessages, std::string_view lang) {
    // A list without a known language falls through to the other variables: "xx" with lang "fr_FR"
    // gives French.
    if (!language.empty()) {
        if (auto fromList = FromLanguageList(language)) {
            return *fromList;
        }
    }
    // The first variable that is not empty decides, even if its value is unknown. With lcAll "C"
    // and lang "de_DE" the result is English, not German.
    for (std::string_view value : {lcAll, lcMessages, lang}) {
        if (!value.empty()) {
            return LanguageFromCode(value).value_or(SystemLanguage::English);
        }
    }
    return SystemLanguage::English;
}

SystemLanguage LanguageFromEnvironment() {
    // Unset and empty variables look the same to the caller. The views point into the
    // environment's own storage and are used up before this function returns.
    auto get = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    return LanguageFromLocaleVariables(get("LANGUAGE"), get("LC_ALL"), get("LC_MESSAGES"), get("LANG"));
}

// Names are matched exactly, including case; others give an empty result.
std::optional<DeviceProfile> DeviceProfile::ByName(std::string_view name) {
    std::optional<DeviceProfile> profile;
    if (name == "headset") {
        profile = Headset();
    } else if (name == "phone") {
        profile = Phone();
    } else if (name == "tv") {
        profile = Television();
    } else if (name == "desktop") {
        profile = Desktop();
    } else {
        return std::nullopt;
    }
    // Read anew on each call, so profiles built at different times can differ in language if the
    // environment changed.
    profile->language = LanguageFromEnvironment();
    return profile;
}

std::vector<std::string> DeviceProfileNames() {
    // Has to list the same names that ByName accepts, as neither is derived from the other.
    return {"headset", "phone", "tv", "desktop"};
}

const DeviceProfile& Device() {
    return Installed();
}

void SetDevice(DeviceProfile profile) {
    // Assigns into the same static object, so a reference obtained earlier from Device shows the
    // new profile.
    Installed() = std::move(profile);
}

// Just counts the request; VibrationCount reports the total since the process started.
void Vibrate() {
    ++vibrations;
}

int VibrationCount() {
    return vibrations;
}

// Raises the flag and returns; the caller goes on running, and whoever polls QuitRequested has to
// act on it.
void RequestQuit() {
    quitRequested = true;
}

bool QuitRequested() {
    return quitRequested;
}

void ClearQuitRequest() {
    quitRequested = false;
}

}  // namespace pf
