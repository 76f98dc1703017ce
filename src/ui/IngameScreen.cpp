#include "ui/IngameScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "run/Game.h"
#include "run/GameStats.h"

ENGINE_REGISTER_COMPONENT(IngameScreen);

void IngameScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("pauseButton", pauseButton);
}

void IngameScreen::Awake() {
    if (screenName.empty()) screenName = ScreenName;
}

void IngameScreen::Update() {
    Game* game = Game::Instance();
    if (!game) return;
    if (!gameStarted_.connected()) gameStarted_ = game->OnGameStarted.Subscribe([this] { runProper_ = true; });
    if (!game->IsInGame.Value()) runProper_ = false;
    if (runProper_) GameStats::Instance().CalculateScore();
}

void IngameScreen::CountDown() {
    countDown_.Stop();
    countDown_ = StartRoutine(CountDownRoutine());
}

engine::Routine IngameScreen::CountDownRoutine() {
    if (Game* game = Game::Instance()) game->TriggerPause(true);
    co_await engine::WaitForSecondsRealtime(CountDownSeconds);
    if (Game* game = Game::Instance()) game->TriggerPause(false);
}

void IngameScreen::SetPauseButtonVisibility(bool visible) {
    pauseButtonVisible_ = visible;
    if (pauseButton) pauseButton->SetActive(visible);
}
