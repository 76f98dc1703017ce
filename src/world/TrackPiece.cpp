#include "world/TrackPiece.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(TrackPiece);

void TrackPiece::TrackCheckPoint::describe(engine::Fields& f) { f("y", y)("Z", Z); }

void TrackPiece::describe(engine::Fields& f) {
    f("subscene", subscene)("trackPieceType", trackPieceType)("zSize", zSize)("probability", probability);
    f("CheckPoints", CheckPoints);
}

void TrackPiece::Awake() {
    std::stable_sort(CheckPoints.begin(), CheckPoints.end(),
                     [](const TrackCheckPoint& a, const TrackCheckPoint& b) { return a.Z < b.Z; });
}

float TrackPiece::GetLastCheckPoint(float characterZ) const {
    if (CheckPoints.empty()) return 0;
    for (size_t i = CheckPoints.size() - 1; i >= 1; --i)
        if (CheckPoints[i].Z <= characterZ) return CheckPoints[i].Z;
    return CheckPoints.front().Z;
}

std::optional<TrackPiece::TrackCheckPoint> TrackPiece::GetNextCheckPoint(float characterZ) const {
    const float pieceZ = transform()->position().z;
    for (const TrackCheckPoint& c : CheckPoints)
        if (c.Z + pieceZ >= characterZ) return TrackCheckPoint{c.y, c.Z + pieceZ};
    return std::nullopt;
}
