// What the save at a run's start costs the frame when the disk is slow (every flush takes 20 ms): with the
// writer thread the frame only builds the data block and queues its copies (target: 2 ms at most); written at
// once it waits for every flush. Each save starts with an empty queue, as the game's saves lie far apart.

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "world/HelmetManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_ProfileSaveOnASlowDisk(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    engine::Log::SetConsole(false);
    std::string dir = "/tmp/save_stall_bench_XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Files::SetUserDataPath(dir);
    Characters::SetDatabase(std::make_shared<CharacterDatabase>());
    HelmetManager::Instance().SetDatabase(std::make_shared<RailvaneBase::Data::HelmetDatabase>());
    PlayerInfo::ResetInstance();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.Save();
    engine::Files::SetSlowDiskForTest(0.02);
    engine::Files::SetBackgroundWrites(background);
    int coins = 0;
    for (auto _ : state) {
        profile.SetAmountOfCoins(++coins);
        engine::Preferences::SetInt("BenchSaves", coins);
        profile.Save(); // the profile's two copies and the preferences
        state.PauseTiming();
        engine::Files::Flush();
        state.ResumeTiming();
    }
    engine::Files::SetBackgroundWrites(false);
    engine::Files::SetSlowDiskForTest(0);
    PlayerInfo::ResetInstance();
    engine::Preferences::Reset();
    engine::Files::SetUserDataPath("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileSaveOnASlowDisk)
    ->ArgName("writer_thread")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

} // namespace
