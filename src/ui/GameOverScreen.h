#pragma once
// The game-over screen ("GameoverUI"): for now a plain tally of the run and the way back to the main menu.

#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

namespace widgets {
class UILabel;
}

// Shows the run's coins and score when it comes up.
class GameOverScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "GameoverUI";

    engine::Ref<widgets::UILabel> coinsLabel;
    engine::Ref<widgets::UILabel> scoreLabel;

    void describe(engine::Fields& f) override;
    void Show() override;
    // Goes on after the celebration or open-box popup that came up over the tally.
    void SetupAfterChest() {}
    // The home button: leaves the run for the main menu.
    void OnHomeClick();
};
