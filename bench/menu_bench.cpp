// The headless start of the game's own content up to the first frame of the
// menu, on a fresh install with the Russian system language, so every menu
// text is translated: the boot scene's services and decision, then the menu
// with its panels, launchers and translators.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game_types.h"
#include "levels/nacti_scenu.h"
#include "levels/nacti_scenu_init.h"
#include "platform/core/type_registry.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene.h"
#include "settings/kvalita_system.h"
#include "vr/vr_system.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kSnimkuDoMenu = 3;  // the decision, the menu loaded at the end of frame 2, its first frame

void BM_BootToMenu(benchmark::State& state) {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
    pf::DeviceProfile zarizeni = *pf::DeviceProfile::ByName("headset");
    zarizeni.language = pf::SystemLanguage::Russian;
    pf::SetDevice(zarizeni);
    for (auto _ : state) {
        // Class-wide values as at a program start.
        pondhop::NactiScenuInit::init = false;
        pondhop::NactiScenu::provedPouzeJednouProvedeno.clear();
        pondhop::KvalitaSystem::init = false;
        pondhop::VR_System::vr = pondhop::VR_System::VR::Vypnuto;
        std::unique_ptr<pf::PrefDatabase> prefs = pf::PrefDatabase::OpenInMemory();
        pf::SetCurrentPrefs(prefs.get());
        std::vector<std::string> errors;
        auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
        if (!runtime || !runtime->Boot("Init")) {
            state.SkipWithError("the content does not boot");
            break;
        }
        for (int i = 0; i < kSnimkuDoMenu; ++i) {
            runtime->Frame(kDt);
        }
        if (pf::SceneManager::ActiveSceneName() != "Menu") {
            state.SkipWithError("the menu was not reached");
            break;
        }
        runtime.reset();
        pf::SetCurrentPrefs(nullptr);
    }
}
BENCHMARK(BM_BootToMenu)->Unit(benchmark::kMillisecond);

}  // namespace
