#pragma once
// Keeps the active bound-jump coin arcs, so the jetpack can take their coins at take-off.

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

class BoundJumpCoins;

// A scene component (BoundJumpCoinManager::Instance).
class BoundJumpCoinManager : public engine::Behaviour {
public:
    // Found in the loaded scenes on first use and cached; null when there is none.
    static BoundJumpCoinManager* Instance();

    std::vector<engine::Ref<BoundJumpCoins>> topLevelPlaced;

    void Add(BoundJumpCoins* arc);
    // Re-activates the arc's coins and forgets the arc.
    void Remove(BoundJumpCoins* arc);
    // Every arc gives its coins back; then the list is emptied.
    void ClearTopLevelLines();
    void Reset() { topLevelPlaced.clear(); }
    // Room for the arcs of a long stretch, so that more of them do not grow the list mid-run.
    void Awake() override { topLevelPlaced.reserve(32); }
};
