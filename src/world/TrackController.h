#pragma once
// Lays the track ahead of the runner; here the city registry that the profile asks about unlocks.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Math.h"
#include "world/City.h"
#include "world/TrackPiece.h"

#include <memory>
#include <optional>
#include <vector>

class Track;

// The scene's track generator.
class TrackController : public engine::Behaviour {
public:
    // The controller of the loaded scenes, found on first use and cached; null when none exists.
    static TrackController* Instance();

    // The cities of the registered tracks, in registration order.
    std::vector<std::shared_ptr<City>> cities;

    // The order of the first city whose lock set equals taskSet; -1 if none.
    int CurrentTaskSetChange(int taskSet) const;

    // --- lanes and checkpoints (forwarded to the current track) ---
    // The track of the current city; the first track of the scenes until one is set.
    engine::Ref<Track> currentTrack;
    // The laid pieces, in laying order.
    std::vector<engine::Ref<TrackPiece>> activeTrackPieces;

    Track* CurrentTrack();
    // Lanes of the current track (3 without one).
    int NumberOfTracks();
    bool IsRunningOnTutorialTrack() const { return isRunningOnTutorialTrack_; }
    void SetIsRunningOnTutorialTrack(bool on) { isRunningOnTutorialTrack_ = on; }
    // Lane coordinate of a lane, and the world position of a lane coordinate x at run distance z. Without a track
    // the default layout is used: three lanes 20 apart, lane 1 at x = 0, at height 0.
    float GetTrackX(int trackIndex);
    engine::Vector3 GetPosition(float x, float z);
    // On the tutorial track: the last checkpoint of the first laid tutorial piece at or before characterZ;
    // otherwise 0 (logged).
    float GetLastCheckPoint(float characterZ);
    // The first checkpoint at or after characterZ on the laid pieces, in world z.
    std::optional<TrackPiece::TrackCheckPoint> GetNextCheckPoint(float characterZ);

private:
    static engine::Ref<TrackController>& cached();
    bool isRunningOnTutorialTrack_ = false;
};
