#pragma once
// A straight line of pooled coins along the object's forward axis, laid while its piece is laid.

#include "engine/Object.h"
#include "world/BaseO.h"

#include <vector>

namespace engine {
class Fields;
}
class CoinLineManager;
class CoinPool;
class TrackObject;

// A line above topLevelHight is a raised line: hidden until the runner is up there (the manager shows it).
class CoinLine : public BaseO {
public:
    // Units covered along the forward axis, and between two coins.
    float length = 100;
    float coinSpacing = 15;
    std::vector<engine::Ref<TrackObject>> activeCoins;
    engine::Ref<CoinLineManager> coinLineManager;
    engine::Ref<CoinPool> coinPool;
    float topLevelHight = 70;

    bool IsRaised() const;
    // Shows or hides the lent coins (hidden coins stay collectable).
    void ToggleCoinVisibility(bool active);
    // Deactivates the lent coins and gives them all back.
    void RemoveCoins();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};
