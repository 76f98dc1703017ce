/*
 * Carries the game into the next city in a routine spread over several frames, with a camera fade
 * around the switch. Bind finds the scene objects that Begin works with. The camera reset uses the
 * position read after the character is placed in the new city, so that order must hold.
 */
#include "world/TraversingCity.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "run/CameraCulling.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/CharacterRendering.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "world/City.h"
#include "world/TrackController.h"

ENGINE_REGISTER_COMPONENT(TraversingCity);

TraversingCity* TraversingCity::Instance() {
    return SceneInstance<TraversingCity>();
}

void TraversingCity::describe(engine::Fields& f) {
    f("cameraCulling", cameraCulling);
}

void TraversingCity::Awake() {
    Bind();
}

void TraversingCity::Bind() {
    // Only empty references are looked up, so the second call from Begin can fill in what was not
    // found at Awake.
    if (!character) character.reset(Character::Instance());
    if (character && !characterTransform) characterTransform.reset(character->transform());
    if (!characterRendering) characterRendering.reset(CharacterRendering::Instance());
    if (!game) game.reset(Game::Instance());
    if (!characterCamera) characterCamera.reset(CharacterCamera::Instance());
    if (!trackController) trackController.reset(TrackController::Instance());
    if (!cameraCulling) cameraCulling.reset(engine::FindObjectOfType<CameraCulling>(true));
}

engine::StepRoutine TraversingCity::Begin() {
    Bind();
    CameraCulling::FadeData fade;
    if (cameraCulling) fade = cameraCulling->SetToAndThenBack();
    float t = 0;
    while (t < fade.fadeInDuration) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The screen is covered: the next city takes over.
    t = 0;
    if (trackController) {
        trackController->ChangeToNextCity(true);
        trackController->SetCharacterPosition(character.get());
    }
    if (character) position = character->transform()->position();
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};

    if (characterCamera) characterCamera->ResetCamera(position, engine::Quaternion::identity(), true);
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};

    if (game) game->LayTrackChunks();
    City* city = trackController ? trackController->GetCurrentCity() : nullptr;
    // Without a current city the listeners are told that snow is off.
    OnSnowChange.Raise(city && city->allowSnow);
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};

    // The frames spent on the switch already count: with an onDuration of 1 and 0.05 per frame, t
    // arrives here at 0.15 and the loop waits until about 0.9.
    while (t < fade.onDuration - 0.1f) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    if (game) game->ChangeState(game->running.get());
}
