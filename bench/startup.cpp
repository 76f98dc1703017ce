// Start-up to the end of scene loading, headless: a new engine, the first scene, then frames until the loading
// screen has activated every scene. Target: under 300 ms.
//
// FirstStart: an empty clip cache, so every clip is synthesised (a player's very first start); it runs once, first,
// so it also pays for making the world's models. LaterStart: the clips come from the cache, as on every start after
// the first (the models are already made in this process).

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/ClipCache.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string& dataDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/bench_startup_XXXXXX";
        return std::string(mkdtemp(pattern) ? pattern : "/tmp");
    }();
    return dir;
}

void startUp(benchmark::State& state, bool emptyCache) {
    engine::Log::SetConsole(false);
    engine::Files::SetUserDataPath(dataDir());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Preferences::Reset();
        PlayerInfo::ResetInstance();
        Strings::Reset();
        engine::AudioClipLibrary::Clear();
        if (emptyCache) ClipCache::Clear();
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
}

void BM_FirstStart(benchmark::State& state) {
    startUp(state, true);
}
void BM_LaterStart(benchmark::State& state) {
    startUp(state, false);
}

} // namespace

BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dataDir());
    return 0;
}
