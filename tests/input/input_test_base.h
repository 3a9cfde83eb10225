#pragma once
// Shared set-up of the input tests: a device profile chosen per test (the
// previous one restored afterwards), VR off, a clean preference store, and a
// one-scene level driven by a scripted input timeline.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/device.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/services/analytics.h"
#include "platform/services/xr.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "vr/vr_system.h"

namespace pondhop::test {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        puvodni = pf::Device();
        for (const pf::PrefEntry& e : pf::Prefs().List()) {
            pf::Prefs().DeleteKey(e.key);
        }
        VR_System::vr = VR_System::VR::Vypnuto;
        pf::Analytics::ClearEvents();
    }
    void TearDown() override {
        scenario.reset();
        VR_System::vr = VR_System::VR::Vypnuto;
        pf::Time::SetTimeScale(1.f);
        pf::SetDevice(puvodni);
        pf::Screen::Reset();
        pf::detail::ResetXr(pf::XrProfile::For(pf::Device()));
    }

    // Installs `zarizeni` with `vr` as the VR mode, boots a scene "Level" of
    // `objekty` (a JSON array text) and feeds it `udalosti` (a JSON array text).
    void Spust(const pf::DeviceProfile& zarizeni, VR_System::VR vr, const std::string& objekty,
               const std::string& udalosti = "[]") {
        scenario.reset();  // a test may start several runs; the previous one ends first
        pf::SetDevice(zarizeni);
        pf::Screen::Reset();
        pf::detail::ResetXr(pf::XrProfile::For(zarizeni));
        VR_System::vr = vr;
        content.WriteProject({"Init", "Level"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Level", objekty);
        auto load = pf::InputTimeline::FromJson(
            pf::Json::parse(R"({"format": "pondhop-input/1", "events": )" + udalosti + "}"), "vstup.json");
        ASSERT_TRUE(load.timeline) << load.errors.front();
        timeline.emplace(std::move(*load.timeline));
        scenario = std::make_unique<Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Level"));
        scenario->Runtime().GetInput().AddSource(*timeline);
    }
    void Spust(const char* zarizeni, VR_System::VR vr, const std::string& objekty,
               const std::string& udalosti = "[]") {
        Spust(*pf::DeviceProfile::ByName(zarizeni), vr, objekty, udalosti);
    }
    // Steps until the frame counter reaches `snimek`.
    void Do(uint64_t snimek) {
        while (pf::Time::FrameCount() < snimek) {
            scenario->Step();
        }
    }
    template <class T>
    T& Na(const char* cesta) {
        return *pf::Find(cesta)->GetComponent<T>();
    }

    pf::DeviceProfile puvodni;
    TempContent content;
    std::optional<pf::InputTimeline> timeline;  // outlives the scenario that polls it
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
