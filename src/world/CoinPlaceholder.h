#pragma once
// A coin marker on a track piece: borrows a coin from the pool while its piece is laid.

#include "engine/Object.h"
#include "world/BaseO.h"

class CoinPool;
class TrackObject;

// Holds at most one coin at a time.
class CoinPlaceholder : public BaseO {
public:
    engine::Ref<TrackObject> coin;
    engine::Ref<CoinPool> coinPool;

    void Awake() override;
    // Borrows a coin and puts it here (a coin still held from an unmatched activation goes back first).
    void OnActivate() override;
    // Gives the coin back, when it holds one.
    void OnDeactivate() override;
};
