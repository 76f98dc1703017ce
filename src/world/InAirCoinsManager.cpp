/*
 * Plans a lane-changing path as a curve of lane x over track z, then lays coins along it. Spawn
 * builds the whole curve at once and starts PlaceCoins, which samples it and borrows one coin per
 * frame. The coins list records what is on loan, and ReleaseCoins must run to return it to the
 * pool, since a new Spawn does not.
 */
#include "world/InAirCoinsManager.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "world/CoinPool.h"
#include "world/Flypack.h"
#include "world/TrackController.h"
#include "world/TrackObject.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(InAirCoinsManager);

InAirCoinsManager* InAirCoinsManager::Instance() {
    static engine::Ref<InAirCoinsManager> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<InAirCoinsManager>(true));
    return cached.get();
}

void InAirCoinsManager::describe(engine::Fields& f) {
    f("stayInTrackDistance", stayInTrackDistance)("coinDistance", coinDistance);
}

void InAirCoinsManager::Awake() {
    Bind();
    // Room for a long flight's keys, kept from line to line.
    curve.keys.reserve(256);
}

void InAirCoinsManager::Bind() {
    if (!coinPool) coinPool = CoinPool::Instance();
    if (!trackController) trackController = TrackController::Instance();
    if (!flypack) flypack = Flypack::Instance();
}

float InAirCoinsManager::ChangeTrackLength() const {
    return flypack ? flypack->characterChangeTrackLength : 60.0f;
}

void InAirCoinsManager::Spawn(float startZ, float length, float height) {
    Bind();
    curve.keys.clear();
    curve.preWrapMode = curve.postWrapMode = engine::CurveWrapMode::Clamp;
    const float change = ChangeTrackLength();
    const float step = change + stayInTrackDistance;
    // Without a track controller three lanes are assumed, at x 0, 20 and 40.
    const int lanes = trackController ? trackController->NumberOfTracks() : 3;
    auto laneX = [this](int lane) {
        return trackController ? trackController->GetTrackX(lane) : 20.0f * static_cast<float>(lane);
    };
    // Flat keys make the line glide between lanes; a step that would never advance lays one stretch only.
    int lane = 1;
    // With both lengths at 60 and startZ 0, the first pass puts keys at 0 and 60 on lane 1 and at
    // 120 on the next lane. The second pass starts at 120, on that same lane.
    for (float z = startZ; z < startZ + length; z += step) {
        curve.AddKey(z, laneX(lane)); // refused when the previous pass already put a key here
        curve.AddKey(z + stayInTrackDistance, laneX(lane));
        // The inner max keeps the upper bound from falling below 0, as std::clamp needs, even if
        // no lanes are reported.
        lane = std::clamp(lane + engine::Random::Range(-1, 2), 0, std::max(lanes - 1, 0));
        curve.AddKey(z + stayInTrackDistance + change, laneX(lane));
        if (!(step > 0)) break;
    }

    // A new flight's line replaces the one still being laid; coins already out stay lent until landing.
    placing_.Stop();
    placing_ = StartRoutine(PlaceCoins(startZ, length, height));
}

engine::Routine InAirCoinsManager::PlaceCoins(float startZ, float length, float height) {
    // A spacing of zero or less would never move z forward, so nothing is laid.
    if (!(coinDistance > 0)) co_return;
    for (float z = startZ; z < startZ + length; z += coinDistance) {
        // The routine runs over many frames, so references that have gone empty are looked up
        // again before each coin.
        Bind();
        TrackObject* coin = coinPool ? coinPool->GetCoin() : nullptr;
        // When no coin is to be had the line ends here; the remaining positions are not retried.
        if (!coin) co_return;
        const float x = curve.Evaluate(z);
        const engine::Vector3 p = trackController ? trackController->GetPosition(x, z) : engine::Vector3{x - 20, 0, z};
        engine::Transform* t = coin->transform();
        t->SetPosition(p + engine::Vector3::up() * height);
        t->SetLocalScale(engine::Vector3::one());
        coin->Activate();
        coins.emplace_back(coin);
        co_await engine::NextFrame{};
    }
}

void InAirCoinsManager::ReleaseCoins() {
    // Placement stops first, so no further coin can join the list after it has been handed back
    // and cleared.
    placing_.Stop();
    for (const auto& coin : coins)
        if (coin) coin->Deactivate();
    if (coinPool) coinPool->Put(coins);
    coins.clear();
}
