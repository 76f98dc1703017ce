/*
 * Lends rows of three coins to spring jumps and returns them to the pool, either all together or
 * one jump's at a time. Each coin is entered both in the shared coins list and in the caller's
 * row. The shared list decides what is still on loan, so a row released after everything has gone
 * back does nothing.
 */
#include "world/JumpCoinsManager.h"

#include "engine/GameObject.h"
#include "world/CoinPool.h"
#include "world/TrackController.h"
#include "world/TrackObject.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<JumpCoinsManager>& instance() {
    static std::unique_ptr<JumpCoinsManager> i;
    return i;
}
} // namespace

JumpCoinsManager& JumpCoinsManager::Instance() {
    if (!instance()) {
        instance() = std::make_unique<JumpCoinsManager>();
        instance()->Bind();
    }
    return *instance();
}

void JumpCoinsManager::ResetInstance() {
    instance().reset();
}

void JumpCoinsManager::Bind() {
    // Taken again when the scene that held them is gone.
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!trackController) trackController = TrackController::Instance();
}

void JumpCoinsManager::placeRow(float z, float height, engine::BlockVector<engine::Ref<TrackObject>>& row) {
    Bind();
    if (!coinPool) return;
    // The three lanes, measured from the left track edge.
    for (float x : {0.0f, 20.0f, 40.0f}) {
        TrackObject* coin = coinPool->GetCoin();
        // If the pool runs out mid-row, the coins already placed stay, so a row can hold fewer
        // than three.
        if (!coin) break;
        // Without a controller the left edge is taken as -20, which puts the lanes at -20, 0 and
        // 20.
        const engine::Vector3 p = trackController ? trackController->GetPosition(x, z) : engine::Vector3{x - 20, 0, z};
        engine::Transform* t = coin->transform();
        t->SetPosition(p + engine::Vector3::up() * height);
        t->SetLocalScale(engine::Vector3::one());
        coin->Activate();
        coins.emplace_back(coin);
        row.emplace_back(coin);
    }
}

void JumpCoinsManager::ReleaseCoins() {
    for (const auto& coin : coins)
        if (coin) coin->Deactivate();
    if (coinPool) coinPool->Put(coins);
    coins.clear();
}

void JumpCoinsManager::ReleaseCoins(std::span<const engine::Ref<TrackObject>> some) {
    // The span must not view coins itself, because entries are erased from that list during the
    // loop.
    for (const auto& coin : some) {
        auto it =
            std::find_if(coins.begin(), coins.end(), [&](const engine::Ref<TrackObject>& c) { return c == coin; });
        if (it == coins.end()) continue; // already given back (all coins go at the menu stage)
        coins.erase(it);
        // A reference that has gone empty is dropped from the list but not handed to the pool.
        if (coin) {
            coin->Deactivate();
            released_.push_back(coin);
        }
    }
    if (coinPool) coinPool->Put(released_);
    released_.clear();
}
