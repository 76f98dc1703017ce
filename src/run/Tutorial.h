#pragma once
// A tutorial volume on the tutorial track: when the runner passes it, it shows a hint and an arrow, allows or
// forbids the board, and the last one ends the tutorial.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class Character;
class Game;
class Helmet;
class TrackController;

// One per trigger volume; each acts once, when the runner leaves it.
class Tutorial : public engine::Behaviour {
public:
    bool displayText = false;
    // Key name of the hint in the language table.
    std::string text;
    bool displayMesh = false;
    // The arrow's direction in degrees about the view axis.
    float meshDir = 0;
    // Seconds of the arrow's movement.
    float time = 1;
    bool allowHelmet = false;
    bool endTutorial = false;
    engine::Ref<engine::GameObject> _mesh;
    engine::Ref<Character> character;
    engine::Ref<Game> game;
    Helmet* helmet = nullptr;
    engine::Ref<TrackController> trackController;
    bool hasInited = false;

    // The arrow: the child named "Arrow" of the main camera, found on first use.
    engine::GameObject* Mesh();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine ShowMesh();
    // Records the tutorial's end: the profile's step, the new-player keys, the track's rules.
    void EndTutorial();
};
