/*
 * Gives track tests a clean start and the tools to drive a run. SetUp points the save data at a
 * new folder, seeds the random numbers and creates the controller and audio player inside a fresh
 * engine; TearDown destroys that engine and then resets the state that outlives it. A test makes
 * or loads a track, calls Restart on the controller and moves a runner with Run, while music
 * collects the names played and LogWatch the warnings.
 */
#pragma once
// A headless engine with a track controller, a temporary save folder, and tracks of two kinds: small ones built
// in code from piece specs, and the authored city scenes.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics/CharacterController.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "world/City.h"
#include "world/MovingO.h"
#include "world/Track.h"
#include "world/TrackController.h"
#include "world/TrackModels.h"
#include "world/TrackPiece.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tracktest {

// A piece made in code.
struct PieceSpec {
    TrackPieceType type = TrackPieceType::Normal;
    int subscene = 0;
    float zSize = 100;
    int probability = 1;
    float zMinimum = 0;
    float zMaximum = -1; // negative: open
    int nextCityOrder = -1;
    std::vector<float> checkpoints = {};
};

inline SubScene MakeSubScene(int order, int minLength = -1, int maxLength = -1, std::string music = "") {
    SubScene s;
    s.order = order;
    s.minLength = minLength;
    s.maxLength = maxLength;
    // Without a name the music follows the order, so sub-scene 1 gets "music_1" and changes can be
    // told apart.
    s.mainMusic = music.empty() ? "music_" + std::to_string(order) : std::move(music);
    return s;
}

// Log lines at warning level and above, for tests that assert what was reported.
struct LogWatch {
    std::vector<std::string> lines;
    int id = 0;
    LogWatch() {
        // The callback holds this object's address, so a LogWatch must stay where it was made and
        // not be copied. It sees lines logged during its lifetime.
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level >= engine::LogLevel::Warning) lines.push_back(e.message);
        });
    }
    ~LogWatch() { engine::Log::Unsubscribe(id); }
    // Counts lines, not occurrences: a line that contains the part twice still adds 1.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
};

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the six X characters in place with a unique
        // ending.
        char pattern[] = "/tmp/world_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Set before the player data is renewed, so that what is created from here on uses the
        // temporary folder.
        engine::Files::SetUserDataPath(dir);
        PlayerInfo::ResetInstance();
        // A player past the tutorial unless a test says otherwise.
        PlayerInfo::Instance().SetTutorialStep(2);
        eng = std::make_unique<engine::Engine>();
        engine::Random::InitState(12345);
        TrackModels::Register();
        // This list is static and would carry entries from one test into the next.
        MovingO::activeMovings().clear();
        controller = engine::GameObject::Create("TrackController")->AddComponent<TrackController>();
        audio = engine::GameObject::Create("AudioPlayer")->AddComponent<AudioPlayer>();
        musicSub = audio->OnMusicPlayed.Subscribe([this](const std::string& m) { music.push_back(m); });
        TrackController::SetStartCityName("");
    }
    void TearDown() override {
        // Disconnected while the audio player still exists; the engine's reset below takes the
        // player with it.
        musicSub.Disconnect();
        eng.reset();
        MovingO::activeMovings().clear();
        MovingO::characterController.reset();
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        TrackController::SetStartCityName("");
        // With an error code a failed removal does not throw, so leftover files cannot fail the
        // test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A track with its city made in code; pieces below it in the order given.
    Track* MakeTrack(const std::string& name, int order, std::vector<SubScene> subScenes,
                     const std::vector<PieceSpec>& pieces, int lockedTaskSet = 0) {
        auto city = std::make_shared<City>();
        city->order = order;
        city->lockedTaskSet = lockedTaskSet;
        city->subScenes = std::move(subScenes);
        city->name = name;
        engine::GameObject* root = engine::GameObject::Create(name);
        // Inactive while it is being built, so that the track and its pieces come on with all
        // their fields filled in.
        root->SetActive(false);
        engine::GameObject* left = engine::GameObject::Create("Left", root->transform());
        left->transform()->SetPosition({-20, 0, 0});
        engine::GameObject* right = engine::GameObject::Create("Right", root->transform());
        right->transform()->SetPosition({20, 0, 0});
        Track* track = root->AddComponent<Track>();
        track->cityName = name;
        track->city = city;
        track->trackLeft = left->transform();
        track->trackRight = right->transform();
        int i = 0;
        for (const PieceSpec& spec : pieces) {
            engine::GameObject* go =
                engine::GameObject::Create(name + "_piece" + std::to_string(i++), root->transform());
            // The counter was already raised for the name, so "_piece0" is parked at z 1000 and
            // the next at 2000, all far below the track.
            go->transform()->SetPosition({0, -1000, 1000.0f * static_cast<float>(i)});
            auto* p = go->AddComponent<TrackPiece>();
            p->trackPieceType = spec.type;
            p->subscene = spec.subscene;
            p->zSize = spec.zSize;
            p->probability = spec.probability;
            p->zMinimum = spec.zMinimum;
            // A negative maximum switches the limit off, and the -1 stored next to it then carries
            // no meaning.
            p->zMaximumActive = spec.zMaximum >= 0;
            p->zMaximum = spec.zMaximum;
            p->nextCityOrder = spec.nextCityOrder;
            for (float z : spec.checkpoints)
                p->CheckPoints.push_back({0, z});
        }
        root->SetActive(true);
        return track;
    }

    // n normal pieces of sub-scene sub, all candidates from the start.
    static std::vector<PieceSpec> Normals(int n, int sub = 0, float size = 300) {
        std::vector<PieceSpec> v;
        for (int i = 0; i < n; ++i) {
            PieceSpec p;
            p.subscene = sub;
            p.zSize = size;
            // Weights repeat as 1, 2, 3, so the draw has unequal candidates.
            p.probability = 1 + i % 3;
            v.push_back(p);
        }
        return v;
    }

    // Loads an authored city scene.
    engine::Scene* LoadCity(const std::string& name) {
        return engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
    }

    // Advances a runner at z by speed per frame until it reaches end; step runs after each move.
    template <class F> void Run(float from, float to, float perFrame, F&& step) {
        // The end is included when a step lands on it: 0 to 100 by 40 visits 0, 40 and 80, while 0
        // to 80 visits the same three.
        for (float z = from; z <= to; z += perFrame) {
            controller->ChangeBackgroundMusic(z);
            controller->LayTrackPieces(z);
            // An ASSERT that fails inside step leaves just that call; the run goes on with the
            // next frame.
            step(z);
            eng->Step();
        }
    }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    // Both pointers belong to objects of the engine and are invalid once TearDown has reset it.
    TrackController* controller = nullptr;
    AudioPlayer* audio = nullptr;
    std::vector<std::string> music;
    engine::Subscription musicSub;
};

} // namespace tracktest
