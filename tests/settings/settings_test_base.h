#pragma once
// Shared set-up of the settings tests: an in-memory preference database,
// the class-wide state of a fresh program run, a content folder with short
// silent clips, and a one-scene runtime built from an objects array.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/render/audio.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "settings/hudba_manager.h"
#include "settings/hudba_spoustec.h"
#include "settings/kvalita_manager.h"
#include "settings/kvalita_system.h"
#include "support/game_types_once.h"
#include "support/scenario.h"
#include "ui/gui_lokalizace_manager.h"
#include "vr/vr_system.h"

namespace pondhop::test {

// `seconds` of 8-bit mono silence at 8 kHz, as a RIFF/WAVE file.
inline std::string TichyWav(double seconds) {
    const auto put = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
        }
    };
    const auto frames = static_cast<uint32_t>(seconds * 8000);
    std::string body = "WAVEfmt ";
    put(body, 16, 4);
    put(body, 1, 2);
    put(body, 1, 2);
    put(body, 8000, 4);
    put(body, 8000, 4);
    put(body, 1, 2);
    put(body, 8, 2);
    body += "data";
    put(body, frames, 4);
    body.append(frames, static_cast<char>(0x80));
    std::string file = "RIFF";
    put(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypesOnce();
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        prefs = pf::PrefDatabase::OpenInMemory();
        pf::SetCurrentPrefs(prefs.get());
        NovyBeh();
        content.Write("assets/audio/a.wav", TichyWav(1.0));
        content.Write("assets/audio/b.wav", TichyWav(1.5));
        content.Write("assets/audio/c.wav", TichyWav(0.5));
    }
    void TearDown() override {
        scenario.reset();
        pf::SetCurrentPrefs(nullptr);
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
    }

    // Class-wide values as at a program start; the stored preferences stay.
    void NovyBeh() {
        scenario.reset();
        pf::Screen::Reset();
        pf::RenderSettings::Current() = pf::RenderSettings{};
        pf::AudioListener::SetVolume(1.f);
        KvalitaSystem::init = false;
        KvalitaSystem::_presetQualitySettings = true;
        KvalitaManager::extreme = false;
        HudbaManager::posledniKolekce = "null";
        HudbaSpoustec::predchoziHlasitostOverride = -1.f;
        VR_System::vr = VR_System::VR::Vypnuto;
    }

    // Writes a project of one scene "Test" holding `objekty` and boots it.
    Scenario& Spust(const std::string& objekty, uint32_t seed = 0) {
        scenario.reset();
        content.WriteProject({"Init", "Test"});
        content.WriteScene("Init", "[]");
        content.WriteScene("Test", objekty);
        scenario = std::make_unique<Scenario>(content.Dir(), seed);
        const pf::Status stav = scenario->Boot("Test");
        EXPECT_TRUE(stav) << stav.reason;
        for (const auto& e : scenario->Errors()) {
            ADD_FAILURE() << e;
        }
        return *scenario;
    }

    template <class T>
    static T& Na(const std::string& path) {
        pf::GameObject* o = pf::Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    TempContent content;
    std::unique_ptr<pf::PrefDatabase> prefs;
    std::unique_ptr<Scenario> scenario;
};

}  // namespace pondhop::test
