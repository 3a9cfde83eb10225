// Building a frame's draw list on the CPU for each shipped scene, from its
// main camera after a second of play: finding the renderers, resolving
// materials, posing model nodes, culling and grouping into instanced batches.
// The counters give the batches (draw calls of the scene pass) and triangles.
//
// Drawn frames (BM_DrawLanes, BM_DrawObjects) need a display: run them under
// `xvfb-run -a -s "-screen 0 1280x720x24"` for Mesa's software renderer. Each
// iteration is one whole frame: the runtime's frame, the drawing and a
// glFinish, so the GPU's work counts too. Without a display they are skipped.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game_types.h"
#include "object_grid.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/runtime/runtime.h"
#include "render/draw_list.h"
#include "render/gl_renderer.h"
#include "render/window.h"

namespace {

constexpr float kDt = 1.f / 60.f;

void RegisterOnce() {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
}

void BM_BuildDrawList(benchmark::State& state, const std::string& scene) {
    RegisterOnce();
    pf::LogCapture quiet;
    pf::Screen::SetSize(1280, 720);
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
    if (!runtime || !runtime->Boot(scene)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    for (int i = 0; i < 60; ++i) {
        runtime->Frame(kDt);
    }
    pf::Camera* camera = pf::Camera::Main();
    if (!camera) {
        state.SkipWithError("the scene has no main camera");
        return;
    }
    const pf::Transform& t = camera->GetTransform();
    pf::ViewDesc view;
    view.viewProjection = pf::Mat4::Perspective(camera->fieldOfView, camera->Aspect(), camera->nearClipPlane,
                                                camera->farClipPlane) *
                          pf::Mat4::View(t.Position(), t.Rotation());
    view.eye = t.Position();
    view.forward = t.Forward();
    view.cullingMask = camera->cullingMask;
    pf::MeshLibrary library;
    pf::DrawList list;
    for (auto _ : state) {
        pf::BuildDrawList(library, view, list);
        benchmark::DoNotOptimize(list.batches.data());
    }
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["shadowBatches"] = static_cast<double>(list.shadowCasters.size());
    state.counters["triangles"] = static_cast<double>(list.triangles);
}
BENCHMARK_CAPTURE(BM_BuildDrawList, Platform_01, std::string("Platform_01"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildDrawList, Benchmark, std::string("Benchmark"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildDrawList, Menu, std::string("Menu"))->Unit(benchmark::kMicrosecond);

// One window and renderer for every drawn benchmark; null without a display.
struct Display {
    std::unique_ptr<pf::Window> window;
    std::unique_ptr<pf::Renderer> renderer;
};

Display* OpenDisplay() {
    static Display display = [] {
        Display d;
        pf::WindowSettings settings;
        settings.title = "render_bench";
        d.window = pf::Window::Open(settings).window;
        if (d.window) {
            d.renderer = pf::CreateGlRenderer(PONDHOP_UI_FONT).renderer;
        }
        return d;
    }();
    return display.renderer ? &display : nullptr;
}

void DrawFrames(benchmark::State& state, pf::Runtime& runtime, Display& display) {
    int width = 0, height = 0;
    display.window->DrawableSize(width, height);
    pf::Screen::SetSize(width, height);
    for (int i = 0; i < 10; ++i) {  // meshes uploaded, shaders warm
        runtime.Frame(kDt);
        display.renderer->DrawFrame(width, height);
    }
    glFinish();
    for (auto _ : state) {
        runtime.Frame(kDt);
        display.renderer->DrawFrame(width, height);
        glFinish();
    }
    const pf::FrameStats stats = display.renderer->LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// Copies every drawn mesh of the loaded level `lanes - 1` times side by side
// (along the level's narrower axis), as static objects without behaviour.
void CopyLanes(int lanes) {
    std::vector<pf::MeshRenderer*> originals = pf::FindObjectsOfType<pf::MeshRenderer>();
    if (originals.empty()) {
        return;
    }
    pf::Vector3 lo = originals.front()->GetTransform().Position(), hi = lo;
    for (pf::MeshRenderer* r : originals) {
        const pf::Vector3 p = r->GetTransform().Position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const bool alongX = hi.x - lo.x < hi.z - lo.z;
    const float width = (alongX ? hi.x - lo.x : hi.z - lo.z) + 4.f;
    for (int lane = 1; lane < lanes; ++lane) {
        const float offset = width * static_cast<float>(lane);
        for (pf::MeshRenderer* r : originals) {
            const pf::Transform& t = r->GetTransform();
            pf::GameObject& copy = pf::GameObject::Create(r->Name() + " lane " + std::to_string(lane));
            copy.SetLayer(r->GetGameObject().Layer());
            copy.GetTransform().SetPositionAndRotation(
                t.Position() + (alongX ? pf::Vector3{offset, 0.f, 0.f} : pf::Vector3{0.f, 0.f, offset}),
                t.Rotation());
            copy.GetTransform().SetLocalScale(t.LossyScale());
            auto& mesh = copy.AddComponent<pf::MeshRenderer>();
            mesh.shape = r->shape;
            mesh.material = r->material;
            mesh.SetEnabled(r->Enabled());
        }
    }
}

// Platform_01 with its drawn meshes copied into `lanes` lanes.
void BM_DrawLanes(benchmark::State& state) {
    Display* display = OpenDisplay();
    if (!display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    RegisterOnce();
    pf::LogCapture quiet;
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
    if (!runtime || !runtime->Boot("Platform_01")) {
        state.SkipWithError("Platform_01 does not load");
        return;
    }
    for (int i = 0; i < 60; ++i) {
        runtime->Frame(kDt);
    }
    CopyLanes(static_cast<int>(state.range(0)));
    state.counters["renderers"] = static_cast<double>(pf::FindObjectsOfType<pf::MeshRenderer>().size());
    DrawFrames(state, *runtime, *display);
}
BENCHMARK(BM_DrawLanes)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The scaling scene of frame_bench drawn: 100 … 10,000 objects, seen from
// above its corner so that most of it is in view.
void BM_DrawObjects(benchmark::State& state) {
    Display* display = OpenDisplay();
    if (!display) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    pf::LogCapture quiet;
    std::vector<std::string> errors;
    auto runtime = pf::Runtime::Create(PONDHOP_CONTENT_DIR, 1, errors);
    if (!runtime) {
        state.SkipWithError("the content does not load");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    pondhop::bench::BuildObjectGrid(count);
    pf::GameObject& eye = pf::GameObject::Create("Camera");
    eye.SetTag("MainCamera");
    const float side = std::sqrt(static_cast<float>(count / 2)) * 2.f;
    eye.GetTransform().SetPosition({-side * 0.2f, side * 0.6f, -side * 0.2f});
    eye.GetTransform().SetRotation(pf::Quaternion::Euler(40.f, 45.f, 0.f));
    eye.AddComponent<pf::Camera>().farClipPlane = side * 4.f;
    DrawFrames(state, *runtime, *display);
    state.counters["per_object"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawObjects)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
