#pragma once
// What the bound jump and the spring jump share: the run-side references, the active flag with its start and stop
// events, the bookkeeping of a take-off, and the one-time hook into the run controller.

#include "engine/Event.h"
#include "engine/Object.h"
#include "run/CharacterState.h"

namespace engine {
class CharacterController;
class Transform;
} // namespace engine
class Character;
class CharacterCamera;
class CoinLineManager;
class Game;
class TrackController;

class ArcJumpState : public CharacterState {
public:
    // From take-off to the end of the arc.
    bool isActive = false;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<engine::Transform> characterCameraTransform;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<CoinLineManager> coinLineManager;
    engine::Ref<Game> game;
    engine::Ref<TrackController> trackController;

    engine::Event<> OnStart;
    engine::Event<> OnStop;

    // Ends the jump where it is (the jetpack takes over the state).
    void Stop();
    // Forgets the character-side references (the character model was replaced).
    virtual void InvalidateCache();

    void Start() override;
    void OnDestroy() override;
    bool PauseActiveModifiers() const override { return true; }

protected:
    // Takes the run controller and the track; the first time the run controller is there, HookGame subscribes.
    virtual void Bind();
    virtual void HookGame(Game& g) = 0;
    // Looks the character side up once, the coin lines whenever they are missing; false without a character body.
    bool BindCharacter();
    // The run's side of a take-off: the power-up is counted, the coin lines shown, the guard sent back and the
    // character put in the air. Needs a bound character and game; OnStart is left to the caller.
    void TakeOff();

    engine::Subscriptions subscriptions_;

private:
    bool gameHooked_ = false;
};
