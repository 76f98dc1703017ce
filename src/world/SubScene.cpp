/*
 * Keeps the pieces of one city stretch sorted by zMinimum and drops them far below the track on a
 * restart.
 */
#include "world/SubScene.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "world/TrackPiece.h"

void SubScene::describe(engine::Fields& f) {
    f("mainMusic", mainMusic)("minLength", minLength)("maxLength", maxLength)("allowCityEnd", allowCityEnd);
    f("allowFlypack", allowFlypack)("order", order);
}

void SubScene::AddToDict(TrackPiece* piece) {
    if (!piece) return;
    PieceList& list = trackPieces[piece->trackPieceType];
    auto it = list.begin();
    // With minima 0, 500, 500 a new 500 goes in at index 1; an empty entry is stepped over.
    for (; it != list.end(); ++it)
        if (*it && (*it)->zMinimum >= piece->zMinimum) break;
    list.insert(it, engine::Ref<TrackPiece>(piece));
}

void SubScene::Restart() {
    for (auto& [type, list] : trackPieces)
        for (auto& piece : list)
            if (piece) {
                engine::Transform* t = piece->transform();
                engine::Vector3 p = t->position();
                t->SetPosition({p.x, -1000.0f, p.z});
            }
    LastZ = 0;
}
