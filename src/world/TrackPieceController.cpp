/*
 * Keeps a window of pieces that may be laid next and draws from it by weight. Initialize fills the
 * window for a starting distance, and MoveForward then adds and drops pieces as the distance
 * grows. Both end in Recalculate, which turns the window into the index list that the random draws
 * read. The piece lists belong to the sub-scene, which has to be set first for there to be any
 * candidates.
 */
#include "world/TrackPieceController.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "world/City.h"
#include "world/TrackController.h"
#include "world/TrackPiece.h"

#include <algorithm>
#include <string>

void TrackPieceController::SetTrackPieces(SubScene* subScene) {
    if (subScene) subScene_ = subScene;
}

void TrackPieceController::Clear() {
    subScene_ = nullptr;
    activeTrackPieces.clear();
    randomSpace.clear();
    lastAddedIndex = -1;
}

const SubScene::PieceList* TrackPieceController::listOf(TrackPieceType type) const {
    if (!subScene_) return nullptr;
    auto it = subScene_->trackPieces.find(type);
    return it == subScene_->trackPieces.end() ? nullptr : &it->second;
}

int TrackPieceController::CountOf(TrackPieceType type) const {
    const SubScene::PieceList* list = listOf(type);
    if (!list) return 0;
    // Entries whose piece is gone are not counted, so the result can be less than the list's size.
    return static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& p) { return bool(p); }));
}

void TrackPieceController::Initialize(float z) {
    activeTrackPieces.clear();
    // Room for every piece of the scene as a candidate, each as often as it is drawn: a window never holds more,
    // so laying does not grow the lists.
    size_t pieces = 0, draws = 0;
    if (subScene_)
        for (const auto& [type, list] : subScene_->trackPieces)
            for (const auto& p : list)
                if (p) {
                    ++pieces;
                    draws += static_cast<size_t>(std::max(p->probability, 0));
                }
    activeTrackPieces.reserve(std::max<size_t>(pieces, 64));
    randomSpace.reserve(std::max<size_t>(draws, 128));
    lastAddedIndex = -1;
    // lastAddedIndex ends at the last piece admitted, which is where MoveForward resumes. With
    // none admitted it stays -1 and MoveForward reads the list from its start.
    if (const SubScene::PieceList* normal = listOf(TrackPieceType::Normal))
        for (size_t i = 0; i < normal->size(); ++i) {
            TrackPiece* p = (*normal)[i].get();
            if (p && p->zMinimum <= z && z < p->zMaximum) {
                activeTrackPieces.emplace_back(p);
                lastAddedIndex = static_cast<int>(i);
            }
        }
    Recalculate(false);
}

void TrackPieceController::removeSpecial() {
    std::erase_if(activeTrackPieces,
                  [](const engine::Ref<TrackPiece>& p) { return !p || p->trackPieceType != TrackPieceType::Normal; });
}

void TrackPieceController::MoveForward(float z, bool forcePutChest, bool changeEnvEnable, bool forceChangeEnv,
                                       bool changeCityEnable, bool forceChangeCity) {
    // Special pieces are gathered afresh on each call; if the old ones stayed, they would enter
    // the window repeatedly and gain weight.
    removeSpecial();
    if (subScene_)
        for (auto& [type, list] : subScene_->trackPieces) {
            if (type == TrackPieceType::Tutorial || type == TrackPieceType::Jetpack ||
                type == TrackPieceType::Jetpacklanding)
                continue;
            if (forcePutChest != (type == TrackPieceType::Chest)) continue;
            if (forceChangeEnv && type != TrackPieceType::SubsceneTransition) continue;
            if (type == TrackPieceType::CityTransition && !changeCityEnable) continue;
            // The force flags narrow the choice but don't replace the enable flags: a forced city
            // change also needs changeCityEnable, or the draw list ends up empty.
            if (type != TrackPieceType::CityTransition && forceChangeCity) continue;
            if (type == TrackPieceType::SubsceneTransition && !changeEnvEnable) continue;
            if (type == TrackPieceType::Normal) {
                // Relies on ascending zMinimum, as the first piece beyond z ends the scan. With
                // minimums 0, 100 and 300, a z of 150 admits the first two, and index 2 is tried
                // again on a later call.
                for (size_t i = static_cast<size_t>(lastAddedIndex + 1); i < list.size(); ++i) {
                    TrackPiece* p = list[i].get();
                    if (p && p->zMinimum > z) break;
                    if (p) activeTrackPieces.emplace_back(p);
                    lastAddedIndex = static_cast<int>(i);
                }
            } else {
                for (auto& p : list)
                    if (p) activeTrackPieces.push_back(p);
            }
        }
    std::erase_if(activeTrackPieces, [&](const engine::Ref<TrackPiece>& ref) {
        TrackPiece* p = ref.get();
        if (!p) return true;
        // The scan above checks only the lower bound, so a piece whose range has already passed is
        // admitted there and dropped here.
        if (p->trackPieceType == TrackPieceType::Normal) return p->zMaximum < z;
        if (p->trackPieceType != TrackPieceType::CityTransition) return false;
        const int forced = owner_ ? owner_->forceNextCityOrder : 0;
        // A forced order keeps only the transitions to that city and bypasses the lock test below.
        if (forced > 0) return p->nextCityOrder != forced;
        City* city = owner_ ? owner_->GetCity(p->nextCityOrder) : nullptr;
        return !city || city->lockedTaskSet > (owner_ ? owner_->taskSet : 0);
    });
    // Has to come last, since the erasing above shifts the positions that randomSpace refers to.
    // In a forced draw the normal pieces stay in the window without weight, ready for the next
    // unforced call.
    Recalculate(forcePutChest || forceChangeEnv || forceChangeCity);
}

