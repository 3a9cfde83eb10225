#pragma once
// Shared set-up of the frog tests: a clean preference store and VR state,
// a level scene, and moving the frog's capsule.

#include <gtest/gtest.h>

#include <memory>

#include "frog/platform_ovladani.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics.h"
#include "support/game_types_once.h"
#include "support/level_scene.h"
#include "vr/vr_system.h"

namespace pondhop::test {

class FrogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
        VR_System::vr = VR_System::VR::Vypnuto;
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        pf::Analytics::ClearEvents();
    }

    void Spust(const UrovenNastaveni& u) {
        ZapisUroven(content, u);
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
    }
    template <class T>
    T& Na(const char* cesta) {
        return *pf::Find(cesta)->GetComponent<T>();
    }
    PlatformOvladani& Zabka() { return *PlatformOvladani::instance; }
    // Moves the frog's capsule to `kam` and lets a physics step see it.
    void PosunZabku(pf::Vector3 kam) {
        pf::CharacterController& kapsle = *Zabka().komponenty.controller;
        kapsle.Move(kam - kapsle.GetTransform().Position());
        scenario->Step(2);
    }

    TempContent content;
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
