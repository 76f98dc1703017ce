#pragma once
// A small scene built by code for tests and tools: a three-lane ground, the runner, the run camera and a field of
// box obstacles (the game's own scene is GameScene's).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

class Character;
class CharacterCamera;
class TrackController;

// What Build makes.
struct RunFixtureOptions {
    // Lay the recycled obstacle field ahead of the runner.
    bool withObstacles = true;
    // Add meshes and a light so the window shows the scene.
    bool withVisuals = true;
};

// Handles to what the fixture made.
struct RunFixture {
    engine::Ref<engine::GameObject> root;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> camera;
    engine::Ref<TrackController> track;
};

// Builders of the fixture scene and of single fixture obstacles.
class RunFixtureScene {
public:
    // The layer solid fixture obstacles sit on (any layer other than "Default" and "KeepOnHelmet" is an obstacle).
    static constexpr int ObstacleLayer = 15;
    // Lanes are 20 apart with lane 1 at x = 0.
    static constexpr float LaneSpacing = 20;

    // The runner (initialised), its camera and the track, without a run controller: for tests and tools.
    static RunFixture Build(const RunFixtureOptions& options = {});
    // A solid box of the given size standing on the ground, centred on the lane, starting at z.
    static engine::GameObject* AddObstacle(int lane, float z, engine::Vector3 size, const char* tag, float bottom = 0,
                                           int layer = ObstacleLayer, bool visual = false);
    // A trigger volume (on "Default" unless told otherwise) of the given size, centred on the lane.
    static engine::GameObject* AddVolume(int lane, float z, engine::Vector3 size, const char* tag, int layer = 0);
};

// Keeps a few obstacles ahead of the runner: those left behind move on ahead into a random lane; a run that
// starts again from z = 0 lays the field again.
class RunFixtureObstacleField : public engine::Behaviour {
public:
    float spacing = 160;
    float firstZ = 400;
    int count = 12;
    bool visual = true;

    void Start() override;
    void Update() override;

private:
    void Place(engine::GameObject* obstacle, float z);
    std::vector<engine::Ref<engine::GameObject>> obstacles_;
    float nextZ_ = 0;
    float lastRunnerZ_ = 0;
};
