#include "world/TrackController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "world/Track.h"

ENGINE_REGISTER_COMPONENT(TrackController);

engine::Ref<TrackController>& TrackController::cached() {
    static engine::Ref<TrackController> ref;
    return ref;
}

TrackController* TrackController::Instance() {
    auto& ref = cached();
    // Outside a running engine (tools, tests, early start-up) no scene object exists.
    if (!engine::World::exists()) return nullptr;
    if (!ref) ref.reset(engine::FindObjectOfType<TrackController>(true));
    return ref.get();
}

int TrackController::CurrentTaskSetChange(int taskSet) const {
    for (const auto& city : cities)
        if (city && city->lockedTaskSet == taskSet) return city->order;
    return -1;
}

Track* TrackController::CurrentTrack() {
    if (!currentTrack) currentTrack.reset(engine::FindObjectOfType<Track>(true));
    return currentTrack.get();
}

int TrackController::NumberOfTracks() {
    Track* t = CurrentTrack();
    return t ? t->numberOfTracks : 3;
}

float TrackController::GetTrackX(int trackIndex) {
    if (Track* t = CurrentTrack()) return t->GetTrackX(trackIndex);
    return 20.0f * static_cast<float>(trackIndex);
}

engine::Vector3 TrackController::GetPosition(float x, float z) {
    if (Track* t = CurrentTrack()) return t->GetPosition(x, z);
    return {x - 20.0f, 0, z};
}

float TrackController::GetLastCheckPoint(float characterZ) {
    if (isRunningOnTutorialTrack_)
        for (const auto& piece : activeTrackPieces)
            if (piece && piece->trackPieceType == TrackPieceType::Tutorial) return piece->GetLastCheckPoint(characterZ);
    engine::Log::Info("No checkpoints in track", gameObject());
    return 0;
}

std::optional<TrackPiece::TrackCheckPoint> TrackController::GetNextCheckPoint(float characterZ) {
    for (const auto& piece : activeTrackPieces) {
        if (!piece || piece->CheckPoints.empty()) continue;
        if (auto point = piece->GetNextCheckPoint(characterZ)) return point;
    }
    return std::nullopt;
}
