#include "world/CoinPool.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/RenderSettings.h"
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
        engine::GameObject* go = engine::Instantiate(coinPrefab, at, engine::Quaternion::identity(), transform());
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

void CoinPool::AddActiveRotatePickups(PickupRotate* pickup) {
    if (!pickup) return;
    for (const auto& p : activeRotatePickups)
        if (p == pickup) return;
    activeRotatePickups.emplace_back(pickup);
}

void CoinPool::RemoveActiveRotatePickups(PickupRotate* pickup) {
    auto it = std::find_if(activeRotatePickups.begin(), activeRotatePickups.end(),
                           [pickup](const engine::Ref<PickupRotate>& p) { return p == pickup; });
    if (it != activeRotatePickups.end()) activeRotatePickups.erase(it);
}

void CoinPool::Update() {
    const Character* character = Character::Instance();
    const float runnerZ = character ? character->rolePosZ : -std::numeric_limits<float>::infinity();
    const float time = engine::Time::time();
    // In the fog a pickup is small and faded: there it turns on one frame in four, each pickup on a frame of its own
    // (the angle is always the one of the frame it turns in). Only its model turns, never the collider on its root,
    // so what the runner touches is the same either way.
    const float clearAhead = engine::RenderSettings::fog ? std::max(engine::RenderSettings::fogStartDistance, 0.0f)
                                                         : std::numeric_limits<float>::infinity();
    const int64_t frame = engine::Time::frameCount();
    const size_t n = activeRotatePickups.size();
    bool sawDead = false;
    for (size_t i = 0; i < n && i < activeRotatePickups.size(); ++i) {
        PickupRotate* pickup = activeRotatePickups[i].get();
        if (!pickup) {
            sawDead = true;
            continue;
        }
        if (!pickup->enabled()) continue;
        // Left behind: it stays listed until its deactivation, but no longer turns.
        if (runnerZ > pickup->Z() + 50) {
            pickup->SetEnabled(false);
            continue;
        }
        if (pickup->Z() - runnerZ > clearAhead && (static_cast<uint64_t>(frame) + i) % 4 != 0) continue;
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
