// A whole frame of a run in a 540x960 window through the GL renderer (software GL under Xvfb in CI), the
// built-in player playing: logic, animation with posed bones, culling, drawing and presenting. Target: 16.7 ms or
// less; draws per frame reported, and the resident memory of the window build (target: 150 MB or less). Skipped
// without a DISPLAY or when the window cannot be opened.
//
// Only frames of a live run are timed; crashes, the revive offer and the menu stage are stepped untimed.

#include "RunBench.h"

#include "engine/render/RenderSystem.h"

#if __has_include(<SDL.h>)
#define RUNNER_BENCH_WINDOW 1
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"
#else
#define RUNNER_BENCH_WINDOW 0
#endif

namespace {

constexpr int WarmUpFrames = 120;

void BM_RunRenderFrame(benchmark::State& state) {
#if !RUNNER_BENCH_WINDOW
    state.SkipWithError("this build has no window backend");
    return;
#else
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (start Xvfb)");
        return;
    }
    RunBench::Prepare(false);
    RunBench::SaveFolder folder;
    RunBench::ForgetProcessState(folder.path());
    const engine::EngineOptions opt = RunBench::Options(false, folder.path());
    engine::SdlPlatform::Settings settings;
    settings.vsync = false;
    settings.limitFrameRate = false;
    auto platform = engine::SdlPlatform::Create(opt, settings);
    if (!platform) {
        state.SkipWithError("the window could not be opened");
        return;
    }
    engine::Engine eng(std::move(platform), opt);
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    auto gl = std::make_unique<engine::GlRenderDevice>();
    if (!rs || !gl->ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    rs->SetDevice(std::move(gl));
    AutoPlaySession session;
    if (!RunBench::StartRun(
            eng, session, state, RunBench::InRun, [] {}, WarmUpFrames))
        return;

    RunBench::FrameTimes times;
    times.Reserve(static_cast<size_t>(state.max_iterations));
    double draws = 0;
    for (auto _ : state) {
        while (!RunBench::InRun() && !eng.quitRequested()) {
            eng.Step();
            session.watcher().Poll();
        }
        const double ms = RunBench::TimedStep(eng);
        session.watcher().Poll();
        times.Add(ms);
        state.SetIterationTime(ms * 1e-3);
        draws = std::max(draws, static_cast<double>(rs->stats().drawCalls));
    }
    times.Report(state);
    state.counters["draws"] = draws;
    // The window build's resident memory: the most it held, and what it holds at the end of the run frames.
    state.counters["peak_MB"] = RunBench::StatusMegabytes("VmHWM");
    state.counters["rss_MB"] = RunBench::StatusMegabytes("VmRSS");
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
#endif
}

} // namespace

BENCHMARK(BM_RunRenderFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(RunBench::Smoke() ? 60 : 1200);
