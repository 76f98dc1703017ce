#pragma once
// A designer-made stretch of track that the generator lays again and again; here its role and tutorial checkpoints.

#include "engine/Component.h"
#include "world/TrackPieceType.h"

#include <optional>
#include <vector>

namespace engine {
class Fields;
}

// The component on the root object of each piece.
class TrackPiece : public engine::Behaviour {
public:
    // A tutorial checkpoint: the runner's height above the track and the distance from the piece's start.
    struct TrackCheckPoint {
        float y = 0;
        float Z = 0;
        void describe(engine::Fields& f);
    };

    int subscene = 0;
    TrackPieceType trackPieceType = TrackPieceType::Normal;
    float zSize = 40;
    int probability = 1;
    // Sorted by Z when the piece is created.
    std::vector<TrackCheckPoint> CheckPoints;

    // Z of the last checkpoint at or before characterZ (compared with the piece-relative Z; the tutorial piece
    // lies at z = 0), the first checkpoint's Z when none is; 0 without checkpoints.
    float GetLastCheckPoint(float characterZ) const;
    // The first checkpoint at or after characterZ in world z, with its height.
    std::optional<TrackCheckPoint> GetNextCheckPoint(float characterZ) const;

    void describe(engine::Fields& f) override;
    void Awake() override;
};
