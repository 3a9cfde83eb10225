// Localisation: the language choice, the message variants and forms, the
// complete message table, scene translators and the language drop-down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "ui/dialog_okno.h"
#include "ui/gui_jazyk_vyber.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/gui_lokalizace_text.h"
#include "ui/lokalizace_zpravy.h"

namespace {

using pondhop::GUILokalizaceManager;
using pondhop::RadekZpravy;
using pondhop::SloupecZpravy;

// These are language numbers, while the preference stores a position in the offered list. The two
// are easily mixed up: stored 7 means the eighth entry, Russian (30), whereas language number 7 is
// Czech.
constexpr int32_t kEN = 10, kSK = 32, kCZ = 7, kCN = 6, kSP = 34, kPT = 28, kJP = 22, kRU = 30;
// The order matters, since the stored index counts into this list. It has to match `nabidka` in
// the first test and the options expected of the drop-down.
const char* const kNabidka = "[10, 32, 7, 6, 34, 28, 22, 30]";

// Code points of a UTF-8 text.
std::vector<char32_t> Znaky(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int delka = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three and 0x07 for four.
        char32_t z = delka == 1 ? c : c & (0xFF >> (delka + 1));
        for (int k = 1; k < delka; ++k) {
            z = (z << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(z);
        i += static_cast<size_t>(delka);
    }
    return out;
}

// The text without its rich-text tags and argument places.
std::string BezZnacek(std::string_view s) {
    std::string out;
    bool vZnacce = false;
    for (const char c : s) {
        if (c == '<' || c == '{') {
            vZnacce = true;
        } else if (c == '>' || c == '}') {
            vZnacce = false;
        } else if (!vZnacce) {
            out += c;
        }
    }
    return out;
}

// The search goes on one byte after each hit, so overlapping matches count too: "aa" occurs twice
// in "aaa".
int Pocet(std::string_view s, std::string_view co) {
    int n = 0;
    for (size_t i = s.find(co); i != std::string_view::npos; i = s.find(co, i + 1)) {
        ++n;
    }
    return n;
}

// A test chooses the device language or stores an index first and then calls Spust, because the
// manager picks its language while the scene starts. The preferences live in their own folder and
// survive a new Spust, so a stored index is still there after the reboot. soucasnyJazyk is static
// and is therefore set back around each test.
class LokalizaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        Zarizeni(pf::SystemLanguage::English);
        prefs = pf::PrefDatabase::Open(data.Dir());
        pf::SetCurrentPrefs(prefs.get());
        GUILokalizaceManager::soucasnyJazyk = kEN;
        pondhop::DialogOkno::muzuDalsiDialog = true;
    }
    void TearDown() override {
        scenario.reset();
        // The global pointer is cleared while the database still exists, as `prefs` is freed only
        // with the fixture. The scenario goes before that, so its objects can still reach the
        // preferences while they are torn down.
        pf::SetCurrentPrefs(nullptr);
        GUILokalizaceManager::soucasnyJazyk = kEN;
    }
    // Changes only the language of the desktop profile. A scene already running has made its
    // choice, so call this before Spust.
    static void Zarizeni(pf::SystemLanguage jazyk) {
        pf::DeviceProfile p = *pf::DeviceProfile::ByName("desktop");
        p.language = jazyk;
        pf::SetDevice(p);
    }
    // A scene "Menu" with the manager (`nastaveni` are its extra settings, each followed by ",") and
    // `objekty`.
    void Spust(const std::string& nastaveni = "", const std::string& objekty = "") {
        // `objekty` follows the last object of the array and so has to begin with a comma. As
        // "systemovyJazyk" comes last in the settings, `nastaveni` needs a comma after each entry.
        content.WriteProject({"Init", "Menu"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Menu", R"([
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Dialogy", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "DialogManager"}]},
          {"name": "Lokalizace", "components": [{"type": "GUILokalizaceManager", "settings": {)" +
                                       nastaveni + R"("systemovyJazyk": )" + kNabidka + "}}]}" + objekty +
                                       "]");
        scenario.reset();
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Menu"));
        scenario->Step();
    }

    // Members are destroyed in reverse order, so the scenario and the database are gone before the
    // folders they work on.
    pondhop::test::TempContent content;
    pondhop::test::TempContent data;
    std::unique_ptr<pf::PrefDatabase> prefs;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

TEST_F(LokalizaceTest, TheLanguageComesFromTheStoredIndexOrTheDevice) {
    const std::vector<int32_t> nabidka = {kEN, kSK, kCZ, kCN, kSP, kPT, kJP, kRU};
    // `ulozeny` without a value means that nothing is stored, and then the device language
    // decides. With a value the device is ignored, even when the index does not fit the list.
    struct Pripad {
        std::optional<int> ulozeny;
        std::vector<int32_t> nabidka;
        int32_t zarizeni;
        int32_t ocekavany;
    };
    const Pripad pripady[] = {
        {2, nabidka, kRU, kCZ},            // the stored index wins over the device
        {8, nabidka, kRU, kEN},            // beyond the list: the first entry
        {-1, nabidka, kRU, kEN},           // negative: the first entry
        {0, {}, kRU, kEN},                 // an empty list: English
        {std::nullopt, nabidka, 41, kCN},  // traditional Chinese counts as Chinese
        {std::nullopt, nabidka, 40, kCN},
        {std::nullopt, nabidka, 15, 15},  // German stays German (and shows English messages)
    };
    for (const Pripad& p : pripady) {
        // The key is deleted in each round. Otherwise the cases without a stored index would read
        // the one left by an earlier case.
        pf::Prefs().DeleteKey(GUILokalizaceManager::kKlicJazyk);
        if (p.ulozeny) {
            pf::Prefs().SetInt(GUILokalizaceManager::kKlicJazyk, *p.ulozeny);
        }
        EXPECT_EQ(GUILokalizaceManager::VyberJazyk(p.nabidka, p.zarizeni), p.ocekavany)
            << "stored " << (p.ulozeny ? std::to_string(*p.ulozeny) : "none") << ", device " << p.zarizeni;
    }
}

TEST_F(LokalizaceTest, MessagesFollowTheLanguageOnlyWhenItIsOffered) {
    Zarizeni(pf::SystemLanguage::ChineseTraditional);
    Spust();
    EXPECT_EQ(GUILokalizaceManager::soucasnyJazyk, kCN);
    EXPECT_TRUE(GUILokalizaceManager::CinskyJazyk());
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "关卡\n尚未解锁");

    // VyberJazyk keeps German as the language, but the list does not offer it, so the messages
    // fall back to English.
    Zarizeni(pf::SystemLanguage::German);
    Spust();
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "LEVEL IS\nLOCKED") << "German is not offered";

    // The 7 is an index and selects Russian, the last of the eight entries, not Czech with its
    // language number 7.
    pf::Prefs().SetInt(GUILokalizaceManager::kKlicJazyk, 7);
    Spust(R"("levelJmeno": "Mission",)");
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "МИССИЯ\nЗАБЛОКИРОВАНА");
    // Messages read soucasnyJazyk on each call, so a direct change shows at once without a new
    // boot. The "Mission" setting stays in force.
    GUILokalizaceManager::soucasnyJazyk = kEN;
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "MISSION IS\nLOCKED");
    GUILokalizaceManager::instance->levelJmeno = static_cast<GUILokalizaceManager::LevelJmeno>(2);
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "") << "neither level nor mission";
}

TEST_F(LokalizaceTest, ArgumentsAndAccentsGoWhereEachVariantPutsThem) {
    // Index 6 is the seventh entry, Japanese. Its variant puts the argument in the middle of the
    // sentence, so the name has to be filled in by its place marker and not simply appended.
    pf::Prefs().SetInt(GUILokalizaceManager::kKlicJazyk, 6);  // Japanese
    Spust();
    EXPECT_EQ(GUILokalizaceManager::LokalizaceNeniPodporovanVRMode("GOOGLE VR"),
              "お使いの端末はGOOGLE VRに対応していません。\n\n他のVRモードを選択してください。");
    GUILokalizaceManager::soucasnyJazyk = kEN;
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLandscapeLeft("90"),
              "DEVICE HAS TO BE IN THE LANDSCAPE LEFT MODE!\n(ROTATE 90°)!");
    GUILokalizaceManager::soucasnyJazyk = kSP;
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "EL NIVEL\nESTA BLOQUEADO");
    // The flag is read when a message is built. Spanish then switches from the plain column to the
    // accented one, ESTA to ESTÁ, with the language unchanged.
    GUILokalizaceManager::instance->diakritikaFont = true;
    EXPECT_EQ(GUILokalizaceManager::LokalizaceLMLevelZamcen(), "EL NIVEL\nESTÁ BLOQUEADO");
    GUILokalizaceManager::soucasnyJazyk = kPT;
    EXPECT_EQ(GUILokalizaceManager::LokalizaceOdemceno(), "DESBLOQUEDA");
}

