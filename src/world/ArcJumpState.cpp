/*
 * Holds the part of a jump that does not depend on the shape of its arc. Bind fetches the run
 * controller and track, BindCharacter the character side, and TakeOff then switches the run into
 * the air. The lookups fill only what is still missing, so they can be repeated before each jump.
 */
#include "world/ArcJumpState.h"

#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "world/CoinLineManager.h"
#include "world/TrackController.h"

// The flag drops before the event, so a listener of OnStop already sees the jump as over.
void ArcJumpState::Stop() {
    isActive = false;
    OnStop.Raise();
}

// The game, the track and gameHooked_ stay, so the next binding does not subscribe a second time.
// Clearing character is what makes BindCharacter look the group up again.
void ArcJumpState::InvalidateCache() {
    character = nullptr;
    characterCamera = nullptr;
    characterCameraTransform = nullptr;
    characterController = nullptr;
    characterTransform = nullptr;
    coinLineManager = nullptr;
}

void ArcJumpState::Start() {
    Bind();
}

void ArcJumpState::OnDestroy() {
    subscriptions_.Clear();
}

void ArcJumpState::Bind() {
    if (!game) game = Game::Instance();
    if (!trackController) trackController = TrackController::Instance();
    // Bind runs from several places, and a call made before the game exists leaves the hook for a
    // later one.
    if (game && !gameHooked_) {
        gameHooked_ = true;
        HookGame(*game);
    }
}

bool ArcJumpState::BindCharacter() {
    if (!character) {
        character = Character::Instance();
        // The character's own controller comes first; the game's static one is the fallback.
        characterController = character && character->characterController ? character->characterController.get()
                                                                          : Game::Charactercontroller();
        characterTransform = characterController ? characterController->transform() : nullptr;
        characterCamera = CharacterCamera::Instance();
        characterCameraTransform = characterCamera ? characterCamera->transform() : nullptr;
    }
    if (!coinLineManager) coinLineManager = CoinLineManager::Instance();
    return character && characterTransform;
}

void ArcJumpState::TakeOff() {
    isActive = true;
    GameStats& stats = GameStats::Instance();
    stats.SetPickedUpPowerups(stats.pickedUpPowerups() + 1);
    if (coinLineManager) coinLineManager->ToggleLines(true);
    if (character->characterModel) character->characterModel->HideBlobShadow();
    game->ResetEnemy();
    character->inAirJump = false;
    character->IsGrounded.SetValue(false);
    if (game->attachment) game->attachment->PauseInFlypackMode();
    if (character->isStumbling) character->StopStumble();
}
