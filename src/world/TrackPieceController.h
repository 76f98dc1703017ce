#pragma once
// The candidate window of the track generator: the pieces of the current sub-scene that may be drawn next, and the
// weighted draw list over them.

#include "engine/Object.h"
#include "world/SubScene.h"
#include "world/TrackPieceType.h"

#include <functional>
#include <vector>

class TrackController;
class TrackPiece;

// Owned by the track controller; its map is the current sub-scene's, not a copy.
class TrackPieceController {
public:
    explicit TrackPieceController(TrackController* owner = nullptr) : owner_(owner) {}

    // The candidate window.
    std::vector<engine::Ref<TrackPiece>> activeTrackPieces;
    // Index in the current Normal list of the last normal piece admitted to the window.
    int lastAddedIndex = -1;
    // The weighted draw list: each entry is an index into activeTrackPieces.
    std::vector<int> randomSpace;

    // Takes the sub-scene's map; a missing sub-scene leaves the window's map unchanged.
    void SetTrackPieces(SubScene* subScene);
    // Forgets the map (its track is going away).
    void Clear();
    SubScene::PieceMap* TrackPieces() const { return subScene_ ? &subScene_->trackPieces : nullptr; }
    SubScene* CurrentSubScene() const { return subScene_; }

    // Empties the window and admits the normal pieces whose range contains z.
    void Initialize(float z);
    // Slides the window to z (the current sub-scene's LastZ) and lets the flags decide which special pieces join.
    void MoveForward(float z, bool forcePutChest, bool changeEnvEnable, bool forceChangeEnv, bool changeCityEnable,
                     bool forceChangeCity);
    // Rebuilds the weighted list; with onlySpecial the normal pieces carry no weight.
    void Recalculate(bool onlySpecial);
    bool CanDeliver() const { return !randomSpace.empty(); }
    // A weighted draw from the window; null when the list is empty.
    TrackPiece* GetRandomActive();
    // The same draw restricted to the pieces that usable accepts (each keeps its weight); null when none is.
    TrackPiece* GetRandomActive(const std::function<bool(const TrackPiece*)>& usable);
    // The window holds only the pieces of that type (and the normal ones without weight); a draw among them.
    TrackPiece* GetPieceBySpecialTrackPieceType(TrackPieceType type);
    TrackPiece* GetPieceBySpecialTrackPieceType(TrackPieceType type,
                                                const std::function<bool(const TrackPiece*)>& usable);
    // The index-th piece of the current sub-scene's Jetpack / Transition list; null (logged) beyond it.
    TrackPiece* GetJetPakPiece(int index);
    TrackPiece* GetTransitionPiece(int index);
    // The number of pieces of a type in the current sub-scene.
    int CountOf(TrackPieceType type) const;

private:
    const SubScene::PieceList* listOf(TrackPieceType type) const;
    void removeSpecial();
    TrackController* owner_;
    SubScene* subScene_ = nullptr;
};
