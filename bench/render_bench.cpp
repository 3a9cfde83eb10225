// Building a frame's draw list on the CPU for each shipped scene, from its
// main camera after a second of play: finding the renderers, resolving
// materials, posing model nodes, culling and grouping into instanced batches.
// The counters give the batches (draw calls of the scene pass) and triangles.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game_types.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/runtime/runtime.h"
#include "render/draw_list.h"

namespace {

constexpr float kDt = 1.f / 60.f;

void BM_BuildDrawList(benchmark::State& state, const std::string& scene) {
    static const bool registered = [] {
        pondhop::RegisterGameTypes(pf::Types());
        return true;
    }();
    (void)registered;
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

}  // namespace