// Goes through the table row by row with the English text as the measure, then calls the message
// methods in each offered language. The first part finds gaps in the data, the second finds a
// method that returns nothing.
TEST_F(LokalizaceTest, EveryMessageIsCompleteInEveryVariant) {
    for (const RadekZpravy& r : pondhop::TabulkaZprav()) {
        const std::string_view en = r.Text(SloupecZpravy::EN);
        for (int s = 0; s < static_cast<int>(SloupecZpravy::Pocet); ++s) {
            const auto sloupec = static_cast<SloupecZpravy>(s);
            const std::string_view t = r.Text(sloupec);
            const std::string kde = std::string(r.klic) + " column " + std::to_string(s);
            ASSERT_FALSE(t.empty()) << kde;
            // A marker lost or doubled in translation would drop the argument or show it twice, so
            // each column needs as many as the English one.
            for (const char* argument : {"{vrJmeno}", "{uhel}"}) {
                EXPECT_EQ(Pocet(t, argument), Pocet(en, argument)) << kde << " " << argument;
            }
            // Opening and closing tags are counted apart, so a translation that lost just one of a
            // pair is caught.
            EXPECT_EQ(Pocet(t, "<color="), Pocet(en, "<color=")) << kde;
            EXPECT_EQ(Pocet(t, "</color>"), Pocet(en, "</color>")) << kde;
        }
        // These four columns may hold nothing but ASCII and the degree sign. The Spanish and
        // Portuguese ones are the variants used while diakritikaFont is off.
        for (const SloupecZpravy bez : {SloupecZpravy::SK, SloupecZpravy::CZ, SloupecZpravy::SPBezDiakritiky,
                                        SloupecZpravy::PTBezDiakritiky}) {
            for (const char32_t z : Znaky(r.Text(bez))) {
                EXPECT_TRUE(z < 0x80 || z == U'°')
                    << r.klic << ": accented letter in column " << static_cast<int>(bez);
            }
        }
        // Both ends of the range belong to it, and one character inside is enough. A text may
        // therefore mix in Latin names or digits and still pass.
        const auto maZnak = [](std::string_view t, char32_t od, char32_t po) {
            for (const char32_t z : Znaky(t)) {
                if (z >= od && z <= po) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(maZnak(r.Text(SloupecZpravy::CN), 0x4E00, 0x9FFF)) << r.klic << ": CN in Chinese script";
        // Japanese passes with kana (3040 to 30FF) or with Chinese characters alone, since a short
        // label may contain no kana.
        EXPECT_TRUE(maZnak(r.Text(SloupecZpravy::JP), 0x3040, 0x30FF) ||
                    maZnak(r.Text(SloupecZpravy::JP), 0x4E00, 0x9FFF))
            << r.klic << ": JP in Japanese script";
        // The tags and markers have to go first: the Latin small letters in "<color=" or "{uhel}"
        // would fail the check for lower case below.
        const std::string ru = BezZnacek(r.Text(SloupecZpravy::RU));
        EXPECT_TRUE(maZnak(ru, 0x0400, 0x04FF)) << r.klic << ": RU in Cyrillic";
        for (const char32_t z : Znaky(ru)) {
            // 0430 to 045F are the small Cyrillic letters, including those beyond the basic
            // Russian alphabet such as ё at 0451.
            EXPECT_FALSE((z >= U'a' && z <= U'z') || (z >= 0x0430 && z <= 0x045F))
                << r.klic << ": RU lower case";
        }
        // True when the English text has no small letters outside its tags: "LEVEL IS\nLOCKED"
        // equals its own upper case, "Level" does not. The cast to unsigned char is needed because
        // toupper is undefined for negative values other than EOF.
        const bool enVelkymi = BezZnacek(en) == [&] {
            std::string u(BezZnacek(en));
            for (char& c : u) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            return u;
        }();
        if (enVelkymi) {
            // Looking for a to z is enough here, as the check above already limits these two
            // columns to ASCII and the degree sign.
            for (const SloupecZpravy s : {SloupecZpravy::SK, SloupecZpravy::CZ}) {
                const std::string t = BezZnacek(r.Text(s));
                for (const char c : t) {
                    EXPECT_FALSE(c >= 'a' && c <= 'z')
                        << r.klic << ": capitals like the English in column " << static_cast<int>(s);
                }
            }
        }
    }
    // Every message method answers in every offered language.
    Spust();
    // The list is kept by hand, so a new message without arguments has to be added here to be
    // covered. The methods with an argument have another signature and do not fit in.
    const std::vector<std::string (*)()> zpravy = {GUILokalizaceManager::LokalizaceRestart,
                                                   GUILokalizaceManager::LokalizaceSelfpromoLoading,
                                                   GUILokalizaceManager::LokalizaceSelfpromoNoInternet,
                                                   GUILokalizaceManager::LokalizaceSelfpromoServerUnavailable,
                                                   GUILokalizaceManager::LokalizaceZarizeniNeniPodporovano,
                                                   GUILokalizaceManager::LokalizaceTroubleVR,
                                                   GUILokalizaceManager::LokalizacePotrebujesGamepad,
                                                   GUILokalizaceManager::LokalizacePotrebujesGyroscope,
                                                   GUILokalizaceManager::LokalizaceVarovaniBezGyra,
                                                   GUILokalizaceManager::LokalizaceHrac,
                                                   GUILokalizaceManager::LokalizaceLMVseMusiBytDohrano,
                                                   GUILokalizaceManager::LokalizaceLMRewardOdemknuti,
                                                   GUILokalizaceManager::LokalizaceLMLevelZamcen,
                                                   GUILokalizaceManager::LokalizaceLMLevelZamcenVR,
                                                   GUILokalizaceManager::LokalizaceProgressReset,
                                                   GUILokalizaceManager::LokalizaceOdemceno,
                                                   GUILokalizaceManager::LokalizaceEPAktivni,
                                                   GUILokalizaceManager::LokalizaceEPDeaktivni,
                                                   GUILokalizaceManager::LokalizaceEPMusisZapnout,
                                                   GUILokalizaceManager::LokalizaceEPNeniKompatibilni,
                                                   GUILokalizaceManager::LokalizaceExtreme,
                                                   GUILokalizaceManager::LokalizaceRewardNeniDustupny,
                                                   GUILokalizaceManager::LokalizaceRewardVRNemam,
                                                   GUILokalizaceManager::LokalizaceBezpecnaKvalitaSnizeno};
    // The manager booted above stays in place and only the static language changes, so no reboot
    // is needed for each language.
    for (const int32_t jazyk : {kEN, kSK, kCZ, kCN, kSP, kPT, kJP, kRU}) {
        GUILokalizaceManager::soucasnyJazyk = jazyk;
        for (size_t i = 0; i < zpravy.size(); ++i) {
            EXPECT_FALSE(zpravy[i]().empty()) << "message " << i << " in language " << jazyk;
        }
        EXPECT_NE(GUILokalizaceManager::LokalizaceLandscapeRight("90").find("90"), std::string::npos);
    }
}

// Entries are applied in list order, and 42 matches any language. In Czech both apply: "A" sets
// the text and size 50, then "B" replaces the text but has no size of its own, so 50 stays.
// VratLokalizaci instead stops at the first match and returns "A". In Japanese only the first
// entry applies, so "/Obrazek" is not hidden.
TEST_F(LokalizaceTest, AnAnyLanguageEntryIsReplacedByALaterExactOneButWinsTheLookup) {
    const std::string text =
        R"(, {"name": "Napis", "components": [{"type": "RectTransform"}, {"type": "Text", "settings": {"text": "PUVODNI"}},
        {"type": "GUILokalizaceText", "settings": {"lokalizace": [
          {"jazyk": [42], "lokalizovanyText": "A", "velikostOverride": 50},
          {"jazyk": [7], "lokalizovanyText": "B", "lineSpaceOverride": 1.5, "schovej": "/Obrazek"}]}}]},
        {"name": "Obrazek"})";
    struct Pripad {
        int index;  // into the offered list
        std::string napis;
        std::string lookup;
        bool obrazek;
    };
    for (const Pripad& p : {Pripad{2, "B", "A", false}, Pripad{6, "A", "A", true}}) {
        pf::Prefs().SetInt(GUILokalizaceManager::kKlicJazyk, p.index);
        Spust("", text);
        // Looked up again in each round, since Spust builds a new scene and the old object is
        // gone.
        pf::GameObject* napis = pf::Find("/Napis");
        ASSERT_NE(napis, nullptr);
        const auto* t = napis->GetComponent<pf::Text>();
        const auto* l = napis->GetComponent<pondhop::GUILokalizaceText>();
        EXPECT_EQ(t->text, p.napis) << "language index " << p.index;
        EXPECT_EQ(t->fontSize, 50) << "the any-language entry was applied on the way";
        EXPECT_TRUE(l->Prelozeno());
        EXPECT_EQ(l->VratLokalizaci("X"), p.lookup);
        EXPECT_EQ(l->VratVelikost(), 50);
        EXPECT_EQ(pf::Find("/Obrazek") != nullptr, p.obrazek);
    }
}

