#pragma once
// Lays the spring jump's rows of coins along its arc and takes them back.

#include "engine/Object.h"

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
    std::vector<engine::Ref<TrackObject>> coins;

    // Three coins across the lanes at track z and height; returns them, so that a jump can give back its own.
    std::vector<engine::Ref<TrackObject>> placeRow(float z, float height);
    // Every lent coin is switched off and given back.
    void ReleaseCoins();
    // Only these coins (one jump's) are switched off and given back.
    void ReleaseCoins(const std::vector<engine::Ref<TrackObject>>& some);

private:
    void Bind();
};
