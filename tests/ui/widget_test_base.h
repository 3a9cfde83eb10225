#pragma once
// Shared set-up of the interface widget tests: a scene of the test's own
// objects on a fresh preference database, stepped frame by frame, with
// scripted input events and the device and VR mode the test chooses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/konfiguruj_joysticky_nastaveni.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/services/xr.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace pondhop::test {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        Zarizeni("desktop");
        pf::Time::SetTimeScale(1.f);
        VR_System::vr = VR_System::VR::Vypnuto;
        pf::ClearQuitRequest();
        prefs = pf::PrefDatabase::Open(data.Dir());
        pf::SetCurrentPrefs(prefs.get());
    }
    void TearDown() override {
        scenario.reset();
        pf::SetCurrentPrefs(nullptr);
        pf::Time::SetTimeScale(1.f);
        VR_System::vr = VR_System::VR::Vypnuto;
        pf::ClearQuitRequest();
    }

    // Installs a device preset and the headset state it implies.
    static void Zarizeni(const char* jmeno) { Zarizeni(*pf::DeviceProfile::ByName(jmeno)); }
    static void Zarizeni(const pf::DeviceProfile& profil) {
        pf::SetDevice(profil);
        pf::detail::ResetXr(pf::XrProfile::For(profil));
    }
    // Boots a scene "Widgety" holding `objekty` (a JSON array text) and steps one frame.
    void Spust(const std::string& objekty) {
        scenario.reset();
        content.WriteProject({"Init", "Widgety"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Widgety", objekty);
        scenario = std::make_unique<Scenario>(content.Dir());
        const pf::Status stav = scenario->Boot("Widgety");
        ASSERT_TRUE(stav) << stav.reason;
        scenario->Step();
    }
    // Applies `udalost` (a timeline event without its frame, e.g. "button": "Submit", "press": true)
    // on the next frame, stepping `snimku` frames.
    void Stiskni(const std::string& udalost, int snimku = 2) {
        const std::string snimek = std::to_string(pf::Time::FrameCount() + 1);
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": [{"frame": )" + snimek + ", " +
                            udalost + "}]}"),
            "vstup.json");
        ASSERT_TRUE(load.timeline) << (load.errors.empty() ? "" : load.errors[0]);
        scenario->Runtime().GetInput().AddSource(*load.timeline);
        scenario->Step(snimku);
        scenario->Runtime().GetInput().RemoveSource(*load.timeline);
    }
    static void Schema(KonfigurujJoystickyNastaveni::TypOvladani typ) {
        KonfigurujJoystickyNastaveni::instance->SetOvladani(typ);
    }
    // An object by absolute path, inactive ones included.
    static pf::GameObject& O(const std::string& cesta) {
        const size_t lomitko = cesta.find('/', 1);
        const std::string jmeno =
            cesta.substr(1, lomitko == std::string::npos ? std::string::npos : lomitko - 1);
        pf::GameObject* koren = nullptr;
        for (pf::GameObject* o : pf::RootObjects()) {
            koren = !koren && o->Name() == jmeno ? o : koren;
        }
        EXPECT_TRUE(koren) << cesta;
        if (lomitko == std::string::npos) {
            return *koren;
        }
        pf::Transform* t = koren->GetTransform().Find(cesta.substr(lomitko + 1));
        EXPECT_TRUE(t) << cesta;
        return t->GetGameObject();
    }
    template <class T>
    static T& Na(const std::string& cesta) {
        T* c = O(cesta).GetComponent<T>();
        EXPECT_TRUE(c) << cesta;
        return *c;
    }

    TempContent content;
    TempContent data;
    std::unique_ptr<pf::PrefDatabase> prefs;
    std::unique_ptr<Scenario> scenario;
};

// The control-scheme holder every widget scene carries.
inline constexpr const char* kSchema =
    R"({"name": "Schema", "components": [{"type": "KonfigurujJoystickyNastaveni"}]})";

}  // namespace pondhop::test
