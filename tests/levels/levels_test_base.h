#pragma once
// Shared set-up of the level tests: a real preference database in a
// temporary data directory, class-wide state of a fresh program run, and a
// content folder the test fills.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/level_spousteni_ingame.h"
#include "levels/nacti_scenu.h"
#include "levels/nacti_scenu_init.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "settings/kvalita_system.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace pondhop::test {

class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        OpenPrefs();
        NovyBeh();
        pf::Analytics::ClearEvents();
    }
    void TearDown() override {
        scenario.reset();
        pf::SetCurrentPrefs(nullptr);
    }

    // Class-wide values reset as at a program start; the stored preferences stay.
    void NovyBeh() {
        scenario.reset();
        NactiScenuInit::init = false;
        NactiScenu::provedPouzeJednouProvedeno.clear();
        LevelSpousteniIngame::restartDalsiVolej = false;
        KvalitaSystem::init = false;
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void OpenPrefs() {
        pf::SetCurrentPrefs(nullptr);
        prefs = pf::PrefDatabase::Open(data.Dir());
        pf::SetCurrentPrefs(prefs.get());
    }
    Scenario& Spust(const std::string& scena = "") {
        scenario = std::make_unique<Scenario>(content.Dir());
        const pf::Status stav = scenario->Boot(scena);
        EXPECT_TRUE(stav) << stav.reason;
        return *scenario;
    }
    static std::string Aktivni() { return pf::SceneManager::ActiveSceneName(); }

    TempContent content;
    TempContent data;  // the data directory of the preference database
    std::unique_ptr<pf::PrefDatabase> prefs;
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
