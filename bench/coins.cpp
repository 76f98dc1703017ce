// Coins over a 5-minute run at top speed: pieces with coin lines are laid 700 ahead and retired 2,000 behind, as
// the track does, and the runner collects the coins of its lane. Counted per frame once warm (after the first
// minute): coin loans, coins the pool had to make, and heap allocations while the coin lines borrow and give back
// their coins (target: 0 per frame from the pool once warm).

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/GameStats.h"
#include "world/Coin.h"
#include "world/CoinLine.h"
#include "world/CoinLineManager.h"
#include "world/CoinPool.h"
#include "world/TrackObject.h"

#include <benchmark/benchmark.h>

#include <atomic>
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
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kTopSpeed = 220;    // units per second
constexpr float kPieceLength = 400; // units
constexpr float kAhead = 700, kBehind = 2000;

// A laid stretch with three coin lines, one per lane, at a height of its own.
struct Piece {
    engine::Ref<engine::GameObject> root;
    std::vector<engine::Ref<CoinLine>> lines;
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

        auto* runnerGo = engine::GameObject::Create("Character");
        runner_ = runnerGo->AddComponent<Character>();
        runner_->trackIndex = 1;
        auto* poolGo = engine::Instantiate(engine::Assets::LoadTemplate("templates/pickups/CoinPool"));
        pool_ = poolGo ? poolGo->GetComponent<CoinPool>() : nullptr;
        // Enough pieces to cover the laid window and the stretch kept behind.
        for (int i = 0; i < 8; ++i) {
            Piece p;
            p.root = engine::GameObject::Create("Piece");
            for (int lane = 0; lane < 3; ++lane) {
                auto* go = engine::GameObject::Create("Coins", p.root->transform());
                go->transform()->SetLocalPosition({-20.0f + 20.0f * static_cast<float>(lane), 6, 40.0f * lane});
                go->AddComponent<TrackObject>();
                auto* line = go->AddComponent<CoinLine>();
                line->length = 300 - 60.0f * lane;
                p.lines.emplace_back(line);
            }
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

    // One frame: the runner moves, pieces are laid and retired, coins in the runner's lane are collected.
    void Frame(bool counting) {
        const float dt = 1.0f / 60.0f;
        z_ += kTopSpeed * dt;
        runner_->rolePosZ = z_;
        runner_->transform()->SetPosition({0, 0, z_});

        const int lent0 = pool_->coinsLent, made0 = pool_->coinsCreated;
        uint64_t lending = 0;
        while (!laid_.empty() && laid_.front().z + kPieceLength < z_ - kBehind) {
            Piece p = std::move(laid_.front());
            laid_.pop_front();
            lending += Counted([&] {
                for (auto& line : p.lines)
                    line->GetComponent<TrackObject>()->Deactivate();
            });
            spare_.push_back(std::move(p));
        }
        while (trackEnd_ < z_ + kAhead && !spare_.empty()) {
            Piece p = std::move(spare_.back());
            spare_.pop_back();
            p.z = trackEnd_;
            p.root->transform()->SetPosition({0, 0, trackEnd_});
            lending += Counted([&] {
                for (auto& line : p.lines)
                    line->GetComponent<TrackObject>()->Activate();
            });
            trackEnd_ += kPieceLength;
            laid_.push_back(std::move(p));
        }

        // The centre lane's coins within reach are taken.
        for (auto& p : laid_)
            for (auto& coin : p.lines[1]->activeCoins) {
                const float cz = coin->transform()->position().z;
                if (cz > z_ - 5 && cz <= z_) coin->GetComponent<Coin>()->NotifyPickup(nullptr);
            }
        engine_->Step();

        if (!counting) return;
        ++frames;
        lends += pool_->coinsLent - lent0;
        const int madeNow = pool_->coinsCreated - made0;
        made += madeNow;
        allocations += lending;
        // Frames that had to make a coin allocate for it; the others show what lending itself costs.
        if (madeNow == 0) {
            if (lending > 0 && framesWithoutMaking < 100000) fprintf(stderr, "frame %ld lending %lu lent %d idle %d created %d\n", (long)frames, (unsigned long)lending, pool_->coinsLent - lent0, pool_->idleCount(), pool_->coinsCreated);
            ++framesWithoutMaking;
            allocationsWithoutMaking += lending;
        }
    }

    int64_t frames = 0, lends = 0, made = 0, framesWithoutMaking = 0;
    uint64_t allocations = 0, allocationsWithoutMaking = 0;
    CoinPool* pool_ = nullptr;

private:
    // Heap allocations made while fn runs (the coin lines borrowing or giving back, not this harness's lists).
    template <class F> static uint64_t Counted(F&& fn) {
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        fn();
        return g_allocations.load(std::memory_order_relaxed) - before;
    }

    std::string dir_;
    std::unique_ptr<engine::Engine> engine_;
    Character* runner_ = nullptr;
    std::deque<Piece> laid_;
    std::vector<Piece> spare_;
    float z_ = 0, trackEnd_ = 0;
};

} // namespace

static void BM_CoinsFiveMinutesAtTopSpeed(benchmark::State& state) {
    for (auto _ : state) {
        CoinRun run;
        if (!run.ready()) {
            state.SkipWithError("the coin pool template did not load");
            return;
        }
        const int warmUp = 60 * 60, total = 5 * 60 * 60;
        for (int f = 0; f < total; ++f)
            run.Frame(f >= warmUp);
        const double n = static_cast<double>(run.frames);
        state.counters["lends_per_frame"] = static_cast<double>(run.lends) / n;
        state.counters["coins_made_per_frame"] = static_cast<double>(run.made) / n;
        state.counters["allocs_per_frame"] = static_cast<double>(run.allocations) / n;
        state.counters["allocs_per_frame_no_new_coin"] =
            static_cast<double>(run.allocationsWithoutMaking) / static_cast<double>(run.framesWithoutMaking);
        state.counters["coins_in_pool"] = run.pool_->coinsCreated;
        state.counters["coins_collected"] = GameStats::Instance().coins();
    }
}
BENCHMARK(BM_CoinsFiveMinutesAtTopSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);
