#pragma once
// The scene's stock of coins: lends them to placers and takes them back, trims the idle stock, and spins every
// active pickup in one pass (in the fog, each on one frame in four; only while something draws).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class Fields;
class Template;
} // namespace engine
class PickupRotate;
class TrackObject;

// A coin is either idle (listed in coins, under the pool, parked at height -1000) or lent to exactly one holder.
class CoinPool : public engine::Behaviour {
public:
    // The scene's pool, found on first use and cached; null when the scenes hold none.
    static CoinPool* Instance();

    std::shared_ptr<engine::Template> coinPrefab;
    // A cleanup pass destroys one more idle coin than this.
    int numDeletedPerCleanup = 4;
    float cleanupIntervalInSeconds = 5;
    // Spinning pickups that turn every frame, in the order they came near; no pickup is listed twice, here or in
    // the fog's lists below.
    std::vector<engine::Ref<PickupRotate>> activeRotatePickups;
    // Idle coins, ready to lend.
    std::vector<engine::Ref<TrackObject>> coins;
    engine::Vector3 spawnPoint{0, -1000, 0};
    engine::Vector3 spawnSpacing{-20, 0, 0};

    // Lends the first idle coin, making one when none is idle; null only when no coin can be made. The caller
    // places it and fires its TrackObject::Activate.
    TrackObject* GetCoin();
    // Takes a coin back (the holder fired its Deactivate first). A coin that is already idle is not taken twice.
    void Put(TrackObject* coin);
    void Put(std::span<const engine::Ref<TrackObject>> lent);
    void AddActiveRotatePickups(PickupRotate* pickup);
    void RemoveActiveRotatePickups(PickupRotate* pickup);

    // Coins alive at once in a long run (more while flying over coin rows): the first coin made makes room in the
    // engine's block pools for that many, so that the coins a run adds later do not reach the heap.
    static constexpr int CoinsReserved = 200;

    int idleCount() const { return static_cast<int>(coins.size()); }
    // Coins made since the pool was created, and loans and returns, for tools and measurements.
    int coinsCreated = 0;
    int coinsLent = 0;
    int coinsReturned = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Cleanup();
    bool IsIdle(const TrackObject* coin) const;
    engine::RoutineHandle cleanup_;
    bool reserved_ = false;
    // Pickups in the fog ahead, and beyond its end, nearest first from `head` (a gone one reads empty). In the fog
    // each turns on one frame in four, by its place in the list; beyond the end, where nothing of a turn shows, none
    // turns; so a far pickup costs a frame nothing. They move on to the nearer list as the runner comes on.
    struct ByZ {
        std::vector<engine::Ref<PickupRotate>> list;
        size_t head = 0;
        void Insert(PickupRotate* pickup);
        bool Contains(const PickupRotate* pickup) const;
        bool Forget(const PickupRotate* pickup);
        // Drops the taken front once it is most of the list, by a multiple of four (places keep their frame).
        void Compact();
    };
    ByZ fogged_, hidden_;
};