void TrackPieceController::Recalculate(bool onlySpecial) {
    randomSpace.clear();
    for (size_t i = 0; i < activeTrackPieces.size(); ++i) {
        TrackPiece* p = activeTrackPieces[i].get();
        if (!p || (onlySpecial && p->trackPieceType == TrackPieceType::Normal)) continue;
        // Weight is repetition: pieces 0 and 1 with probabilities 1 and 3 give 0, 1, 1, 1, so
        // piece 1 fills three of four entries. A probability of zero or less adds nothing.
        for (int k = 0; k < p->probability; ++k)
            randomSpace.push_back(static_cast<int>(i));
    }
}

TrackPiece* TrackPieceController::GetRandomActive() {
    if (randomSpace.empty()) return nullptr;
    const int r = engine::Random::Range(0, static_cast<int>(randomSpace.size()));
    return activeTrackPieces[static_cast<size_t>(randomSpace[static_cast<size_t>(r)])].get();
}

TrackPiece* TrackPieceController::GetRandomActive(const std::function<bool(const TrackPiece*)>& usable) {
    int count = 0;
    // The first pass counts the accepted entries and the second walks to the chosen one, so usable
    // must answer alike in both. With three accepted entries, an r of 2 picks the third. usable
    // can be handed null for a piece that is gone.
    for (int i : randomSpace)
        if (usable(activeTrackPieces[static_cast<size_t>(i)].get())) ++count;
    if (count == 0) return nullptr;
    int r = engine::Random::Range(0, count);
    for (int i : randomSpace) {
        TrackPiece* p = activeTrackPieces[static_cast<size_t>(i)].get();
        if (!usable(p)) continue;
        if (r-- == 0) return p;
    }
    return nullptr;
}

TrackPiece* TrackPieceController::GetPieceBySpecialTrackPieceType(TrackPieceType type) {
    return GetPieceBySpecialTrackPieceType(type, [](const TrackPiece* p) { return p != nullptr; });
}

TrackPiece*
TrackPieceController::GetPieceBySpecialTrackPieceType(TrackPieceType type,
                                                      const std::function<bool(const TrackPiece*)>& usable) {
    // The pieces added below stay in the window after the draw, until the next call that removes
    // specials.
    removeSpecial();
    if (const SubScene::PieceList* list = listOf(type))
        for (auto& p : *list)
            if (p) activeTrackPieces.push_back(p);
    Recalculate(true);
    return GetRandomActive(usable);
}

TrackPiece* TrackPieceController::GetJetPakPiece(int index) {
    const SubScene::PieceList* list = listOf(TrackPieceType::Jetpack);
    if (!list || index < 0 || index >= static_cast<int>(list->size()) || !(*list)[static_cast<size_t>(index)]) {
        engine::Log::Error("Illegal TrackChunk used in jetpack mode. Index=" + std::to_string(index));
        return nullptr;
    }
    return (*list)[static_cast<size_t>(index)].get();
}

// The index counts list positions, including entries whose piece is gone; such an entry is refused
// like an index out of range.
TrackPiece* TrackPieceController::GetTransitionPiece(int index) {
    const SubScene::PieceList* list = listOf(TrackPieceType::Transition);
    if (!list || index < 0 || index >= static_cast<int>(list->size()) || !(*list)[static_cast<size_t>(index)]) {
        engine::Log::Error("Illegal TrackChunk used in Transition mode. Index=" + std::to_string(index));
        return nullptr;
    }
    return (*list)[static_cast<size_t>(index)].get();
}