// Setting the drop-down calls ProvedZmenu through onValueChanged. That stores the index, switches
// the language at once, so the restart message is already in Russian, and reloads the scene after
// a delay.
TEST_F(LokalizaceTest, PickingALanguageStoresItShowsTheRestartMessageAndReloadsTwoSecondsLater) {
    Spust("",
          R"(, {"name": "Jazyky", "components": [{"type": "RectTransform"}, {"type": "Dropdown", "settings": {
          "onValueChanged": [{"target": "@jazyky#GUIJazykVyber", "method": "ProvedZmenu"}]}},
          {"type": "GUIJazykVyber", "settings": {"toUpper": true}}], "id": "jazyky"})");
    pf::Dropdown* d = pf::Find("/Jazyky")->GetComponent<pf::Dropdown>();
    EXPECT_EQ(d->options, (std::vector<std::string>{"ENGLISH", "SLOVAK", "CZECH", "CHINESE", "SPANISH",
                                                    "PORTUGUESE", "JAPANESE", "RUSSIAN"}));
    EXPECT_EQ(d->Value(), 0);
    // The capture has to exist before the value is set, because the message is logged during that
    // call.
    pf::LogCapture log;
    pf::Time::SetTimeScale(0.f);  // a pausing panel does not hold the reload
    d->SetValue(7);
    EXPECT_EQ(pf::Prefs().GetInt(GUILokalizaceManager::kKlicJazyk, -1), 7);
    EXPECT_EQ(GUILokalizaceManager::soucasnyJazyk, kRU);
    EXPECT_TRUE(log.Contains("DialogManager: ПРИЛОЖЕНИЕ БУДЕТ ПЕРЕЗАПУЩЕНО"));
    // Kept only to compare addresses. The reload destroys this object, so the pointer must not be
    // followed afterwards.
    const pf::GameObject* pred = pf::Find("/Jazyky");
    scenario->StepSeconds(1.9);
    EXPECT_EQ(pf::Find("/Jazyky"), pred) << "not reloaded yet";
    // 1.9 s and then 2.1 s enclose the delay of two seconds, measured in unscaled time because the
    // time scale is 0.
    scenario->StepSeconds(0.2);
    EXPECT_NE(pf::Find("/Jazyky"), pred) << "the scene was reloaded";
    // TearDown of this fixture does not touch the time scale, so the test sets it back itself.
    pf::Time::SetTimeScale(1.f);
    EXPECT_EQ(pf::Find("/Jazyky")->GetComponent<pf::Dropdown>()->Value(), 7)
        << "the reloaded drop-down shows Russian";
}

}  // namespace
