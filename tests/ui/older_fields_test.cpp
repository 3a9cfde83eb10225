// Fields older scene files used are refused by the loader with an error that
// names the field now holding the value; nothing of the scene is built.

#include <string>

#include "platform/core/log.h"
#include "widget_test_base.h"

namespace {

// Adds nothing to WidgetTest; the suite uses the temporary `content` it inherits. Each check
// builds its own local Scenario, because here Boot is expected to fail.
class OlderFieldsTest : public pondhop::test::WidgetTest {};

TEST_F(OlderFieldsTest, AreRefusedNamingTheCurrentField) {
    // Each row holds a component type, one raw JSON member for its settings, and the dotted path
    // of the field that the error must name.
    const struct {
        const char* komponenta;
        const char* pole;
        const char* nahrada;
    } pripady[] = {
        {"TutorialManager", R"("vypnutiAutomaticky": true)", "autoVypnuti.aktivni"},
        {"TutorialManager", R"("vypnutiCas": 4)", "autoVypnuti.cas"},
        {"TipManager", R"("tipPanel": null)", "komponenty.panel"},
        {"TipManager", R"("text": null)", "komponenty.text"},
        {"GUIOnClickTlacitko", R"("volejKlavesou": true)", "volaniKlavesou.aktivni"},
        {"GUIOnClickTlacitko", R"("klavesaZavolaniJmeno": "Submit")", "volaniKlavesou.klavesaJmeno"},
        {"GUIOnClickTlacitko", R"("tlacitko": null)", "volaniKlavesou.tlacitko"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pole);
        content.WriteProject({"Init", "Stara"});
        content.WriteScene("Init", "[]");
        // `pole` goes in unchanged between the settings braces, so it must be a complete "key":
        // value pair. Row two yields {"type": "TutorialManager", "settings": {"vypnutiCas": 4}}.
        content.WriteScene("Stara", std::string(R"([{"name": "Stary", "components": [{"type": ")") +
                                        p.komponenta + R"(", "settings": {)" + p.pole + "}}]}]");
        pondhop::test::Scenario s(content.Dir());
        pf::LogCapture log;
        EXPECT_FALSE(s.Boot("Stara"));
        EXPECT_TRUE(log.Contains(std::string("no longer read; use \"") + p.nahrada + "\" instead"));
        EXPECT_TRUE(log.Contains(p.komponenta));
        // The object itself is valid, so its absence shows that one refused field stops the whole
        // scene from being built.
        EXPECT_EQ(pf::Find("/Stary"), nullptr);
    }
}

TEST_F(OlderFieldsTest, AnUnknownKeyIsASceneErrorNamingIt) {
    content.WriteProject({"Init", "Klavesa"});
    content.WriteScene("Init", "[]");
    content.WriteScene("Klavesa",
                       R"([{"name": "K", "components": [{"type": "GUIOnClickTlacitko", "settings": {
        "volaniKlavesou": {"aktivni": true, "klavesa": "mezernik"}}}]}])");
    pondhop::test::Scenario s(content.Dir());
    pf::LogCapture log;
    // The key name is checked while the scene loads, so a wrong one fails Boot rather than the
    // first key press.
    EXPECT_FALSE(s.Boot("Klavesa"));
    EXPECT_TRUE(log.Contains("volaniKlavesou.klavesa: unknown key \"mezernik\"")) << log.Lines().front();
}

}  // namespace
