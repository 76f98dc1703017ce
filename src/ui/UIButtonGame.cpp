/*
 * Starts a run, brings up the in-game screen and resets the save-me state. When no Game exists,
 * both buttons log an error and push the game-over screen instead.
 */
#include "ui/UIButtonGame.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "run/Game.h"
#include "run/SaveMeManager.h"
#include "ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(UIButtonGame);
ENGINE_REGISTER_COMPONENT(UIGameOverScreenButton);

namespace {
void Push(const char* name) {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushScreen(name);
}
} // namespace

void UIButtonGame::describe(engine::Fields& f) {
    UIBasicButton::describe(f);
    f("messageType", messageType);
}

void UIButtonGame::Send() {
    // RestartFromPause and _notSet end here without effect.
    if (messageType != GameMessage::StartNewRun) return;
    Game* game = Game::Instance();
    if (!game) {
        Push("GameoverUI");
        engine::Log::Error("UIButtonGame:Send", gameObject());
        return;
    }
    game->StartNewRun(false);
    Push("IngameUI");
    SaveMeManager::ResetSaveMeForNewRun();
}

// Replaces the base version without calling it, so a change to the start sequence has to be made
// in both. Here the save-me reset precedes StartNewRun; in the base it follows the push.
void UIGameOverScreenButton::Send() {
    if (messageType != GameMessage::StartNewRun) return;
    Game* game = Game::Instance();
    if (!game) {
        Push("GameoverUI");
        engine::Log::Error("UIGameOverScreenButton:Send", gameObject());
        return;
    }
    SaveMeManager::ResetSaveMeForNewRun();
    game->StartNewRun(false);
    Push("IngameUI");
}
