#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "commands.h"
#include "platform/core/application.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/render/audio.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_queue.h"
#include "render/gl_renderer.h"
#include "render/sdl_audio.h"
#include "render/sdl_input.h"
#include "render/window.h"
#include "session.h"

namespace pondhop {

namespace {

constexpr float kScreenshotStep = 1.f / 60.f;  // the headless clock, so --input timelines line up
constexpr float kLongestStep = 0.25f;          // (s) a stalled frame counts as no more than this
constexpr int kScreenshotFrames = 1;           // when --frames is not given

// The number of frames to run; -1 = until the window closes or the game quits.
int FrameLimit(const Options& o) {
    if (o.frames >= 0) {
        return o.frames;
    }
    if (o.seconds >= 0) {
        return static_cast<int>(std::ceil(o.seconds / static_cast<double>(kScreenshotStep) - 1e-9));
    }
    return o.screenshot.empty() ? -1 : kScreenshotFrames;
}

int Play(const Options& o, pf::Window& window, pf::Renderer& renderer, Session& session) {
    pf::Runtime& runtime = session.GetRuntime();
    // A screenshot is drawn from the scripted input alone, so it is the same on every machine.
    const bool live = o.screenshot.empty();
    // A recording plays on the headless clock and screen (one 1/60 s step per
    // frame, the device's screen size), so `--headless --input` replays it
    // frame for frame; the picture is scaled to the window.
    const bool recording = !o.recordFile.empty();
    pf::SdlInput devices(pf::Device().isHeadsetTarget);
    if (live) {
        runtime.GetInput().AddSource(devices);
        session.StartRecording();
        auto audio = pf::OpenSdlAudio();
        if (audio.output) {
            pf::SetAudioOutput(std::move(audio.output));
        } else {
            pf::Log("window: no sound (" + audio.error + ")");
        }
    }
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    if (!recording) {
        pf::Screen::SetSize(width, height);
    }

    // Chosen on the command line: they hold for the run, over the game's own quality settings.
    if (o.quality >= 0) {
        pf::Screen::PinQualityLevel(o.quality);
    }
    if (o.antiAliasing >= 0) {
        pf::Screen::PinAntiAliasing(o.antiAliasing);
    }
    int exitCode = 0;
    int ran = 0;
    double drawSeconds = 0;  // wall time spent drawing and presenting frames
    const int limit = std::max(FrameLimit(o), live ? -1 : 1);  // a screenshot needs one drawn frame
    if (!runtime.Boot(o.scene)) {
        exitCode = 1;
    } else {
        auto last = std::chrono::steady_clock::now();
        bool open = true;
        while (open && (limit < 0 || ran < limit) && !pf::QuitRequested()) {
            open = window.PumpEvents([&](const SDL_Event& e) {
                if (live) {
                    devices.Queue(e);
                }
            });
            window.DrawableSize(width, height);
            devices.SetViewSize(width, height);
            if (recording) {
                devices.SetScreenSize(pf::Screen::Width(), pf::Screen::Height());
            } else {
                pf::Screen::SetSize(width, height);
            }
            if (live) {
                window.ApplyCursor();
            }
            if (recording) {
                // Vsync may run faster than 60 Hz: the game must not.
                std::this_thread::sleep_until(last + std::chrono::duration<double>(kScreenshotStep));
            }
            const auto now = std::chrono::steady_clock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            runtime.Frame(live && !recording ? std::clamp(real, 0.f, kLongestStep) : kScreenshotStep);
            renderer.SetOneEyeMirror(window.OneEyeMirror());
            const auto drawStart = std::chrono::steady_clock::now();
            renderer.DrawFrame(width, height);
            ++ran;
            if (!live && ran == limit) {
                const std::string error =
                    pf::WritePng(o.screenshot, width, height, window.ReadPixels(width, height));
                if (!error.empty()) {
                    pf::Log("window: " + error);
                    exitCode = 1;
                } else {
                    pf::Log("window: screenshot " + o.screenshot + " (" + std::to_string(width) + "x" +
                            std::to_string(height) + ") after " + std::to_string(ran) + " frames");
                    const pf::FrameStats s = renderer.LastFrameStats();
                    pf::Log("render: " + std::to_string(s.drawCalls) + " draw calls, " +
                            std::to_string(s.triangles) + " triangles, scene " +
                            std::to_string(s.sceneWidth) + "x" + std::to_string(s.sceneHeight) + ", " +
                            std::to_string(s.samples) + " samples, shadow map " +
                            std::to_string(s.shadowMapSize) + ", " + std::to_string(s.views) +
                            " view(s), draw list " + pf::FloatToText(static_cast<float>(s.buildMs)) + " ms");
                }
            }
            window.Present();
            drawSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - drawStart).count();
        }
        if (pf::detail::AnySceneLoadFailed()) {
            exitCode = 1;
        }
    }
    if (live) {
        runtime.GetInput().RemoveSource(devices);
    }
    session.EndRuntime();
    pf::SetAudioOutput(nullptr);
    pf::Log("window: " + std::to_string(ran) + " frames");
    if (!live && ran > 0) {
        pf::Log("render: mean frame " + pf::FloatToText(static_cast<float>(drawSeconds * 1000.0 / ran)) +
                " ms to draw and present");
    }
    return exitCode;
}

// Without a display a plain start plays the first level's scripted solution
// (content/demo/<level>.json), so the main command still shows the game
// working. It runs on a throw-away data directory: the player's progress and
// best times are not touched.
constexpr const char* kDemoLevel = "Platform_01";
constexpr double kDemoSeconds = 20;

struct Demo {
    Options options;
    std::filesystem::path dataDir;
};

std::optional<Demo> DemoOptions(const Options& o) {
    const std::string input = o.contentDir + "/demo/" + kDemoLevel + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(input, ec)) {
        return std::nullopt;
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "pondhop-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    Demo d{o, pattern};
    d.options.scene = kDemoLevel;
    d.options.inputFile = input;
    d.options.dataDir = pattern;
    d.options.secretFile.clear();
    if (d.options.frames < 0 && d.options.seconds < 0) {
        d.options.seconds = kDemoSeconds;
    }
    return d;
}

}  // namespace

