#include "world/CoinPool.h"

#include "engine/Assets.h"
#include "engine/Blocks.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "run/Character.h"
#include "world/PickupRotate.h"
#include "world/TrackObject.h"

#include <algorithm>
#include <limits>

ENGINE_REGISTER_COMPONENT(CoinPool);

CoinPool* CoinPool::Instance() {
    static engine::Ref<CoinPool> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<CoinPool>(true));
    return cached.get();
}

void CoinPool::describe(engine::Fields& f) {
    f("coinPrefab", coinPrefab)("numDeletedPerCleanup", numDeletedPerCleanup);
    f("cleanupIntervalInSeconds", cleanupIntervalInSeconds)("spawnPoint", spawnPoint)("spawnSpacing", spawnSpacing);
}

void CoinPool::Awake() {
    coins.clear();
    // Room for the idle coins of a long run (a few hundred), so that coins coming back do not grow the list.
    coins.reserve(512);
    // And for the spinning pickups ahead (a run's coins and more), nearby, in the fog and beyond it.
    activeRotatePickups.reserve(256);
    fogged_.list.reserve(256);
    hidden_.list.reserve(256);
    for (engine::Transform* child : transform()->children())
        if (auto* coin = child->GetComponent<TrackObject>()) coins.emplace_back(coin);
}

void CoinPool::OnEnable() {
    cleanup_.Stop();
    cleanup_ = StartRoutine(Cleanup());
}

bool CoinPool::IsIdle(const TrackObject* coin) const {
    return std::any_of(coins.begin(), coins.end(), [coin](const engine::Ref<TrackObject>& c) { return c == coin; });
}

TrackObject* CoinPool::GetCoin() {
    // Coins destroyed behind the pool's back are dropped from the stock.
    while (!coins.empty() && !coins.front())
        coins.erase(coins.begin());
    if (coins.empty()) {
        if (!coinPrefab) {
            engine::Log::Error("The coin pool has no coin template.", gameObject());
            return nullptr;
        }
        const engine::Vector3 at = spawnPoint + spawnSpacing * static_cast<float>(coins.size());
        engine::BlockTally tally;
        engine::GameObject* go = engine::Instantiate(coinPrefab, at, engine::Quaternion::identity(), transform());
        tally.Close();
        if (!reserved_ && go) {
            reserved_ = true;
            tally.ReserveFor(CoinsReserved);
            engine::World::current().RoomForCopies(go, CoinsReserved);
        }
        TrackObject* made = go ? go->GetComponent<TrackObject>() : nullptr;
        if (!made) {
            engine::Log::Error("The coin template has no TrackObject on its root.", gameObject());
            if (go) engine::Destroy(go);
            return nullptr;
        }
        ++coinsCreated;
        coins.emplace_back(made);
    }
    TrackObject* coin = coins.front().get();
    coins.erase(coins.begin());
    if (!coin->gameObject()->activeInHierarchy()) coin->gameObject()->SetActive(true);
    ++coinsLent;
    return coin;
}

void CoinPool::Put(TrackObject* coin) {
    if (!coin || !coin->alive()) return;
    if (IsIdle(coin)) {
        engine::Log::Warning("A coin was given back to the pool twice.", coin->gameObject());
        return;
    }
    engine::Transform* t = coin->transform();
    t->SetParent(transform(), true);
    const engine::Vector3 p = t->position();
    t->SetPosition({p.x, -1000, p.z});
    coins.emplace_back(coin);
    ++coinsReturned;
}

void CoinPool::Put(std::span<const engine::Ref<TrackObject>> lent) {
    for (const auto& coin : lent)
        Put(coin.get());
}

void CoinPool::ByZ::Insert(PickupRotate* pickup) {
    // Laid further on than the rest, nearly always: at the back.
    auto at = std::upper_bound(list.begin() + static_cast<std::ptrdiff_t>(head), list.end(), pickup->Z(),
                               [](float z, const engine::Ref<PickupRotate>& p) { return p && z < p->Z(); });
    list.emplace(at, pickup);
}

bool CoinPool::ByZ::Contains(const PickupRotate* pickup) const {
    for (size_t i = head; i < list.size(); ++i)
        if (list[i] == pickup) return true;
    return false;
}

bool CoinPool::ByZ::Forget(const PickupRotate* pickup) {
    for (size_t i = head; i < list.size(); ++i)
        if (list[i] == pickup) {
            list[i].reset();
            return true;
        }
    return false;
}

void CoinPool::ByZ::Compact() {
    if (head < 64 || head * 2 < list.size()) return;
    const size_t drop = head - head % 4;
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(drop));
    head -= drop;
}

