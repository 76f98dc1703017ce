/*
 * Holds one city's lanes and its run-time sub-scenes. Awake measures the lane spacing, loads the
 * city data, registers with the TrackController and copies each sub-scene into subScenes, keyed by
 * its order; AddToChunks files the pieces there. currentSubSceneId picks the sub-scene that the
 * music and jetpack queries use, and it moves on, wrapping round, as transitions are laid.
 */
#include "world/Track.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/AudioPlayer.h"
#include "world/City.h"
#include "world/TrackController.h"
#include "world/TrackPiece.h"

#include <limits>

ENGINE_REGISTER_COMPONENT(Track);

void Track::describe(engine::Fields& f) {
    f("cityName", cityName)("trackLeft", trackLeft)("trackRight", trackRight)("numberOfTracks", numberOfTracks);
    f("cleanUpDistance", cleanUpDistance)("aheadDistance", aheadDistance);
}

void Track::Awake() {
    if (created_) return;
    created_ = true;
    // Markers at x -20 and 20 with three lanes give 40 / 2 = 20. One lane would divide by zero, so
    // it keeps the default.
    if (trackLeft && trackRight && numberOfTracks > 1)
        trackSpacing = engine::Vector3::Distance(trackLeft->position(), trackRight->position()) /
                       static_cast<float>(numberOfTracks - 1);
    else
        engine::Log::Warning("Track without lane markers; lanes keep the default spacing.", gameObject());

    // A track without a city name carries lane geometry only (fixtures and tools).
    if (!city && !cityName.empty()) {
        city = engine::Assets::Load<City>("City/" + cityName);
        if (!city) engine::Log::Error(cityName + " is not exit in Resources/City fold.", gameObject());
    }
    if (TrackController* controller = TrackController::Instance()) controller->AddTrack(cityName, this);
    if (city)
        for (SubScene s : city->subScenes) {
            // s is a copy, so the loaded city keeps its -1. With the largest int, length tests
            // such as d > maxLength fail without a special case.
            if (s.minLength == -1) s.minLength = std::numeric_limits<int>::max();
            if (s.maxLength == -1) s.maxLength = std::numeric_limits<int>::max();
            s.trackPieces.clear();
            s.LastZ = 0;
            // A later sub-scene with the same order replaces the earlier one.
            subScenes[s.order] = std::move(s);
        }
    Restart();
}

void Track::OnDestroy() {
    if (TrackController* controller = TrackController::Instance()) controller->RemoveTrack(this);
}

void Track::Restart() {
    for (auto& [order, s] : subScenes)
        s.Restart();
    currentSubSceneId = 0;
}

void Track::AddToChunks(TrackPiece* piece) {
    if (!piece) return;
    auto it = subScenes.find(piece->subscene);
    if (it == subScenes.end()) {
        engine::Log::Error(std::to_string(piece->subscene) + " is not exit in " + cityName + "'s subScenes.",
                           piece->gameObject());
        return;
    }
    it->second.AddToDict(piece);
}

SubScene* Track::GetSubSceneByName(int order) {
    auto it = subScenes.find(order);
    if (it != subScenes.end()) return &it->second;
    engine::Log::Error(cityName + " does not contain " + std::to_string(order), gameObject());
    return CurrentSubScene();
}

SubScene* Track::CurrentSubScene() {
    auto it = subScenes.find(currentSubSceneId);
    return it == subScenes.end() ? nullptr : &it->second;
}

SubScene* Track::DefaultSubscene() {
    auto it = subScenes.find(0);
    return it == subScenes.end() ? nullptr : &it->second;
}

int Track::GetSubsceneId(bool force) {
    if (!force || subScenes.empty()) return currentSubSceneId;
    // Wraps by count, so orders are expected to run from 0: with three sub-scenes 2 leads to 0. A
    // gap in the orders leaves the current id.
    const int next = (currentSubSceneId + 1) % static_cast<int>(subScenes.size());
    return subScenes.count(next) ? next : currentSubSceneId;
}

int Track::ChangeToNextSubScene(int subOrder) {
    // Counts from subOrder, not from the current id: with three sub-scenes, 1 gives 2 whatever was
    // current.
    if (subScenes.count(subOrder)) currentSubSceneId = (subOrder + 1) % static_cast<int>(subScenes.size());
    return currentSubSceneId;
}

bool Track::AllowFlypack() {
    SubScene* s = CurrentSubScene();
    return s && s->allowFlypack;
}

void Track::ChangeBackgroundMusic() {
    SubScene* s = CurrentSubScene();
    if (!s) return;
    if (AudioPlayer* player = AudioPlayer::Instance()) player->PlayMusic(s->mainMusic, 0.5f, 0.5f, 0.5f);
}

float Track::GetTrackX(int trackIndex) const {
    const float left = trackLeft ? trackLeft->position().x : 0.0f;
    const float right = trackRight ? trackRight->position().x : 0.0f;
    // Index 0 is the middle between the markers: with markers at -20 and 20, index -1 gives -20
    // and 1 gives 20.
    return trackSpacing * static_cast<float>(trackIndex) + (left + right) / 2;
}

engine::Vector3 Track::GetPosition(float x, float z) const {
    // Unlike in GetTrackX, x counts from the left marker: with markers at -20 and 20, an x of 20
    // is the middle lane.
    const engine::Vector3 origin = trackLeft ? trackLeft->position() : engine::Vector3{};
    return origin + engine::Vector3{x, 0, z};
}

void Track::SetTrackPosition() {
    const float order = city ? static_cast<float>(city->order) : 0.0f;
    transform()->SetPosition({order * deltaX, 0, 0});
}
