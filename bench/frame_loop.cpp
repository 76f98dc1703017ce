// Cost of one headless frame with 2,000 updating components and 200 waiting routines.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

namespace {
struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
// The 1000-second wait keeps the routine pending, so a timed frame mostly pays for a waiting
// routine, not for resuming one.
struct Waiter : engine::Behaviour {
    int ticks = 0;
    engine::Routine Wait() {
        for (;;) {
            co_await engine::WaitForSeconds(1000.0f);
            ++ticks;
        }
    }
    void Start() override { StartRoutine(Wait()); }
};
} // namespace

static void BM_FrameLoop(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine eng;
    for (int i = 0; i < 2000; ++i) {
        auto* go = engine::GameObject::Create("spinner");
        go->AddComponent<Spinner>();
        if (i < 200) go->AddComponent<Waiter>();
    }
    // One untimed frame, so that work done once at the start stays out of the figures.
    eng.Step();
    for (auto _ : state) eng.Step();
    // The rate divides by elapsed seconds, then is inverted: 2000 iterations in 0.5 s give 2 / 0.5
    // = 4, so 0.25 ms.
    state.counters["ms_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
