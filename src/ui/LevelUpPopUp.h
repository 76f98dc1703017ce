#pragma once
// The level popups: "LevelUpPopup" after a level-up, with what the new level brings, and the player-level popup
// with the experience bar.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

#include <map>
#include <string>
#include <vector>

namespace widgets {
class UILabel;
class UIProgressBar;
class UITexture;
class UISprite;
} // namespace widgets

// One award slot of the level-up popup.
class LevelUpAwardUI : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> title, bottom;
    engine::Ref<widgets::UISprite> icon;
    void describe(engine::Fields& f) override;
};

// "LevelUpPopup".
class LevelUpPopUp : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "LevelUpPopup";
    enum class LevelUpAwardType { newChar = 0, scoreMultiple = 1, newHelmet = 2 };

    engine::Ref<widgets::UILabel> label_levelup, label_multiple, label_locktip, level;
    std::vector<engine::Ref<widgets::UISprite>> scoreMultiple;
    std::vector<engine::Ref<LevelUpAwardUI>> levelUpAwards;
    // The character unlocked by this level-up; empty when none.
    std::string canUnlockCharType;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void AfterShow() override;
    // Fills the level, the multiplier digits and the award slots.
    void FillContent();
    // The awards shown, in slot order.
    const std::vector<LevelUpAwardType>& shownAwards() const { return shown_; }

    // Shows a number with the digit sprites "A_sz0".."A_sz9" (up to three digits); spare digits go off.
    static void SetDigits(const std::vector<engine::Ref<widgets::UISprite>>& digits, int number);

private:
    std::vector<LevelUpAwardType> shown_;
};

// The player-level popup ("PlayerLevelPopup").
class PlayerLevelPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "PlayerLevelPopup";

    engine::Ref<widgets::UILabel> tip, scoretip, nowLevel, expLabel, expDescripe, lockDescripe, unlockDescripe;
    engine::Ref<widgets::UIProgressBar> expSlider;
    std::vector<engine::Ref<widgets::UISprite>> scoreMultiple;
    engine::Ref<widgets::UITexture> headTexture;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void RefreshExp();
};
