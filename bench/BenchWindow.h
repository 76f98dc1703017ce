#pragma once
// The window benchmarks' window: the options' size, no vsync and no frame limit (frames as fast as they draw), and
// the GL renderer in the render system. RUNNER_BENCH_WINDOW says whether this build has the window backend.

#if __has_include(<SDL.h>)
#define RUNNER_BENCH_WINDOW 1

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

struct BenchWindow {
    std::unique_ptr<engine::Engine> engine;
    engine::RenderSystem* rs = nullptr;
    engine::GlRenderDevice* device = nullptr;

    // fixedFrameSeconds > 0 steps frames of that length, so that every build draws the same pictures. False, with
    // the benchmark skipped and why, without a display, a window or a GL context.
    bool Open(benchmark::State& state, const engine::EngineOptions& opt, double fixedFrameSeconds = 0) {
        if (!std::getenv("DISPLAY")) {
            state.SkipWithError("no DISPLAY (start Xvfb)");
            return false;
        }
        engine::SdlPlatform::Settings settings;
        settings.vsync = false;
        settings.limitFrameRate = false;
        settings.fixedFrameSeconds = fixedFrameSeconds;
        // Another window opening on the display takes the focus, and a run that followed it would pause and then
        // play a different run from there.
        settings.followFocus = false;
        auto platform = engine::SdlPlatform::Create(opt, settings);
        if (!platform) {
            state.SkipWithError("the window could not be opened");
            return false;
        }
        engine = std::make_unique<engine::Engine>(std::move(platform), opt);
        rs = engine->GetSystem<engine::RenderSystem>();
        auto gl = std::make_unique<engine::GlRenderDevice>();
        if (!rs || !gl->ok()) {
            state.SkipWithError("no GL context");
            return false;
        }
        device = gl.get();
        rs->SetDevice(std::move(gl));
        return true;
    }
};

#else
#define RUNNER_BENCH_WINDOW 0
#endif
