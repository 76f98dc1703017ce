// The headless simulation speed in multiples of real time: game seconds per wall second while the built-in player
// plays whole runs (crashes, revive offers, menu stages and intros included). Target: 1,000 or more.
//
// Saves go to the writer thread, as in the runner (a slow or busy disk then never holds up a frame; without it the
// main thread waited for about 150 flushes of the profile and preferences over the session, a tenth of the span on
// a quiet disk and more than a third while other programs wrote).
//
// x_real_time: over the whole span played; median_run_x: the median over the runs that ended (each run's own span,
// from its start to game over); cpu_x_real_time: game seconds per second of the main thread's CPU time (the
// simulation's own cost, whatever else the machine runs). run_ms / between_ms: the wall time of the frames in a run
// and of the frames between runs (game-over tally, revive offer, menus, intros), with their frame counts.

#include "RunBench.h"

#include <ctime>

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_RunSimulationSpeed(benchmark::State& state) {
    RunBench::Prepare(true);
    engine::Files::SetBackgroundWrites(true);
    const int64_t playFrames = (RunBench::Smoke() ? 30 : 600) * 60;
    RunBench::SaveFolder folder;
    RunBench::ForgetProcessState(folder.path());
    engine::Engine eng(nullptr, RunBench::Options(true, folder.path()));
    AutoPlaySession session;
    if (!session.Boot(RunBench::Seed)) {
        state.SkipWithError("the game did not start");
        return;
    }
    RunBench::SkipTutorial();
    session.AttachPlayer();
    double wall = 0, cpu = 0, game = 0;
    // Wall seconds and frames in runs [1] and between them [0].
    double phaseWall[2] = {0, 0};
    int64_t phaseFrames[2] = {0, 0};
    for (auto _ : state) {
        const int64_t frame0 = engine::Time::frameCount();
        const double cpu0 = ThreadCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        auto last = t0;
        for (int64_t f = 0; f < playFrames; ++f) {
            eng.Step();
            session.watcher().Poll();
            const auto now = std::chrono::steady_clock::now();
            const int phase = session.watcher().inRun() ? 1 : 0;
            phaseWall[phase] += std::chrono::duration<double>(now - last).count();
            ++phaseFrames[phase];
            last = now;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ThreadCpuSeconds() - cpu0;
        // The headless step is a fixed 1/60 s.
        game += static_cast<double>(engine::Time::frameCount() - frame0) / 60.0;
    }
    std::vector<double> perRun;
    for (const RunResult& r : session.results())
        perRun.push_back(r.simulationSpeed());
    std::sort(perRun.begin(), perRun.end());
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["median_run_x"] = perRun.empty() ? 0 : perRun[perRun.size() / 2];
    state.counters["cpu_x_real_time"] = cpu > 0 ? game / cpu : 0;
    state.counters["game_s"] = game;
    state.counters["runs_ended"] = static_cast<double>(perRun.size());
    state.counters["run_ms"] = phaseWall[1] * 1000;
    state.counters["run_frames"] = static_cast<double>(phaseFrames[1]);
    state.counters["between_ms"] = phaseWall[0] * 1000;
    state.counters["between_frames"] = static_cast<double>(phaseFrames[0]);
    // As at quit: what is queued is written.
    engine::Files::SetBackgroundWrites(false);
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
}

} // namespace

BENCHMARK(BM_RunSimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);
