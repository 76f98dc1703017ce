#include "ui/IngameScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/HighestScoreHelper.h"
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

void IngameScreen::Init() {
    UIBaseScreen::Init();
    HighestScoreHelper::Create(transform(), {[] { return GameStats::Instance().score(); },
                                             []() -> engine::Event<>* {
                                                 Game* game = Game::Instance();
                                                 return game ? &game->OnGameStarted : nullptr;
                                             },
                                             // Hides the chase once the run is over; a revive goes on.
                                             []() -> engine::Event<>* {
                                                 Game* game = Game::Instance();
                                                 return game ? &game->OnStageMenuSequence : nullptr;
                                             }});
}

void IngameScreen::Show() {
    // Hiding dropped the handler; showing it again while shown keeps the one it has.
    if (!isActive()) listening_ = false;
    UIBaseScreen::Show();
}

void IngameScreen::Update() {
    Game* game = Game::Instance();
    if (!game) return;
    // Held only while the screen is shown: the run controller may outlive it or go first.
    if (!listening_) {
        KeepWhileShown(game->OnGameStarted.Subscribe([this] { runProper_ = true; }));
        listening_ = true;
    }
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
