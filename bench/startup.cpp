// Start-up to the end of scene loading, headless: a new engine, the first scene, then frames until the loading
// screen has activated every scene. Target: under 300 ms.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string tempDir() {
    char pattern[] = "/tmp/bench_startup_XXXXXX";
    return mkdtemp(pattern) ? pattern : "/tmp";
}

// cold: the clips are rendered too, as on a real start; warm: they are already known in this process.
void startUp(benchmark::State& state, bool cold) {
    engine::Log::SetConsole(false);
    const std::string dir = tempDir();
    engine::Files::SetUserDataPath(dir);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Preferences::Reset();
        PlayerInfo::ResetInstance();
        Strings::Reset();
        if (cold) engine::AudioClipLibrary::Clear();
        state.ResumeTiming();

        engine::Engine eng;
        GlobalInit::Boot();
        frames = 0;
        while (!LoadScene::finished && frames < 600) {
            eng.Step();
            ++frames;
        }
        benchmark::DoNotOptimize(frames);

        state.PauseTiming();
        eng.Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    engine::Files::SetUserDataPath("");
    std::filesystem::remove_all(dir);
}

void BM_StartupCold(benchmark::State& state) {
    startUp(state, true);
}
void BM_StartupWarm(benchmark::State& state) {
    startUp(state, false);
}

} // namespace

BENCHMARK(BM_StartupCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
