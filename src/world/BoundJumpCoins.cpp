/*
 * Lays pooled coins along a parabola when the track piece is activated and gives them back when it
 * is deactivated. OnActivate borrows the coins into activeobjs and reports the arc to the manager,
 * which may later call RemoveCoins to take the coins early; the deactivation that follows then
 * finds an empty list.
 */
#include "world/BoundJumpCoins.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "world/BoundJumpCoinManager.h"
#include "world/CoinPool.h"
#include "world/TrackObject.h"

ENGINE_REGISTER_COMPONENT(BoundJumpCoins);

void BoundJumpCoins::describe(engine::Fields& f) {
    f("poolName", poolName)("deltaX", deltaX)("rows", rows)("startRowPosition", startRowPosition);
    f("endRowPosition", endRowPosition)("randomPickupPosition", randomPickupPosition)("coinX", coinX);
    f("jumpHeight", jumpHeight)("jumpDistance", jumpDistance);
}

void BoundJumpCoins::Awake() {
    pool = CoinPool::Instance();
    if (!pool) {
        engine::Log::Warning("The PoolManager has not a " + poolName + " spawnPool!!!", gameObject());
        return;
    }
    boundJumpCoinManager = BoundJumpCoinManager::Instance();
    BaseO::Awake();
}

engine::Vector3 BoundJumpCoins::RowPosition(int row) const {
    // With the defaults, row 9 of 18 gives r = 0.5: the peak, 70 above the object's local height
    // and 200 along z. A row count of 0 would divide by zero, which OnActivate rules out.
    const float r = static_cast<float>(row) / static_cast<float>(rows);
    return {coinX.Evaluate(r) * deltaX, 4 * r * (1 - r) * jumpHeight + transform()->localPosition().y,
            r * jumpDistance};
}

void BoundJumpCoins::OnActivate() {
    if (!pool) return;
    if (rows <= 0) {
        engine::Log::Warning("A bound-jump arc needs at least one row.", gameObject());
        return;
    }
    for (int i = startRowPosition; i <= endRowPosition; ++i) {
        // Leaves a gap in the arc. The default of 0 lies before startRowPosition, so it skips
        // nothing.
        if (i == randomPickupPosition) continue;
        TrackObject* coin = pool->GetCoin();
        if (!coin) break;
        engine::Transform* t = coin->transform();
        t->SetParent(transform(), true);
        t->SetLocalPosition(RowPosition(i));
        t->SetLocalScale(engine::Vector3::one());
        coin->Activate();
        activeobjs.emplace_back(coin);
    }
    if (!boundJumpCoinManager) boundJumpCoinManager = BoundJumpCoinManager::Instance();
    if (boundJumpCoinManager) boundJumpCoinManager->Add(this);
}

void BoundJumpCoins::ToggleCoinVisibility(bool active) {
    for (const auto& coin : activeobjs) {
        if (!coin) continue;
        if (active)
            coin->Activate();
        else
            coin->Deactivate();
    }
}

void BoundJumpCoins::RemoveCoins() {
    for (const auto& coin : activeobjs)
        if (coin) coin->Deactivate();
    if (pool) pool->Put(activeobjs);
    activeobjs.clear();
}

void BoundJumpCoins::OnDeactivate() {
    // Must come before RemoveCoins: the manager's Remove re-activates the lent coins, and
    // RemoveCoins then deactivates them for their return to the pool.
    if (boundJumpCoinManager) boundJumpCoinManager->Remove(this);
    RemoveCoins();
}
