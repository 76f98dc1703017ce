// One headless frame of the whole game during a run at top speed: the built-in player steering, the run controller
// and its state, the character, the laid track window with its moving obstacles, coins and pickups, the chaser,
// the in-run screen. Targets: 99th percentile of the logic frame under 0.1 ms, and a frame that costs no more than
// 10 % more with 10 laid pieces than with 5.
//
// The arguments say how far the track stays laid ahead of the runner and behind it before pieces retire (the
// track's aheadDistance and cleanUpDistance). Pieces are 240 to 400 long. The growth with laid pieces is read with
// the track laid ahead as far as the cities lay it (700), the pieces kept behind making about 5 laid (700, 800),
// the cities' own 7 (700, 2000) or about 10 (700, 4000). What lies ahead is what the frame works on (the built-in
// player plans 3.5 s, 770 at top speed; moving trains come from ahead), so two more rows show the cost of how far
// the track is laid ahead, at about 5 laid pieces: (300, 1000) ends the track before the player's plan does, which
// no city does, and (1000, 500) lays it further than any does; (1000, 2600) lays 10 that far ahead.
// laid_pieces reports the most laid at once, mean_laid their mean over the timed frames. The game's runs keep
// the cities' settings; only the benchmark lays further or shorter.
//
// median_ms/p99_ms: the whole headless frame; logic_*: the frame up to the render pass; render_pass_*: the headless
// render pass (it culls and sorts for a renderer that draws nothing) and the audio update.
//
// Only frames of a live run at the top of the speed ramp are timed; the frames of a crash, the revive offer, the
// menu stage and the intro are stepped untimed in between. The speed ramp is cut short so that every run is at top
// speed from its first second.

#include "RunBench.h"

#include "engine/render/RenderSystem.h"
#include "world/Track.h"
#include "world/TrackController.h"

namespace {

constexpr int WarmUpFrames = 300;

// The timed frame, apart from the untimed ones, so that callgrind can count it alone
// (--toggle-collect='*TimedStep*').
[[gnu::noinline]] void TimedStep(engine::Engine& eng) {
    eng.Step();
}

void BM_RunLogicFrameAtTopSpeed(benchmark::State& state) {
    RunBench::Prepare(true);
    RunBench::SaveFolder folder;
    RunBench::ForgetProcessState(folder.path());
    engine::Engine eng(nullptr, RunBench::Options(true, folder.path()));
    AutoPlaySession session;
    const float ahead = static_cast<float>(state.range(0)), behind = static_cast<float>(state.range(1));
    // Every city's track (a run may change city).
    auto layAhead = [ahead, behind] {
        if (TrackController* track = TrackController::Instance())
            for (auto& [city, t] : track->trackDict)
                if (t) {
                    t->aheadDistance = ahead;
                    t->cleanUpDistance = behind;
                }
    };
    auto setUp = [&] {
        RunBench::RampAtOnce();
        layAhead();
    };
    if (!RunBench::StartRun(eng, session, state, RunBench::AtTopSpeed, setUp, WarmUpFrames)) return;

    // The frame splits where the render pass begins: the game's logic before, the headless pass (culling and
    // sorting for the counting renderer, which draws nothing) and audio after.
    using Clock = std::chrono::steady_clock;
    Clock::time_point renderStart;
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    engine::Subscription split = rs->beforeRender.Subscribe([&] { renderStart = Clock::now(); });
    RunBench::FrameTimes times, logic, rest;
    times.Reserve(static_cast<size_t>(state.max_iterations));
    logic.Reserve(static_cast<size_t>(state.max_iterations));
    rest.Reserve(static_cast<size_t>(state.max_iterations));
    double laid = 0, laidSum = 0;
    for (auto _ : state) {
        layAhead();
        // Through any crash and the next start, untimed.
        while (!RunBench::AtTopSpeed() && !eng.quitRequested()) {
            eng.Step();
            session.watcher().Poll();
        }
        const Clock::time_point t0 = Clock::now();
        renderStart = t0;
        TimedStep(eng);
        const Clock::time_point t1 = Clock::now();
        session.watcher().Poll();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        times.Add(ms);
        logic.Add(std::chrono::duration<double, std::milli>(renderStart - t0).count());
        rest.Add(std::chrono::duration<double, std::milli>(t1 - renderStart).count());
        state.SetIterationTime(ms * 1e-3);
        if (TrackController* track = TrackController::Instance()) {
            laid = std::max(laid, static_cast<double>(track->activeTrackPieces.size()));
            laidSum += static_cast<double>(track->activeTrackPieces.size());
        }
    }
    times.Report(state);
    logic.Report(state, "logic_");
    rest.Report(state, "render_pass_");
    state.counters["laid_pieces"] = laid;
    state.counters["mean_laid"] = times.size() ? laidSum / static_cast<double>(times.size()) : 0;
    state.counters["runs_ended"] = static_cast<double>(session.results().size());
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
}

} // namespace

BENCHMARK(BM_RunLogicFrameAtTopSpeed)
    ->Args({700, 800})
    ->Args({700, 2000})
    ->Args({700, 4000})
    ->Args({300, 1000})
    ->Args({1000, 500})
    ->Args({1000, 2600})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(RunBench::Smoke() ? 600 : 12000);
