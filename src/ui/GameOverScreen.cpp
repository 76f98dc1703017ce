#include "ui/GameOverScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "run/GameStats.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"

#include <string>

ENGINE_REGISTER_COMPONENT(GameOverScreen);
WIDGETS_REGISTER_METHOD(GameOverScreen, OnHomeClick);

void GameOverScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("coinsLabel", coinsLabel)("scoreLabel", scoreLabel);
}

void GameOverScreen::Show() {
    UIBaseScreen::Show();
    const GameStats& stats = GameStats::Instance();
    if (coinsLabel) coinsLabel->SetText(std::to_string(stats.coins()));
    if (scoreLabel) scoreLabel->SetText(std::to_string(stats.score()));
}

void GameOverScreen::OnHomeClick() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->GoToMainMenuFromGame(gameObject());
}
