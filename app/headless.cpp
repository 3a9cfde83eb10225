/*
 * Plays the game without a window: Session::Start prepares the runtime, Boot starts it on the
 * chosen scene, and a loop steps it until the frame count is reached or a quit is requested. Each
 * step is a fixed 1/60 s, so simulated time depends on the number of frames and not on the speed
 * of the machine.
 */
#include <chrono>
#include <cmath>

#include "commands.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_queue.h"
#include "session.h"

namespace pondhop {

namespace {
constexpr float kFrameStep = 1.f / 60.f;  // simulated seconds per headless frame
constexpr int kDefaultFrames = 600;
}  // namespace

int RunHeadless(const Options& o) {
    int exitCode = 0;
    auto session = Session::Start(o, exitCode);
    if (!session) {
        return exitCode;
    }
    pf::Runtime& runtime = session->GetRuntime();
    session->StartRecording();

    int frames = kDefaultFrames;
    if (o.frames >= 0) {
        frames = o.frames;
    } else if (o.seconds >= 0) {
        // Rounds up to whole frames: 0.02 s is about 1.2 steps and gives 2 frames. Subtracting
        // 1e-9 keeps a quotient a hair above a whole number from costing an extra frame.
        frames = static_cast<int>(std::ceil(o.seconds / static_cast<double>(kFrameStep) - 1e-9));
    }

    const auto wallStart = std::chrono::steady_clock::now();
    int ran = 0;
    if (!runtime.Boot(o.scene)) {
        exitCode = 1;
    } else {
        for (; ran < frames && !pf::QuitRequested(); ++ran) {
            runtime.Frame(kFrameStep);
        }
        // A scene can also fail to load after Boot has succeeded, so this is asked once the loop
        // is over.
        if (pf::detail::AnySceneLoadFailed()) {
            exitCode = 1;
        }
    }
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    session->EndRuntime();
    const double simulated = ran * static_cast<double>(kFrameStep);
    const double fps = wallMs > 0 ? ran / (wallMs / 1000.0) : 0.0;
    // Wall time and speed vary between machines; they come last so the rest of the log stays comparable.
    pf::Log("headless: " + std::to_string(ran) + " frames, " + pf::FormatFixed(simulated, 3) +
            " s simulated, " + pf::FormatFixed(wallMs, 1) + " ms wall, " + pf::FormatFixed(fps, 0) +
            " frames/s");
    return exitCode;
}

}  // namespace pondhop