int RunWindow(const Options& o) {
    pf::WindowSettings settings;
    settings.title = pf::CurrentApplication().title;
    if (!o.recordFile.empty()) {
        // The window keeps the shape of the device's screen, which a recording plays on.
        if (auto device = pf::DeviceProfile::ByName(o.device); device && device->screenWidth > 0) {
            settings.height = std::max(1, settings.width * device->screenHeight / device->screenWidth);
        }
    }
    settings.allowOffscreen = !o.screenshot.empty();
    auto opened = pf::Window::Open(settings);
    if (!opened.window) {
        if (!o.screenshot.empty()) {
            std::cerr << "pondhop: cannot take a screenshot: " << opened.error << "\n";
            return 1;
        }
        if (o.scene.empty() && o.inputFile.empty()) {
            if (auto demo = DemoOptions(o)) {
                std::cout << "pondhop: " << opened.error << "; playing the " << kDemoLevel
                          << " demo headless instead\n"
                          << std::flush;
                const int code = RunHeadless(demo->options);
                std::error_code ec;
                std::filesystem::remove_all(demo->dataDir, ec);
                return code;
            }
        }
        std::cout << "pondhop: " << opened.error << "; running headless instead\n" << std::flush;
        return RunHeadless(o);
    }
    auto created = pf::CreateGlRenderer(PONDHOP_UI_FONT);
    if (!created.renderer) {
        std::cerr << "pondhop: the renderer could not start: " << created.error << "\n";
        return 1;
    }
    int exitCode = 0;
    auto session = Session::Start(o, exitCode);
    if (!session) {
        return exitCode;
    }
    return Play(o, *opened.window, *created.renderer, *session);
}

}  // namespace pondhop
