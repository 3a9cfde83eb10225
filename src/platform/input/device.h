#pragma once
// What the game believes it runs on: platform, form factor, hardware, screen and
// system language, chosen by preset name. The game reads it through pf::Device();
// the runner installs the preset it was asked for, tests install their own.
// Also holds the quit request: quitting ends the frame loop after the current frame.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class RuntimePlatform { Android, IPhone, TvOS, WebPlayer, WindowsStore, LinuxDesktop };

enum class DeviceType { Handheld, Console, Desktop, Unknown };

// Numbers are stable (saved settings and analytics store them).
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

std::string_view PlatformName(RuntimePlatform platform);       // "Android", "LinuxDesktop", ...
std::string_view SystemLanguageName(SystemLanguage language);  // "English", "Czech", ...

// A language from an ISO 639-1 code with optional region and encoding ("cs", "cs_CZ.UTF-8",
// "pt-BR"), or from a SystemLanguageName (any case). Chinese: "zh_TW", "zh_HK", "zh_MO" and
// "zh-Hant" are ChineseTraditional, any other "zh" is ChineseSimplified.
// A number 0…42 is the language of that number. Empty, "C", "POSIX" and unknown codes give nullopt.
std::optional<SystemLanguage> LanguageFromCode(std::string_view code);

// The language the locale variables select, given their values ("" = unset).
// LANGUAGE is a ':' list; its first known entry wins. Otherwise the first set one of
// LC_ALL, LC_MESSAGES, LANG decides; when it names no known language ("C", "POSIX", ...)
// the result is English, as it is when none is set.
SystemLanguage LanguageFromLocaleVariables(std::string_view language, std::string_view lcAll,
                                           std::string_view lcMessages, std::string_view lang);

// LanguageFromLocaleVariables over this process's environment.
SystemLanguage LanguageFromEnvironment();

struct DeviceProfile {
    std::string name;  // preset name, see DeviceProfileNames()
    RuntimePlatform platform = RuntimePlatform::Android;
    DeviceType deviceType = DeviceType::Unknown;
    bool isTelevision = false;
    bool isHeadsetTarget = false;  // a standalone headset with a hand controller
    std::string model;             // hardware model, e.g. "Pacific"
    std::string deviceName;        // the name the user gave the device
    int processorCount = 1;
    int processorFrequencyMHz = 0;  // 0 = unknown
    int systemMemoryMB = 0;
    std::string graphicsApi;  // e.g. "OpenGL ES 3.2"
    int screenWidth = 0;      // pixels
    int screenHeight = 0;     // pixels
    bool gyroSupported = false;
    bool touchSupported = false;
    bool mousePresent = false;
    SystemLanguage language = SystemLanguage::English;
    bool isEditor = false;  // true only where a test says so

    // A preset: "headset" (standalone Android headset "Pacific", the default), "phone"
    // (Android handheld with touch and gyro), "tv" (Android TV box, no touch) or "desktop"
    // (Linux, keyboard and mouse). Its language comes from LanguageFromEnvironment().
    static std::optional<DeviceProfile> ByName(std::string_view name);
};

std::vector<std::string> DeviceProfileNames();  // the presets, default first

// The installed profile; the "headset" preset until SetDevice is called.
const DeviceProfile& Device();
void SetDevice(DeviceProfile profile);

// Asks a handheld for a short vibration; this build has no motor, so requests are counted.
void Vibrate();
int VibrationCount();  // requests since the program started

// The game asks to quit; the frame loop ends after the current frame.
void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();  // the runner at start, tests between cases

}  // namespace pf
