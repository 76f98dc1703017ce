// Start-up to the first frame of a run, headless, as the runner starts: a new engine, the first scene and the
// loading screen, the run scene built by code, then the menu stage until the built-in player's tap has started a
// run. Target: under 300 ms.
//
// scene_ms: to the end of the run scene's first frame (start-up proper, without the menu stage and its tap);
// menu_frames: the frames from there to the run's first.
// FirstStart: an empty save folder, so every clip is synthesised (a player's very first start); it runs once, first,
// so it also pays for making the world's models. LaterStart: the profile and the clips come from the save folder, as
// on every start after the first (the models are already made in this process).
// Saves go to the writer thread from the engine's making on, as in the runner (on the main thread the first start
// waited for about 24 flushes of the profile, the preferences and the services' files, 80 ms on a busy disk).

#include "RunBench.h"

namespace {

// One save folder for the process: a later start finds the profile and the clip cache the earlier ones left.
const RunBench::SaveFolder& folder() {
    static const RunBench::SaveFolder f;
    return f;
}

void startToRun(benchmark::State& state, bool firstInstall) {
    RunBench::Prepare(true);
    double sceneMs = 0;
    int64_t frames = 0, menuFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (firstInstall) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(folder().path(), ec))
                std::filesystem::remove_all(entry.path(), ec);
        }
        RunBench::ForgetProcessState(folder().path());
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        engine::Engine eng(nullptr, RunBench::Options(true, folder().path()));
        // As the runner does once its engine stands: saves go to the writer thread.
        engine::Files::SetBackgroundWrites(true);
        AutoPlaySession session;
        if (!session.Boot(RunBench::Seed)) {
            state.SkipWithError("the game did not start");
            return;
        }
        sceneMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const int64_t sceneFrame = engine::Time::frameCount();
        session.AttachPlayer();
        if (!RunBench::StepUntil(eng, session, RunBench::InRun, 60 * 30)) {
            state.SkipWithError("no run started within 30 s of the menu stage");
            return;
        }
        frames = engine::Time::frameCount();
        menuFrames = frames - sceneFrame;

        state.PauseTiming();
        // As at quit: what is queued is written.
        engine::Files::SetBackgroundWrites(false);
        eng.Shutdown();
        state.ResumeTiming();
    }
    state.counters["scene_ms"] = benchmark::Counter(sceneMs, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["menu_frames"] = static_cast<double>(menuFrames);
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
