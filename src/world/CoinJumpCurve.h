#pragma once
// Coins along the arc of the runner's own jump at the speed of the moment the piece is laid.

#include "engine/Blocks.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "world/BaseO.h"

#include <vector>

namespace engine {
class Fields;
}
class Character;
class CoinPool;
class Game;
class TrackObject;

// The arc starts at the object and runs along its forward axis; its height is the plain or super-shoes jump.
class CoinJumpCurve : public BaseO {
public:
    // Shifts the arc back along the forward axis by this fraction of its length.
    float curveOffset = 0;
    // Units between coins along the track.
    float coinSpacing = 15;
    // Where on the arc (0..1) the coins begin, and end (exclusive).
    float beginRatio = 0;
    float endRatio = 1;
    bool superSneakers = false;
    // Activations not yet matched by a deactivation.
    int activation = 0;
    engine::Ref<Character> character;
    engine::Ref<Game> game;
    engine::BlockVector<engine::Ref<TrackObject>> coins;

    // Shared by all curves, cached by the first.
    static CoinPool* SharedPool();

    // Height and length of the arc now.
    float ArcHeight() const;
    float ArcLength() const;
    // The world point at ratio r of an arc of the given length and height.
    engine::Vector3 ArcPoint(float r, float length, float height) const;

    // Room for the coins of the arc at the run's top speed, where it is longest (none without a runner and run).
    void RoomForTopSpeed();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};
