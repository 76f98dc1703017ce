#pragma once
// Lays the jetpack flight's line of air coins, which glides from lane to lane, and takes them back at landing.

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <vector>

class CoinPool;
class Flypack;
class TrackController;
class TrackObject;

// A scene component beside the jetpack state; the coins are borrowed from the coin pool one per frame.
class InAirCoinsManager : public engine::Behaviour {
public:
    // The scene's manager, found on first use and cached; null when there is none.
    static InAirCoinsManager* Instance();

    // Distance the line stays on a lane before it may change lane.
    float stayInTrackDistance = 60;
    float coinDistance = 30;
    engine::Ref<CoinPool> coinPool;
    // Air coins now lent, in placing order.
    engine::BlockVector<engine::Ref<TrackObject>> coins;
    // Lane x over track z for the current flight.
    engine::AnimationCurve curve;
    engine::Ref<Flypack> flypack;
    engine::Ref<TrackController> trackController;

    // A new line from startZ over length at height; the coins follow one per frame.
    void Spawn(float startZ, float length, float height);
    // Every lent coin is switched off and given back.
    void ReleaseCoins();
    // The lane-change length of the jetpack (60 without one).
    float ChangeTrackLength() const;

    void describe(engine::Fields& f) override;
    void Awake() override;

private:
    void Bind();
    engine::Routine PlaceCoins(float startZ, float length, float height);
    engine::RoutineHandle placing_;
};
