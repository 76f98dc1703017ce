#pragma once
// Lays the spring jump's rows of coins along its arc and takes them back.

#include "engine/Blocks.h"
#include "engine/Object.h"

#include <span>
#include <vector>

class CoinPool;
class TrackController;
class TrackObject;

// A plain single instance made on first use; the coins are borrowed from the scene's coin pool.
class JumpCoinsManager {
public:
    static JumpCoinsManager& Instance();
    // Tests: back to the state of a new instance.
    static void ResetInstance();

    engine::Ref<CoinPool> coinPool;
    engine::Ref<TrackController> trackController;
    // Every coin now lent, in placing order.
    engine::BlockVector<engine::Ref<TrackObject>> coins;

    // Three coins across the lanes at track z and height, also added to row, so that a jump can give back its own.
    void placeRow(float z, float height, engine::BlockVector<engine::Ref<TrackObject>>& row);
    // Every lent coin is switched off and given back.
    void ReleaseCoins();
    // Only these coins (one jump's) are switched off and given back.
    void ReleaseCoins(std::span<const engine::Ref<TrackObject>> some);

private:
    void Bind();
    // The coins ReleaseCoins(some) found, given back together after all are switched off.
    engine::BlockVector<engine::Ref<TrackObject>> released_;
};
