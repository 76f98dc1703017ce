#pragma once
// A designer record naming a piece type and its flags; kept for data, not used by the laying.

#include "engine/Fields.h"
#include "world/TrackPieceType.h"

struct TrackPieceSegment {
    TrackPieceType pieceType = TrackPieceType::Normal;
    bool isNormal = false;
    bool isSubsceneTransition = false;
    bool isCityTransition = false;
    void describe(engine::Fields& f) {
        f("pieceType", pieceType)("isNormal", isNormal)("isSubsceneTransition", isSubsceneTransition);
        f("isCityTransition", isCityTransition);
    }
};
