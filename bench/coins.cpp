// Coins over a run at top speed: pieces with three lines of coins are laid 700 ahead and retired 2,000 behind, as
// the track does, each line borrowing its coins from the pool the way CoinLine does, and the runner collects the
// coins of its lane. The pool comes from its template, with the template's cleanup values. Counted per frame once
// warm (the laid window's stock made and at least two cleanup passes done), over whole cleanup cycles: coin loans,
// coins the pool had to make, heap allocations inside the pool's GetCoin and Put (target: 0 once warm), and those
// of switching the lent coins on and off (the engine registering their triggers and looks).

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/GameStats.h"
#include "world/Coin.h"
#include "world/CoinPool.h"
#include "world/TrackObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <new>
#include <vector>

namespace {
std::atomic<uint64_t> g_allocations{0};
} // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Every operator new above hands out malloc memory, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr float kTopSpeed = 220;    // units per second
constexpr float kPieceLength = 400; // units
constexpr float kAhead = 700, kBehind = 2000;
constexpr float kCoinSpacing = 15;

// Heap allocations made while fn runs.
template <class F> uint64_t Counted(F&& fn) {
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    fn();
    return g_allocations.load(std::memory_order_relaxed) - before;
}

// A laid stretch: a line of coins in each lane, of its own length.
struct Piece {
    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<TrackObject>> coins;
    float z = 0;
};

class CoinRun {
public:
    CoinRun() {
        engine::Log::SetConsole(false);
        char pattern[] = "/tmp/coins_bench_XXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        engine::Files::SetUserDataPath(dir_);
        PlayerInfo::ResetInstance();
        GameStats::ResetInstance();
        TasksManager::Instance().SetInRun(true);
        engine_ = std::make_unique<engine::Engine>();

        runner_ = engine::GameObject::Create("Character")->AddComponent<Character>();
        runner_->trackIndex = 1;
        engine::GameObject* poolGo = engine::Instantiate(engine::Assets::LoadTemplate("templates/pickups/CoinPool"));
        pool_ = poolGo ? poolGo->GetComponent<CoinPool>() : nullptr;
        // Enough pieces for the laid window and the stretch kept behind.
        for (int i = 0; i < 8; ++i) {
            Piece p;
            p.root = engine::GameObject::Create("Piece");
            p.coins.reserve(64);
            spare_.push_back(std::move(p));
        }
    }
    ~CoinRun() {
        engine_.reset();
        TasksManager::Instance().SetInRun(false);
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    bool ready() const { return pool_ != nullptr; }

    void Frame(bool counting) {
        z_ += kTopSpeed / 60.0f;
        runner_->rolePosZ = z_;
        runner_->transform()->SetPosition({0, 0, z_});

        const int lent0 = pool_->coinsLent, made0 = pool_->coinsCreated;
        uint64_t inPool = 0, switching = 0;
        while (!laid_.empty() && laid_.front().z + kPieceLength < z_ - kBehind) {
            Piece p = std::move(laid_.front());
            laid_.pop_front();
            for (auto& coin : p.coins) {
                switching += Counted([&] { coin->Deactivate(); });
                inPool += Counted([&] { pool_->Put(coin.get()); });
            }
            p.coins.clear();
            spare_.push_back(std::move(p));
        }
        while (trackEnd_ < z_ + kAhead && !spare_.empty()) {
            Piece p = std::move(spare_.back());
            spare_.pop_back();
            p.z = trackEnd_;
            p.root->transform()->SetPosition({0, 0, trackEnd_});
            for (int lane = 0; lane < 3; ++lane) {
                const float length = 300 - 60.0f * static_cast<float>(lane);
                for (float d = 0; d < length; d += kCoinSpacing) {
                    TrackObject* coin = nullptr;
                    inPool += Counted([&] { coin = pool_->GetCoin(); });
                    engine::Transform* t = coin->transform();
                    t->SetParent(p.root->transform(), true);
                    t->SetPosition({-20.0f + 20.0f * static_cast<float>(lane), 6, trackEnd_ + 40.0f * lane + d});
                    t->SetLocalScale(engine::Vector3::one());
                    switching += Counted([&] { coin->Activate(); });
                    p.coins.emplace_back(coin);
                }
            }
            trackEnd_ += kPieceLength;
            laid_.push_back(std::move(p));
        }

        // The centre lane's coins within reach are taken.
        for (auto& p : laid_)
            for (auto& coin : p.coins) {
                const engine::Vector3 c = coin->transform()->position();
                if (c.x == 0 && c.z > z_ - 5 && c.z <= z_) coin->GetComponent<Coin>()->NotifyPickup(nullptr);
            }
        engine_->Step();

        if (!counting) return;
        ++frames;
        lends += pool_->coinsLent - lent0;
        const int madeNow = pool_->coinsCreated - made0;
        made += madeNow;
        switchingAllocations += switching;
        poolAllocations += inPool;
        // Making a coin allocates for it; the other frames show what lending itself costs.
        if (madeNow == 0) {
            ++framesWithoutMaking;
            poolAllocationsWithoutMaking += inPool;
        }
    }

    int64_t frames = 0, lends = 0, made = 0, framesWithoutMaking = 0;
    uint64_t poolAllocations = 0, poolAllocationsWithoutMaking = 0, switchingAllocations = 0;
    CoinPool* pool_ = nullptr;

private:
    std::string dir_;
    std::unique_ptr<engine::Engine> engine_;
    Character* runner_ = nullptr;
    std::deque<Piece> laid_;
    std::vector<Piece> spare_;
    float z_ = 0, trackEnd_ = 0;
};

// Frames of one cleanup cycle of the pool (a pass every frame when the interval is not above 0).
int CleanupCycleFrames(const CoinPool& pool) {
    const float frames = pool.cleanupIntervalInSeconds * 60.0f;
    return std::isfinite(frames) && frames >= 1 ? static_cast<int>(std::lround(frames)) : 1;
}

int RoundUpTo(int n, int step) {
    return (n + step - 1) / step * step;
}

} // namespace

