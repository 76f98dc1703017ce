#pragma once
// Coins along a bound jump's arc, laid in rows while the piece is laid.

#include "engine/Blocks.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "world/BaseO.h"

#include <string>
#include <vector>

namespace engine {
class Fields;
}
class BoundJumpCoinManager;
class CoinPool;
class TrackObject;

// The arc is cut into rows; rows startRowPosition..endRowPosition carry a coin except randomPickupPosition.
class BoundJumpCoins : public BaseO {
public:
    std::string poolName = "Coin";
    engine::Ref<CoinPool> pool;
    // Lateral scale of coinX.
    float deltaX = 0;
    int rows = 18;
    int startRowPosition = 3;
    int endRowPosition = 10;
    int randomPickupPosition = 0;
    // Lateral offset factor over the arc (0..1).
    engine::AnimationCurve coinX;
    float jumpHeight = 70;
    float jumpDistance = 400;
    engine::BlockVector<engine::Ref<TrackObject>> activeobjs;
    engine::Ref<BoundJumpCoinManager> boundJumpCoinManager;

    // The local position of the coin of row i.
    engine::Vector3 RowPosition(int row) const;
    // Activates (true) or deactivates (false) the lent coins.
    void ToggleCoinVisibility(bool active);
    void RemoveCoins();

    void describe(engine::Fields& f) override;
    // Without a coin pool the arc does not hook up to its track object and stays empty for good.
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};
