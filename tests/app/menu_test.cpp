// The game's menu, story and outro scenes: the first launch from the boot
// scene plays the story, the back button skips into the level, the locked
// level speaks the system language, and every text of these scenes has a
// translation in all eight languages.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_widgets.h"
#include "support/game_types_once.h"
#include "support/run_pondhop.h"
#include "support/scenario.h"
#include "ui/gui_lokalizace_text.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

const std::string kContent = PONDHOP_CONTENT_DIR;

class MenuTest : public ::testing::Test {
protected:
    // A script of `udalosti` (timeline events) in the data directory; returns its path.
    std::string Skript(const std::string& udalosti) const {
        const std::string jmeno = "vstup.json";
        data.Write(jmeno, R"({"format": "pondhop-input/1", "events": [)" + udalosti + "]}");
        return data.Dir() + "/" + jmeno;
    }
    std::string Data() const { return " --data-dir " + data.Dir(); }

    pondhop::test::TempContent data;  // a fresh install
};

TEST_F(MenuTest, TheFirstLaunchPlaysTheStoryAndTheBackButtonSkipsIntoTheLevel) {
    const std::string skript = Skript(R"({"frame": 10, "click": "/Canvas/Hlavni menu Panel/Hrat"},
        {"frame": 20, "click": "/Canvas/Levely Panel/Level 1"},
        {"frame": 120, "controller": "Back", "press": true})");
    const RunResult r = RunPondhop("--headless --frames 200 --input " + skript + Data());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t soucasny = r.output.find("LS Nastavuji soucasny level: Platform_01");
    const size_t pribeh = r.output.find("LS: Nacitam scenu Story");
    const size_t preskok = r.output.find("EngineStory: preskakuji pribeh");
    const size_t level = r.output.find("Nacitam scenu: Platform_01");
    ASSERT_NE(soucasny, std::string::npos) << r.output;
    ASSERT_NE(pribeh, std::string::npos) << r.output;
    ASSERT_NE(preskok, std::string::npos) << r.output;
    ASSERT_NE(level, std::string::npos) << r.output;
    EXPECT_LT(soucasny, pribeh);
    EXPECT_LT(pribeh, preskok);
    EXPECT_LT(preskok, level);
    const RunResult prefs = RunPondhop("prefs list" + Data());
    EXPECT_NE(prefs.output.find("prvniNacteniLM\tint\t1"), std::string::npos) << prefs.output;
}

TEST_F(MenuTest, ALockedLevelSpeaksTheSystemLanguage) {
    const std::string skript = Skript(R"({"frame": 10, "click": "/Canvas/Hlavni menu Panel/Hrat"},
        {"frame": 20, "click": "/Canvas/Levely Panel/Level 2"})");
    const RunResult r = RunPondhop("--headless --frames 40 --language 30 --input " + skript + Data());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("DialogManager: УРОВЕНЬ\nЗАБЛОКИРОВАН"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("LS Nastavuji"), std::string::npos) << r.output;
}

// Every text the menu, the story and the outro show carries a translator
// with all seven other languages and a fallback for any language.
TEST(MenuTexts, EveryShownTextHasATranslationInEveryLanguage) {
    pondhop::test::RegisterGameTypesOnce();
    pf::SetDevice(*pf::DeviceProfile::ByName("desktop"));
    for (const char* scena : {"Menu", "Story", "Vse_Splneno"}) {
        pondhop::test::Scenario s(kContent);
        ASSERT_TRUE(s.Boot(scena)) << scena;
        s.Step(4);  // the stand-in boot scenes, then the scene again
        ASSERT_EQ(pf::SceneManager::ActiveSceneName(), scena);
        int prelozenych = 0;
        for (const pf::Text* t : pf::FindObjectsOfType<pf::Text>(true)) {
            const pf::GameObject& o = t->GetGameObject();
            // Numbers, percentages and results are written by code; the title is a name; the
            // language drop-down names each language as the system does.
            const bool cislo = t->text.find_first_not_of("0123456789.% x") == std::string::npos;
            const pf::Transform* rodic = o.GetTransform().Parent();
            const bool jazyky = rodic && rodic->GetGameObject().GetComponent<pf::Dropdown>();
            if (o.SceneName() != scena || t->text.empty() || cislo || jazyky || t->text == "PONDHOP") {
                continue;
            }
            const auto* l = o.GetComponent<pondhop::GUILokalizaceText>();
            ASSERT_NE(l, nullptr) << scena << ": \"" << t->text << "\" on " << o.Name()
                                  << " has no translator";
            for (const int32_t jazyk : {32, 7, 6, 40, 41, 34, 28, 22, 30, 42}) {
                bool ma = false;
                for (const auto& p : l->lokalizace) {
                    ma = ma || (std::find(p.jazyk.begin(), p.jazyk.end(), jazyk) != p.jazyk.end() &&
                                !p.lokalizovanyText.empty());
                }
                EXPECT_TRUE(ma) << scena << ": \"" << t->text << "\" lacks language " << jazyk;
            }
            ++prelozenych;
        }
        EXPECT_GT(prelozenych, 0) << scena;
    }
}

// With every level completed the menu shows the total time, its words in
// the current language.
TEST(MenuTexts, TheTotalTimeReadsInTheCurrentLanguage) {
    pondhop::test::RegisterGameTypesOnce();
    pf::DeviceProfile zarizeni = *pf::DeviceProfile::ByName("desktop");
    zarizeni.language = pf::SystemLanguage::Czech;
    pf::SetDevice(zarizeni);
    std::unique_ptr<pf::PrefDatabase> prefs = pf::PrefDatabase::OpenInMemory();
    pf::SetCurrentPrefs(prefs.get());
    // Every level record of the shipped content completed in 20 s.
    std::ifstream sluzby(kContent + "/include/sluzby_behu.json");
    const nlohmann::json zaznamy =
        nlohmann::json::parse(sluzby)["objects"][0]["components"][0]["settings"]["level"];
    ASSERT_GT(zaznamy.size(), 0u);
    for (const nlohmann::json& level : zaznamy) {
        const std::string klic = level["EPP"].get<std::string>();
        pf::SecurePrefs().SetInt(klic, 1);
        pf::SecurePrefs().SetFloat(klic + "_skore", 20.f);
    }
    const std::string soucet = ">" + std::to_string(20 * zaznamy.size()) + "<";
    {
        pondhop::test::Scenario s(kContent);
        ASSERT_TRUE(s.Boot("Menu"));
        s.Step(4);
        ASSERT_EQ(pf::SceneManager::ActiveSceneName(), "Menu");
        const pf::Transform* celkem = pf::Find("/Canvas")->GetTransform().Find("Levely Panel/Celkovy Cas");
        ASSERT_NE(celkem, nullptr);
        const std::string text = celkem->GetGameObject().GetComponent<pf::Text>()->text;
        EXPECT_NE(text.find("CELKOVY CAS JE"), std::string::npos) << text;
        EXPECT_NE(text.find(soucet), std::string::npos) << text;
        EXPECT_NE(text.find("SEKUND"), std::string::npos) << text;
    }
    pf::SetCurrentPrefs(nullptr);
}

}  // namespace
