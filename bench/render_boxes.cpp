// Cost of a frame of 2,000 lit boxes at 540x960: culling and sorting alone (headless), and drawn through the
// GL renderer in a real window (software GL under Xvfb; skipped without a DISPLAY).

#include "BenchWindow.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Boxes in a 20 x 100 grid ahead of the camera, three materials, fog on.
void buildBoxes() {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = 30;
    engine::RenderSettings::fogEndDistance = 250;
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 6, -10});
    camGo->transform()->SetRotation(engine::Quaternion::Euler(10, 0, 0));
    auto* cam = camGo->AddComponent<engine::Camera>();
    // The last row stands at z = 297, about 307 ahead of the camera at z = -10, so the far plane
    // at 400 cuts no box off, while the rows beyond 250 lie past the fog's end.
    cam->farClipPlane = 400;
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    auto mesh = engine::Mesh::Box();
    std::shared_ptr<engine::Material> mats[3] = {engine::Material::Create("Lit", engine::Color(0.8f, 0.2f, 0.1f)),
                                                 engine::Material::Create("Lit", engine::Color(0.2f, 0.6f, 0.2f)),
                                                 engine::Material::Create("Lit", engine::Color(0.3f, 0.3f, 0.8f))};
    for (int i = 0; i < 2000; ++i) {
        auto* go = engine::GameObject::Create("box");
        // The remainder picks the column, centred on x = 0, and the integer division picks the
        // row: box 45 is in column 5 of row 2, at x = (5 - 9.5) * 2 = -9 and z = 6.
        go->transform()->SetPosition({(i % 20 - 9.5f) * 2.0f, 0.5f, (i / 20) * 3.0f});
        go->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        // Consecutive boxes never share a material, so creation order is not already grouped by
        // material.
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mats[i % 3]);
    }
}

void frameCounter(benchmark::State& state) {
    // The rate flag divides the value by the measured CPU time and the invert flag flips the
    // result: 500 frames in 2 s give 0.5 / 2 = 0.25, reported as 4 ms.
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_RenderBoxesHeadless(benchmark::State& state) {
    engine::Log::SetConsole(false);
    {
        engine::Engine eng;
        buildBoxes();
        // One frame is stepped before timing, keeping first-frame work out of the measurement.
        eng.Step();
        for (auto _ : state)
            eng.Step();
        state.counters["draws"] = eng.GetSystem<engine::RenderSystem>()->stats().drawCalls;
        frameCounter(state);
    }
    // The fog settings are static and outlive the engine, so they are reset once the block above
    // has destroyed it.
    engine::RenderSettings::Reset();
}
BENCHMARK(BM_RenderBoxesHeadless)->Unit(benchmark::kMillisecond);

static void BM_RenderBoxesGL(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::EngineOptions opt;
    opt.headless = false;
    {
        BenchWindow window;
        // Returning here skips the reset below, which is harmless because buildBoxes has not yet
        // changed the settings.
        if (!window.Open(state, opt)) return;
        engine::Engine& eng = *window.engine;
        engine::RenderSystem* rs = window.rs;
        buildBoxes();
        eng.Step();
        for (auto _ : state)
            eng.Step();
        state.counters["draws"] = rs->stats().drawCalls;
        frameCounter(state);
    }
    engine::RenderSettings::Reset();
}
BENCHMARK(BM_RenderBoxesGL)->Unit(benchmark::kMillisecond);
