/*
 * Plays the death as a routine stepped by hand: a fall or a fixed wait, a further half second, the
 * revive popup, then a wait until the offer is declined. Declining sets a flag that the routine
 * polls; it then hands over to an engine-run routine that leads through the game-over screen to
 * the top menu. A revive needs no signal here, since Game switches the state and this routine is
 * no longer stepped.
 */
#include "run/Die.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/SaveMePopup.h"
#include "run/SceneInstance.h"
#include "ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(Die);

Die* Die::Instance() {
    return SceneInstance<Die>();
}

void Die::Awake() {
    Bind();
}

void Die::Bind() {
    if (!game) game.reset(Game::Instance());
    if (!character) character.reset(Character::Instance());
    if (!characterCamera) characterCamera.reset(CharacterCamera::Instance());
}

void Die::FollowCamera() {
    if (characterCamera && character)
        characterCamera->UpdatePosition(character->transform()->position(), engine::Quaternion::identity(),
                                        engine::Time::deltaTime(), true);
}

engine::StepRoutine Die::Begin() {
    Bind();
    float t = 0;
    // A flag left from an earlier death would decline the new offer at once.
    skipRevive = false;
    const bool water = game && game->HitType() == Character::CriticalHitType::FallIntoWater;
    auto grounded = [this] {
        engine::CharacterController* controller = character ? character->characterController.get() : nullptr;
        // A missing character counts as grounded, which keeps the fall loop from dereferencing it.
        return !controller || controller->isGrounded();
    };
    // Each frame takes one step of one phase; the frame that ends a phase runs the next one's first step.
    if (water) {
        while (t < 0.5f) {
            t += engine::Time::deltaTime();
            FollowCamera();
            co_await engine::NextFrame{};
        }
    } else {
        // The one-second cap ends a fall that finds no ground, so the offer comes after about 1.5
        // seconds at the latest.
        while (!grounded() && t < 1) {
            character->MoveWithGravity();
            t += engine::Time::deltaTime();
            FollowCamera();
            co_await engine::NextFrame{};
        }
    }
    t = 0;
    while (t < 0.5f) {
        t += engine::Time::deltaTime();
        FollowCamera();
        co_await engine::NextFrame{};
    }
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->QueuePopup(SaveMePopup::PopupName);
    else
        engine::Log::Warning("Die: no screen controller for the revive offer.", gameObject());
    while (!skipRevive)
        co_await engine::NextFrame{};
    StartRoutine(DelayGameOverScreen());
}

engine::Routine Die::DelayGameOverScreen() {
    Game* g = Game::Instance();
    if (!game || !g) {
        engine::Log::Warning("DelayGameOverScreen: Game instance is null, skipping.", gameObject());
        co_return;
    }
    // Both branches restart the 20-second wait; the first ignores how long the run lasted.
    if (engine::Preferences::GetInt("IsNewPlayerStatus", 0) == 1 && g->GetNextAdDuration() > 20) {
        g->showAdTime = engine::Time::time();
        engine::Preferences::SetInt("IsNewPlayerStatus", 2);
    } else if (g->GetDuration() > 15 && g->GetNextAdDuration() > 20) {
        g->showAdTime = engine::Time::time();
    }
    co_await engine::NextFrame{};
    if (UIScreenController* screens = UIScreenController::Instance()) screens->GameOverTriggered();
    co_await engine::NextFrame{};
    if (Game* again = Game::Instance()) again->StartTopMenu();
}
