#pragma once
// The track of one city: its lane markers and lane geometry.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class Fields;
class Transform;
} // namespace engine

// One per city scene; trackLeft and trackRight mark the leftmost and rightmost lanes.
class Track : public engine::Behaviour {
public:
    std::string cityName;
    engine::Ref<engine::Transform> trackLeft;
    engine::Ref<engine::Transform> trackRight;
    int numberOfTracks = 3;
    // Distance between neighbouring lanes, from the markers when the track is created.
    float trackSpacing = 20;

    // trackSpacing x trackIndex + the markers' mean x.
    float GetTrackX(int trackIndex) const;
    // The left marker's position + (x, 0, z).
    engine::Vector3 GetPosition(float x, float z) const;

    void describe(engine::Fields& f) override;
    void Awake() override;
};
