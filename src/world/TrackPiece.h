#pragma once
// A designer-made stretch of track that the generator lays again and again: its role in laying, its window range,
// its track objects, the obstacles hidden after a revive and its tutorial checkpoints.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "world/TrackPieceType.h"

#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Fields;
class Transform;
} // namespace engine
class TrackObject;

// The component on the root object of each piece.
class TrackPiece : public engine::Behaviour {
public:
    // A tutorial checkpoint: the runner's height above the track and the distance from the piece's start.
    struct TrackCheckPoint {
        float y = 0;
        float Z = 0;
        void describe(engine::Fields& f);
    };

    // Sub-scene order of the piece's city.
    int subscene = 0;
    TrackPieceType trackPieceType = TrackPieceType::Normal;
    float zSize = 40;
    int probability = 1;
    // The piece is a candidate once its sub-scene has run zMinimum units, and until it has run past zMaximum.
    float zMinimum = 0;
    bool zMaximumActive = false;
    float zMaximum = 0;
    // Sorted by Z when the piece is created.
    std::vector<TrackCheckPoint> CheckPoints;
    // Every track object below the piece (inactive ones too), sorted by world z.
    std::vector<engine::Ref<TrackObject>> objects;
    bool hasSorted = false;
    // For a city-transition piece: the order of the city it leads to.
    int nextCityOrder = -1;
    // Obstacles hidden by DeactivateObstacles with their local positions from before.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Vector3>> hiddenObstacles;

    // Fires the deactivation of every track object of the piece.
    void Deactivate();
    // Hides every marked obstacle (FlagObject) that begins before maxZ, except objects on the pickup layer.
    void DeactivateObstacles(float maxZ);
    // Puts every hidden obstacle back where it was.
    void RestoreHiddenObstacles();
    // Sorts objects by world z once (at creation or before the first activation).
    void SortObjects();

    // Z of the last checkpoint at or before characterZ (compared with the piece-relative Z; the tutorial piece
    // lies at z = 0), the first checkpoint's Z when none is; 0 without checkpoints.
    float GetLastCheckPoint(float characterZ) const;
    // The first checkpoint at or after characterZ in world z, with its height.
    std::optional<TrackCheckPoint> GetNextCheckPoint(float characterZ) const;

    // The physics layer whose objects are switched on last and never hidden (coins and pickups).
    static constexpr int PickupLayer = 16;

    void describe(engine::Fields& f) override;
    void Awake() override;

private:
    void hideObstacle(engine::Transform* t, float maxZ);
    bool created_ = false;
};