static void BM_CoinsAtTopSpeed(benchmark::State& state) {
    for (auto _ : state) {
        CoinRun run;
        if (!run.ready()) {
            state.SkipWithError("the coin pool template did not load");
            return;
        }
        const CoinPool& pool = *run.pool_;
        const int cycle = CleanupCycleFrames(pool);
        const int warmUp = RoundUpTo(std::max(60 * 60, 2 * cycle), cycle);
        const int measured = RoundUpTo(4 * 60 * 60, cycle);
        for (int f = 0; f < warmUp + measured; ++f)
            run.Frame(f >= warmUp);
        const double n = static_cast<double>(run.frames);
        const double poolPerFrame = static_cast<double>(run.poolAllocations) / n;
        const double poolPerFrameNoNewCoin =
            run.framesWithoutMaking
                ? static_cast<double>(run.poolAllocationsWithoutMaking) / static_cast<double>(run.framesWithoutMaking)
                : 0.0;
        const double madePerFrame = static_cast<double>(run.made) / n;
        const int trimmedPerPass = std::max(pool.numDeletedPerCleanup + 1, 0);
        state.counters["cleanup_interval_s"] = pool.cleanupIntervalInSeconds;
        state.counters["trimmed_per_cleanup"] = trimmedPerPass;
        state.counters["warm_up_s"] = warmUp / 60.0;
        state.counters["lends_per_frame"] = static_cast<double>(run.lends) / n;
        state.counters["coins_made_per_frame"] = madePerFrame;
        state.counters["pool_allocs_per_frame"] = poolPerFrame;
        state.counters["pool_allocs_per_frame_no_new_coin"] = poolPerFrameNoNewCoin;
        state.counters["switching_allocs_per_frame"] = static_cast<double>(run.switchingAllocations) / n;
        state.counters["coins_made"] = pool.coinsCreated;
        state.counters["coins_collected"] = GameStats::Instance().coins();
        std::printf("coin pool (template: %d idle coins trimmed every %g s), after a %g s warm-up, over %g s:\n"
                    "  %.4f heap allocations per frame from the pool (%.4f in frames that make no coin)\n"
                    "  %.5f coins made per frame (the cleanup trims at most %.5f per frame)\n",
                    trimmedPerPass, static_cast<double>(pool.cleanupIntervalInSeconds), warmUp / 60.0, measured / 60.0,
                    poolPerFrame, poolPerFrameNoNewCoin, madePerFrame, static_cast<double>(trimmedPerPass) / cycle);
        std::fflush(stdout);
    }
}
BENCHMARK(BM_CoinsAtTopSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);
