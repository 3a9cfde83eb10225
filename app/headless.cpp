#include <chrono>
#include <cmath>
#include <iostream>

#include "commands.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/format.h"
#include "platform/input_timeline.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene_queue.h"
#include "platform/store_service.h"

namespace pondhop {

namespace {
constexpr float kFrameStep = 1.f / 60.f;  // simulated seconds per headless frame
constexpr int kDefaultFrames = 600;
}  // namespace

int RunHeadless(const Options& o) {
    if (!o.logFile.empty() && !pf::SetLogFile(o.logFile)) {
        return 2;
    }
    auto device = pf::DeviceProfile::ByName(o.device);
    if (!device) {
        std::cerr << "pondhop: unknown device \"" << o.device << "\" (headset, phone, tv, desktop)\n";
        return 2;
    }
    if (!o.language.empty()) {
        auto language = pf::LanguageFromCode(o.language);
        if (!language) {
            std::cerr << "pondhop: unknown language \"" << o.language << "\"\n";
            return 2;
        }
        device->language = *language;
    }
    device->isEditor = o.editor;
    pf::SetDevice(*device);
    pf::ClearQuitRequest();

    const std::filesystem::path dataDir = o.dataDir.empty() ? pf::DefaultDataDir() : std::filesystem::path(o.dataDir);
    const std::filesystem::path secret = o.secretFile.empty() ? dataDir / "secret.key" : std::filesystem::path(o.secretFile);
    auto prefs = pf::PrefDatabase::Open(dataDir, secret);
    pf::SetCurrentPrefs(prefs.get());
    pf::Analytics::SetDataDir(dataDir);
    pf::StoreSettings store;
    store.deepLink = o.deepLink;
    pf::StoreService::Configure(store);

    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(o.contentDir, o.seed, errors);
    if (!runtime) {
        for (const auto& e : errors) {
            pf::Log(e);
        }
        pf::SetCurrentPrefs(nullptr);
        return 1;
    }
    std::optional<pf::InputTimeline> timeline;
    if (!o.inputFile.empty()) {
        auto load = pf::InputTimeline::Load(o.inputFile);
        if (!load.timeline) {
            pf::SetCurrentPrefs(nullptr);
            return 2;
        }
        timeline = std::move(load.timeline);
        runtime->GetInput().AddSource(*timeline);
    }

    int frames = kDefaultFrames;
    if (o.frames >= 0) {
        frames = o.frames;
    } else if (o.seconds >= 0) {
        frames = static_cast<int>(std::ceil(o.seconds / static_cast<double>(kFrameStep) - 1e-9));
    }

    const auto wallStart = std::chrono::steady_clock::now();
    int exitCode = 0;
    int ran = 0;
    if (!runtime->Boot(o.scene)) {
        exitCode = 1;
    } else {
        for (; ran < frames && !pf::QuitRequested(); ++ran) {
            runtime->Frame(kFrameStep);
        }
        if (pf::detail::AnySceneLoadFailed()) {
            exitCode = 1;
        }
    }
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    if (timeline) {
        runtime->GetInput().RemoveSource(*timeline);
    }
    runtime.reset();
    const double simulated = ran * static_cast<double>(kFrameStep);
    const double fps = wallMs > 0 ? ran / (wallMs / 1000.0) : 0.0;
    // Wall time and speed vary between machines; they come last so the rest of the log stays comparable.
    pf::Log("headless: " + std::to_string(ran) + " frames, " + pf::FormatFixed(simulated, 3) + " s simulated, " +
            pf::FormatFixed(wallMs, 1) + " ms wall, " + pf::FormatFixed(fps, 0) + " frames/s");
    pf::SetCurrentPrefs(nullptr);
    pf::SetLogFile("");
    return exitCode;
}

}  // namespace pondhop
