#pragma once
// The dying state: lets the character fall, waits, offers the revive and, when it is declined, takes the road to
// the game-over screen.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/CharacterState.h"

class Character;
class CharacterCamera;
class Game;

// Scene singleton (Die::Instance).
class Die : public CharacterState {
public:
    static Die* Instance();

    engine::Ref<Game> game;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;

    // The revive offer was declined (any write sets it).
    void SkipRevive(bool) { skipRevive = true; }
    bool skipRevived() const { return skipRevive; }

    void Awake() override;
    bool PauseActiveModifiers() const override { return true; }
    engine::StepRoutine Begin() override;

    // Engine-resumed road to the game-over screen, started when the offer was declined.
    engine::Routine DelayGameOverScreen();

private:
    void Bind();
    void FollowCamera();
    bool skipRevive = false;
};
