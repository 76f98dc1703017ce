#include "world/Track.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(Track);

void Track::describe(engine::Fields& f) {
    f("cityName", cityName)("trackLeft", trackLeft)("trackRight", trackRight)("numberOfTracks", numberOfTracks);
}

void Track::Awake() {
    if (trackLeft && trackRight && numberOfTracks > 1)
        trackSpacing = engine::Vector3::Distance(trackLeft->position(), trackRight->position()) /
                       static_cast<float>(numberOfTracks - 1);
    else
        engine::Log::Warning("Track without lane markers; lanes keep the default spacing.", gameObject());
}

float Track::GetTrackX(int trackIndex) const {
    const float left = trackLeft ? trackLeft->position().x : 0.0f;
    const float right = trackRight ? trackRight->position().x : 0.0f;
    return trackSpacing * static_cast<float>(trackIndex) + (left + right) / 2;
}

engine::Vector3 Track::GetPosition(float x, float z) const {
    const engine::Vector3 origin = trackLeft ? trackLeft->position() : engine::Vector3{};
    return origin + engine::Vector3{x, 0, z};
}
