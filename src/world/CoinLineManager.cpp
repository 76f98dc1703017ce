/*
 * Keeps the list of raised coin lines so that they can be shown, hidden or emptied together. Lines
 * add themselves on activation and take themselves out on deactivation; ToggleLines changes
 * visibility only, while ClearTopLevelLines also returns the coins.
 */
#include "world/CoinLineManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "world/CoinLine.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(CoinLineManager);

CoinLineManager* CoinLineManager::Instance() {
    static engine::Ref<CoinLineManager> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<CoinLineManager>(true));
    return cached.get();
}

void CoinLineManager::AddLine(CoinLine* line) {
    if (!line) return;
    for (const auto& l : topLevelPlaced)
        if (l == line) return;
    topLevelPlaced.emplace_back(line);
}

void CoinLineManager::RemoveLine(CoinLine* line) {
    if (!line) return;
    line->ToggleCoinVisibility(true);
    std::erase_if(topLevelPlaced, [line](const engine::Ref<CoinLine>& l) { return l == line || !l; });
}

void CoinLineManager::ToggleLines(bool active) {
    for (const auto& line : topLevelPlaced)
        if (line) line->ToggleCoinVisibility(active);
}

void CoinLineManager::ClearTopLevelLines() {
    for (const auto& line : topLevelPlaced) {
        if (!line) continue;
        // The coins must be made visible before RemoveCoins, which empties the list that the
        // toggle walks.
        line->ToggleCoinVisibility(true);
        line->RemoveCoins();
    }
    Reset();
}
