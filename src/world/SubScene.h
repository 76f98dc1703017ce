#pragma once
// One stretch of a city with its own music and pieces: the record of the city data and its laid state.

#include "engine/Object.h"
#include "world/TrackPieceType.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Fields;
}
class TrackPiece;

// A sub-scene of a city. The designer fields come from the city asset; the pieces and LastZ are run-time only.
class SubScene {
public:
    using PieceList = std::vector<engine::Ref<TrackPiece>>;
    using PieceMap = std::map<TrackPieceType, PieceList>;

    std::string mainMusic;
    // Units after which a sub-scene transition may be chosen / is forced; -1 in the data means no limit.
    int minLength = -1;
    int maxLength = -1;
    bool allowCityEnd = false;
    bool allowFlypack = true;
    int order = 0;
    // This sub-scene's pieces by type, each list sorted by zMinimum ascending.
    PieceMap trackPieces;
    // Units of track laid while this sub-scene was current since its last restart.
    float LastZ = 0;

    // Inserts before the first piece whose zMinimum is at least the new one's (equal minima end up in reverse
    // registration order), or at the end.
    void AddToDict(TrackPiece* piece);
    // Parks every piece below the track (y = -1000, x and z kept) and forgets the laid length.
    void Restart();

    void describe(engine::Fields& f);
};