namespace {
// How far ahead of the runner pickups turn every frame, and beyond which none turns (the fog's end: there a
// pickup shows only the fog's colour). Without fog, all turn every frame.
float ClearAhead() {
    return engine::RenderSettings::fog ? std::max(engine::RenderSettings::fogStartDistance, 0.0f)
                                       : std::numeric_limits<float>::infinity();
}
float ShownAhead() {
    return engine::RenderSettings::fog
               ? std::max(engine::RenderSettings::fogEndDistance, engine::RenderSettings::fogStartDistance)
               : std::numeric_limits<float>::infinity();
}
} // namespace

void CoinPool::AddActiveRotatePickups(PickupRotate* pickup) {
    if (!pickup) return;
    for (const auto& p : activeRotatePickups)
        if (p == pickup) return;
    if (fogged_.Contains(pickup) || hidden_.Contains(pickup)) return;
    if (const Character* character = Character::Instance()) {
        const float ahead = pickup->Z() - character->rolePosZ;
        if (ahead > ShownAhead()) {
            hidden_.Insert(pickup);
            return;
        }
        if (ahead > ClearAhead()) {
            fogged_.Insert(pickup);
            return;
        }
    }
    activeRotatePickups.emplace_back(pickup);
}

void CoinPool::RemoveActiveRotatePickups(PickupRotate* pickup) {
    auto it = std::find_if(activeRotatePickups.begin(), activeRotatePickups.end(),
                           [pickup](const engine::Ref<PickupRotate>& p) { return p == pickup; });
    if (it != activeRotatePickups.end()) {
        activeRotatePickups.erase(it);
        return;
    }
    if (!fogged_.Forget(pickup)) hidden_.Forget(pickup);
}

void CoinPool::Update() {
    const Character* character = Character::Instance();
    const float runnerZ = character ? character->rolePosZ : -std::numeric_limits<float>::infinity();
    const float time = engine::Time::time();
    // Only the model turns, never the collider on the pickup's root, so what the runner touches is the same however
    // often it turns.
    const float clearAhead = ClearAhead(), shownAhead = ShownAhead();
    const int64_t frame = engine::Time::frameCount();
    // As the runner comes on: from beyond the fog's end into the fog, and out of the fog to turn every frame.
    auto moveOn = [runnerZ](ByZ& from, float within, auto&& to) {
        while (from.head < from.list.size()) {
            engine::Ref<PickupRotate>& front = from.list[from.head];
            if (front && front->Z() - runnerZ > within) break;
            if (front) to(front.get());
            front.reset();
            ++from.head;
        }
        from.Compact();
    };
    moveOn(hidden_, shownAhead, [&](PickupRotate* p) {
        if (p->Z() - runnerZ > clearAhead)
            fogged_.Insert(p);
        else
            activeRotatePickups.emplace_back(p);
    });
    moveOn(fogged_, clearAhead, [&](PickupRotate* p) { activeRotatePickups.emplace_back(p); });
    // In the fog a pickup is small and faded: there each turns on a frame of its own out of four (the angle is
    // always the one of the frame it turns in).
    // Headless nothing reads a model's rotation.
    const bool turn = engine::RenderSystem::Shows();
    const size_t phase = static_cast<size_t>((4 - static_cast<uint64_t>(frame) % 4) % 4);
    for (size_t i = fogged_.head + (phase + 4 - fogged_.head % 4) % 4; turn && i < fogged_.list.size(); i += 4)
        if (PickupRotate* pickup = fogged_.list[i].get(); pickup && pickup->enabled()) pickup->PhasedRotate(time);

    const size_t n = activeRotatePickups.size();
    bool sawDead = false;
    for (size_t i = 0; i < n && i < activeRotatePickups.size(); ++i) {
        PickupRotate* pickup = activeRotatePickups[i].get();
        if (!pickup) {
            sawDead = true;
            continue;
        }
        if (!pickup->enabled()) continue;
        // Left behind: it no longer turns, and leaves the list (its next activation lists it again).
        if (runnerZ > pickup->Z() + 50) {
            pickup->SetEnabled(false);
            activeRotatePickups[i].reset();
            sawDead = true;
            continue;
        }
        // Listed before the fog came (or without a runner): in the fog, one frame in four all the same.
        if (!turn || (pickup->Z() - runnerZ > clearAhead && (static_cast<uint64_t>(frame) + i) % 4 != 0)) continue;
        pickup->PhasedRotate(time);
    }
    if (sawDead) std::erase_if(activeRotatePickups, [](const engine::Ref<PickupRotate>& p) { return !p; });
}

engine::Routine CoinPool::Cleanup() {
    while (enabled()) {
        const int n = std::min(numDeletedPerCleanup + 1, idleCount());
        for (int k = 0; k < n; ++k) {
            engine::Ref<TrackObject> coin = coins.back();
            coins.pop_back();
            if (coin) engine::Destroy(coin->gameObject());
        }
        co_await engine::WaitForSeconds(cleanupIntervalInSeconds);
    }
}
