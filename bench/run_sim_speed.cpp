// The headless simulation speed in multiples of real time: game seconds per wall second while the built-in player
// plays whole runs (crashes, revive offers, menu stages and intros included). Target: 1,000 or more.
//
// x_real_time: over the whole span played; median_run_x: the median over the runs that ended (each run's own span,
// from its start to game over).

#include "RunBench.h"

namespace {

void BM_RunSimulationSpeed(benchmark::State& state) {
    RunBench::Prepare(true);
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
    double wall = 0, game = 0;
    // Wall seconds and frames by phase: before the first run starts, in runs, between runs.
    double phaseWall[3] = {0, 0, 0};
    int64_t phaseFrames[3] = {0, 0, 0};
    for (auto _ : state) {
        const int64_t frame0 = engine::Time::frameCount();
        const auto t0 = std::chrono::steady_clock::now();
        bool started = false;
        auto last = t0;
        for (int64_t f = 0; f < playFrames; ++f) {
            eng.Step();
            session.watcher().Poll();
            const auto now = std::chrono::steady_clock::now();
            started = started || session.watcher().inRun();
            const int phase = !started ? 0 : session.watcher().inRun() ? 1 : 2;
            phaseWall[phase] += std::chrono::duration<double>(now - last).count();
            ++phaseFrames[phase];
            last = now;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The headless step is a fixed 1/60 s.
        game += static_cast<double>(engine::Time::frameCount() - frame0) / 60.0;
    }
    std::vector<double> perRun;
    for (const RunResult& r : session.results())
        perRun.push_back(r.simulationSpeed());
    std::sort(perRun.begin(), perRun.end());
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.counters["median_run_x"] = perRun.empty() ? 0 : perRun[perRun.size() / 2];
    state.counters["game_s"] = game;
    state.counters["runs_ended"] = static_cast<double>(perRun.size());
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
    const char* names[3] = {"pre", "run", "between"};
    for (int i = 0; i < 3; ++i) {
        state.counters[std::string(names[i]) + "_ms"] = phaseWall[i] * 1000;
        state.counters[std::string(names[i]) + "_frames"] = static_cast<double>(phaseFrames[i]);
    }
}

} // namespace

BENCHMARK(BM_RunSimulationSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);
