// Cost of loading and saving a full player profile (target: under 2 ms each), and of the data block alone.

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "world/HelmetManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A temporary save folder and a nine-character catalogue for the life of one benchmark.
class ProfileBench {
public:
    // root: where the temporary save folder goes (a disk folder, or a memory one to leave out the disk syncs).
    explicit ProfileBench(const std::string& root = "/tmp") {
        engine::Log::SetConsole(false);
        std::string pattern = root + "/profile_bench_XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        engine::Files::SetUserDataPath(dir_);
        auto db = std::make_shared<CharacterDatabase>();
        for (int i = 0; i < 9; ++i) {
            CharacterData c;
            c.characterID = "Character" + std::to_string(i);
            c.unlockType = Characters::UnlockType::symbols;
            c.price = 100;
            db->characters.push_back(c);
        }
        Characters::SetDatabase(db);
        HelmetManager::Instance().SetDatabase(std::make_shared<RailvaneBase::Data::HelmetDatabase>());
        PlayerInfo::ResetInstance();
        Fill(PlayerInfo::Instance());
        PlayerInfo::Instance().Save();
    }
    ~ProfileBench() {
        PlayerInfo::ResetInstance();
        Characters::SetDatabase(nullptr);
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    // A long-played profile: every list and map holds entries.
    static void Fill(PlayerInfo& p) {
        p.SetAmountOfCoins(987654);
        p.SetAmountOfKeys(321);
        p.SetAmountOfLevel(87);
        p.SetHighestScore(12345678);
        p.InitCurrentTaskSet(42, 3, true);
        for (int i = 0; i < 9; ++i) {
            const std::string id = "Character" + std::to_string(i);
            p.CollectSymbol(id, 37 * i);
            for (int t = 1; t <= 4; ++t) {
                p.UnlockTheme(id, t);
                p.ThemeSeen(id, t);
            }
            p.SetLastSelectedTheme(id, 2);
        }
        for (int t = 1; t <= 7; ++t) {
            p.UnlockHelmet(static_cast<Helmets::HelmType>(t));
            p.MarkHelmetAsSeen(static_cast<Helmets::HelmType>(t));
        }
        for (int a = 0; a < 20; ++a) {
            p.SetCurrentTaskProgress(3 + a, a * 11);
            p.SetCurrentAchivementReward(a, a % 2 == 0);
        }
        for (int r = 0; r < 12; ++r) {
            CelebrationReward reward;
            reward.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
            reward.rewardType = CelebrationRewardType::coins;
            reward.amount = r * 100;
            reward.Uid = 638000000000000000 + r;
            p.AddPendingReward(reward);
        }
        for (Stat s : engine::EnumValues<Stat>())
            p.stats()[s] = static_cast<int>(s) * 3 + 1;
        for (int c = 0; c < 5; ++c)
            p.AddWallWalkingTutorial("City" + std::to_string(c));
    }

    std::string dir_;
};

} // namespace

static void BM_ProfileSave(benchmark::State& state) {
    ProfileBench bench;
    PlayerInfo& p = PlayerInfo::Instance();
    for (auto _ : state) {
        p.SetAmountOfCoins(p.amountOfCoins() + 1);
        p.SaveIfDirty();
    }
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

// The same in a memory folder: the profile and the save-file utility without the disk's flush and sync.
static void BM_ProfileSaveInMemoryFolder(benchmark::State& state) {
    if (!std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    ProfileBench bench("/dev/shm");
    PlayerInfo& p = PlayerInfo::Instance();
    for (auto _ : state) {
        p.SetAmountOfCoins(p.amountOfCoins() + 1);
        p.SaveIfDirty();
    }
}
BENCHMARK(BM_ProfileSaveInMemoryFolder)->Unit(benchmark::kMillisecond);

static void BM_ProfileLoad(benchmark::State& state) {
    ProfileBench bench;
    for (auto _ : state) {
        PlayerInfo::ResetInstance();
        benchmark::DoNotOptimize(PlayerInfo::Instance().amountOfCoins());
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMillisecond);

// The data block without the file system: what the profile itself costs.
static void BM_ProfileDataBlock(benchmark::State& state) {
    ProfileBench bench;
    PlayerInfo& p = PlayerInfo::Instance();
    size_t bytes = 0;
    for (auto _ : state) {
        auto block = p.WriteDataBlock();
        bytes = block.size();
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProfileDataBlock)->Unit(benchmark::kMillisecond);
