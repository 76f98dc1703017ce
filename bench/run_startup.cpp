// Start-up to the first frame of a run, headless, as the runner starts: a new engine, the first scene and the
// loading screen, the run scene built by code, then the menu stage until the built-in player's tap has started a
// run. Target: under 300 ms.
//
// scene_ms: to the end of the run scene's first frame (start-up proper, without the menu stage and its tap).
// FirstStart: an empty clip cache, so every clip is synthesised (a player's very first start); it runs once, first,
// so it also pays for making the world's models. LaterStart: the clips come from the cache, as on every start after
// the first (the models are already made in this process).

#include "RunBench.h"

#include "foundation/ClipCache.h"

namespace {

void startToRun(benchmark::State& state, bool emptyCache) {
    RunBench::Prepare(true);
    double sceneMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunBench::SaveFolder folder;
        RunBench::ForgetProcessState(folder.path());
        if (emptyCache) ClipCache::Clear();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        engine::Engine eng(nullptr, RunBench::Options(true, folder.path()));
        AutoPlaySession session;
        if (!session.Boot(RunBench::Seed)) {
            state.SkipWithError("the game did not start");
            return;
        }
        sceneMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        session.AttachPlayer();
        if (!RunBench::StepUntil(eng, session, RunBench::InRun, 60 * 30)) {
            state.SkipWithError("no run started within 30 s of the menu stage");
            return;
        }
        frames = engine::Time::frameCount();

        state.PauseTiming();
        eng.Shutdown();
        state.ResumeTiming();
    }
    state.counters["scene_ms"] = sceneMs;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
}

void BM_FirstStartToRun(benchmark::State& state) {
    startToRun(state, true);
}
void BM_LaterStartToRun(benchmark::State& state) {
    startToRun(state, false);
}

} // namespace

BENCHMARK(BM_FirstStartToRun)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LaterStartToRun)->Unit(benchmark::kMillisecond)->Iterations(RunBench::Smoke() ? 1 : 5);
