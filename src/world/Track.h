#pragma once
// The track of one city: its lane geometry, its city data and its pieces grouped by sub-scene.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "world/SubScene.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Fields;
class Transform;
} // namespace engine
class City;
class TrackPiece;

// One per city scene, on the root object below which the city's pieces live; trackLeft and trackRight mark the
// leftmost and rightmost lanes.
class Track : public engine::Behaviour {
public:
    // Name of the city data asset ("City/" + cityName).
    std::string cityName;
    engine::Ref<engine::Transform> trackLeft;
    engine::Ref<engine::Transform> trackRight;
    int numberOfTracks = 3;
    // Pieces that end more than this far behind the runner are retired.
    float cleanUpDistance = 2000;
    // The track stays laid this far ahead of the runner.
    float aheadDistance = 700;
    // x spacing of city positions.
    static constexpr float deltaX = 500.0f;
    std::shared_ptr<City> city;
    // Distance between neighbouring lanes, from the markers when the track is created.
    float trackSpacing = 20;
    std::map<int, SubScene> subScenes;
    int currentSubSceneId = 0;

    // Every sub-scene parks its pieces and forgets its length; sub-scene 0 becomes current.
    void Restart();
    // Called by each piece when it is created.
    void AddToChunks(TrackPiece* piece);
    // The sub-scene of that order; an unknown order is logged and gives the current one.
    SubScene* GetSubSceneByName(int order);
    SubScene* CurrentSubScene();
    SubScene* DefaultSubscene();
    City* GetCity() const { return city.get(); }
    // Without force the current id; with force the next one (modulo the count) when it exists.
    int GetSubsceneId(bool force);
    // The sub-scene after subOrder becomes current (when subOrder is known); returns the current id.
    int ChangeToNextSubScene(int subOrder);
    bool AllowFlypack();
    // Plays the current sub-scene's music with the usual fade.
    void ChangeBackgroundMusic();
    // trackSpacing x trackIndex + the markers' mean x.
    float GetTrackX(int trackIndex) const;
    // The left marker's position + (x, 0, z).
    engine::Vector3 GetPosition(float x, float z) const;
    // Moves the track object to (city order x deltaX, 0, 0).
    void SetTrackPosition();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    bool created_ = false;
};
