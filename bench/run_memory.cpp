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
        if (!RunBench::PlayForMemory(state, session, playFrames)) return;
    }
}

} // namespace

BENCHMARK(BM_RunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
