/*
 * Checks how the device layer picks a language from locale variables or a code, what the built-in
 * device profiles contain, and how the current device and the quit request behave. The language
 * functions are tested with plain arguments, while the profile test goes through the real
 * environment, which a scoped helper changes and restores. The current device and the quit request
 * outlive a single test, so the tests using them either restore the old value or clear it.
 */
#include "platform/input/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pf {
namespace {

TEST(DeviceLanguage, FromLocaleVariables) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    // The rows fix the order of precedence: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, with an
    // empty string counting as not set. LANGUAGE is a colon-separated list in which unknown
    // entries are skipped, so "xx:es" gives Spanish. When nothing is recognised at the end, as
    // with "xx_YY" in LANG alone, the answer is English.
    const Case cases[] = {
        {"", "", "", "cs_CZ.UTF-8", SystemLanguage::Czech},
        {"", "", "", "sk_SK", SystemLanguage::Slovak},
        {"", "", "", "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"", "", "", "zh_HK", SystemLanguage::ChineseTraditional},
        {"", "", "", "zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"", "", "", "zh", SystemLanguage::ChineseSimplified},
        {"", "", "", "pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"", "", "", "sr_RS@latin", SystemLanguage::SerboCroatian},
        {"", "", "", "nb_NO", SystemLanguage::Norwegian},
        {"", "", "", "C", SystemLanguage::English},
        {"", "", "", "POSIX", SystemLanguage::English},
        {"", "", "", "C.UTF-8", SystemLanguage::English},
        {"", "", "", "xx_YY", SystemLanguage::English},
        {"", "", "", "", SystemLanguage::English},
        {"", "", "ja_JP.UTF-8", "cs_CZ.UTF-8", SystemLanguage::Japanese},
        {"", "C", "ja_JP.UTF-8", "cs_CZ.UTF-8", SystemLanguage::English},  // LC_ALL overrides, even as C
        {"", "ru_RU.UTF-8", "", "cs_CZ.UTF-8", SystemLanguage::Russian},
        {"sk:cs", "", "", "en_US.UTF-8", SystemLanguage::Slovak},
        {"xx:es", "", "", "en_US.UTF-8", SystemLanguage::Spanish},  // first known entry
        {"xx", "", "", "cs_CZ.UTF-8", SystemLanguage::Czech},       // nothing known: go on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocaleVariables(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
            << " LANG=" << c.lang;
    }
}

TEST(DeviceLanguage, FromCodeOrName) {
    struct Case {
        const char* code;
        std::optional<SystemLanguage> expected;
    };
    // Unlike the locale lookup, this one has no English fallback: "C", "POSIX", an empty string
    // and unknown codes give no value, so a caller can tell a bad code from English. Case is
    // ignored. The code "zh" means simplified Chinese, while the name "Chinese" is a language of
    // its own.
    const Case cases[] = {
        {"cs", SystemLanguage::Czech},
        {"en", SystemLanguage::English},
        {"sk", SystemLanguage::Slovak},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"es", SystemLanguage::Spanish},
        {"pt-PT", SystemLanguage::Portuguese},
        {"ja", SystemLanguage::Japanese},
        {"ru", SystemLanguage::Russian},
        {"CS", SystemLanguage::Czech},
        {"Czech", SystemLanguage::Czech},
        {"english", SystemLanguage::English},
        {"Chinese", SystemLanguage::Chinese},
        {"ChineseTraditional", SystemLanguage::ChineseTraditional},
        {"xx", std::nullopt},
        {"", std::nullopt},
        {"C", std::nullopt},
        {"POSIX", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromCode(c.code), c.expected) << c.code;
    }
}

TEST(DeviceLanguage, NumbersAndNamesFollowTheEngineList) {
    // The numeric values are fixed here, so inserting or reordering an enum entry fails the test
    // even if every name still matches.
    EXPECT_EQ(static_cast<int>(SystemLanguage::Afrikaans), 0);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Chinese), 6);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Czech), 7);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Japanese), 22);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Slovak), 32);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Czech), "Czech");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    // Every name reads back as its own language, so the name table is in enum order.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(LanguageFromCode(SystemLanguageName(language)), language) << i;
    }
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // All four variables are cleared first, because any of the other three left over from the
    // machine would take precedence over the LANG under test.
    explicit LocaleEnvironment(const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied into a string before `unsetenv`, since the pointer from `getenv`
            // may not survive a change of the environment. No value means the variable was unset,
            // which is kept apart from set but empty.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    // Restoring in the destructor also covers a test that returns early from a failed ASSERT.
    // Entry i of `saved` belongs to entry i of `kNames`, so both loops must walk the names in the
    // same order.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved[i]) {
                setenv(kNames[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

TEST(DeviceProfileTest, PresetsDescribeTheirDevices) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        DeviceType type;
        bool television, headset, touch, gyro, mouse;
    };
    // The five flags follow the order of the fields above. The phone row, for example, has neither
    // television nor headset, has touch and gyro, and has no mouse.
    const Case cases[] = {
        {"headset", RuntimePlatform::Android, DeviceType::Unknown, false, true, false, false, false},
        {"phone", RuntimePlatform::Android, DeviceType::Handheld, false, false, true, true, false},
        {"tv", RuntimePlatform::Android, DeviceType::Console, true, false, false, false, false},
        {"desktop", RuntimePlatform::LinuxDesktop, DeviceType::Desktop, false, false, false, false, true},
    };
    // This must come before the profiles are looked up, since each one is expected to take its
    // language from the environment, here Czech.
    LocaleEnvironment locale("cs_CZ.UTF-8");
    for (const Case& c : cases) {
        std::optional<DeviceProfile> profile = DeviceProfile::ByName(c.name);
        // A fatal check, because the lines below dereference the profile.
        ASSERT_TRUE(profile) << c.name;
        EXPECT_EQ(profile->name, c.name);
        EXPECT_EQ(profile->platform, c.platform) << c.name;
        EXPECT_EQ(profile->deviceType, c.type) << c.name;
        EXPECT_EQ(profile->isTelevision, c.television) << c.name;
        EXPECT_EQ(profile->isHeadsetTarget, c.headset) << c.name;
        EXPECT_EQ(profile->touchSupported, c.touch) << c.name;
        EXPECT_EQ(profile->gyroSupported, c.gyro) << c.name;
        EXPECT_EQ(profile->mousePresent, c.mouse) << c.name;
        EXPECT_EQ(profile->language, SystemLanguage::Czech) << c.name;
        EXPECT_FALSE(profile->isEditor) << c.name;
        EXPECT_GT(profile->screenWidth, 0) << c.name;
        EXPECT_FALSE(profile->graphicsApi.empty()) << c.name;
    }
    EXPECT_EQ(DeviceProfile::ByName("headset")->model, "Pacific");
    // The names are compared as an ordered list, so reordering the presets fails too.
    EXPECT_EQ(DeviceProfileNames(), (std::vector<std::string>{"headset", "phone", "tv", "desktop"}));
    // Profile names are matched with case, unlike language names.
    EXPECT_FALSE(DeviceProfile::ByName("Headset"));
    EXPECT_FALSE(DeviceProfile::ByName(""));
}

TEST(DeviceProfileTest, SetDeviceInstallsTheProfile) {
    // Keeps a full copy of the current profile so that the last line can put it back and later
    // tests in the same process see the original device.
    DeviceProfile before = Device();
    DeviceProfile tv = *DeviceProfile::ByName("tv");
    // Changing a preset after the lookup shows that the installed device carries the edited fields
    // and is not looked up again by name.
    tv.isEditor = true;
    tv.language = SystemLanguage::Slovak;
    SetDevice(tv);
    EXPECT_EQ(Device().name, "tv");
    EXPECT_TRUE(Device().isEditor);
    EXPECT_EQ(Device().language, SystemLanguage::Slovak);
    SetDevice(before);
}

TEST(DeviceProfileTest, QuitRequestStaysUntilCleared) {
    // Starts from a known state, since an earlier test in the process could have left a request
    // behind.
    ClearQuitRequest();
    EXPECT_FALSE(QuitRequested());
    RequestQuit();
    EXPECT_TRUE(QuitRequested());
    // The second read shows that asking does not use up the request; only clearing it does.
    EXPECT_TRUE(QuitRequested());
    ClearQuitRequest();
    EXPECT_FALSE(QuitRequested());
}

}  // namespace
}  // namespace pf
