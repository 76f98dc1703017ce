/*
 * Tracks the coin arcs now placed: an arc enters through Add once its coins are laid and leaves
 * through Remove when it is deactivated, while ClearTopLevelLines empties them in one go. Add
 * compares pointers first, so a repeated call does not list an arc twice.
 */
#include "world/BoundJumpCoinManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "world/BoundJumpCoins.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(BoundJumpCoinManager);

BoundJumpCoinManager* BoundJumpCoinManager::Instance() {
    static engine::Ref<BoundJumpCoinManager> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<BoundJumpCoinManager>(true));
    return cached.get();
}

void BoundJumpCoinManager::Add(BoundJumpCoins* arc) {
    if (!arc) return;
    for (const auto& a : topLevelPlaced)
        if (a == arc) return;
    topLevelPlaced.emplace_back(arc);
}

void BoundJumpCoinManager::Remove(BoundJumpCoins* arc) {
    if (!arc) return;
    arc->ToggleCoinVisibility(true);
    // Null references are swept out along with the arc.
    std::erase_if(topLevelPlaced, [arc](const engine::Ref<BoundJumpCoins>& a) { return a == arc || !a; });
}

void BoundJumpCoinManager::ClearTopLevelLines() {
    for (const auto& arc : topLevelPlaced)
        if (arc) arc->RemoveCoins();
    Reset();
}
