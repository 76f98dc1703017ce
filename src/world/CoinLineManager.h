#pragma once
// Keeps the raised coin lines: hidden while the runner is below them, shown by the high jumps, emptied by the
// jetpack.

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

class CoinLine;

// A scene component (CoinLineManager::Instance).
class CoinLineManager : public engine::Behaviour {
public:
    // Found in the loaded scenes on first use and cached; null when there is none.
    static CoinLineManager* Instance();

    // The raised lines now active, in activation order.
    std::vector<engine::Ref<CoinLine>> topLevelPlaced;

    void AddLine(CoinLine* line);
    // Shows the line's coins and forgets the line.
    void RemoveLine(CoinLine* line);
    void ToggleLines(bool active);
    // Every raised line shows and loses its coins; the lines stay active, without coins.
    void ClearTopLevelLines();
    void Reset() { topLevelPlaced.clear(); }
    // Room for the raised lines of a long stretch, so that more of them do not grow the list mid-run.
    void Awake() override { topLevelPlaced.reserve(64); }
};
