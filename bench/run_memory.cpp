// Peak memory of five minutes of headless play (VmHWM of this process: the highest resident size it reached),
// from start-up on, the built-in player playing run after run. Target: under 150 MB.
//
// A program of its own so that nothing else inflates the peak. The short mode plays 30 s.

#include "RunBench.h"

namespace {

void BM_RunPeakMemory(benchmark::State& state) {
    RunBench::Prepare(true);
    const int64_t playFrames = (RunBench::Smoke() ? 30 : 300) * 60;
    for (auto _ : state) {
        RunBench::SaveFolder folder;
        RunBench::ForgetProcessState(folder.path());
        engine::Engine eng(nullptr, RunBench::Options(true, folder.path()));
        AutoPlaySession session;
        if (!session.Boot(RunBench::Seed)) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.counters["boot_peak_MB"] = RunBench::StatusMegabytes("VmHWM");
        RunBench::SkipTutorial();
        session.AttachPlayer();
        session.Play(1000000, playFrames);
        state.counters["peak_MB"] = RunBench::StatusMegabytes("VmHWM");
        state.counters["rss_MB"] = RunBench::StatusMegabytes("VmRSS");
        state.counters["game_s"] = static_cast<double>(playFrames) / 60.0;
        state.counters["runs_ended"] = static_cast<double>(session.results().size());
        float longest = 0;
        for (const RunResult& r : session.results())
            longest = std::max(longest, r.gameSeconds);
        state.counters["longest_run_s"] = longest;
        state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
    }
}

} // namespace

BENCHMARK(BM_RunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
