#pragma once
// The city traversal: behind a full-screen fade the runner is carried from one city's track into the next.

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/CharacterState.h"

class CameraCulling;
class Character;
class CharacterCamera;
class CharacterRendering;
class Game;
class TrackController;

// Scene singleton (TraversingCity::Instance).
class TraversingCity : public CharacterState {
public:
    static TraversingCity* Instance();

    engine::Ref<Character> character;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<Game> game;
    engine::Ref<CharacterCamera> characterCamera;
    // The run camera's culling and fade component.
    engine::Ref<CameraCulling> cameraCulling;
    engine::Ref<TrackController> trackController;
    // The runner's position after the switch.
    engine::Vector3 position;

    // Raised after the switch with the new city's snow flag (the runner's presentation turns its snow on or off).
    engine::Event<bool> OnSnowChange;

    engine::StepRoutine Begin() override;

    void describe(engine::Fields& f) override;
    void Awake() override;

private:
    void Bind();
};
