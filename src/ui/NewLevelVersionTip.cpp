/*
 * Fills a notice with the player's current level and an empty experience bar, using the helpers of
 * CoinBoxSizer, LevelUpPopUp and ImageManager. All of it happens in Show, so each opening reads
 * the level anew.
 */
#include "ui/NewLevelVersionTip.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "services/ImageManager.h"
#include "ui/CoinBoxSizer.h"
#include "ui/LevelUpPopUp.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

ENGINE_REGISTER_COMPONENT(NewLevelVersionTip);

void NewLevelVersionTip::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("levelLabel", levelLabel)("expLabel", expLabel)("expPlanLabel", expPlanLabel)("titleLabel", titleLabel);
    f("scoreMulite", scoreMulite)("expSlider", expSlider)("scoreMultiple", scoreMultiple)("headTexture", headTexture);
}

void NewLevelVersionTip::Show() {
    UIBaseScreen::Show();
    const int level = PlayerInfo::Instance().amountOfLevel();
    if (levelLabel) levelLabel->SetText("LV. " + std::to_string(level));
    // The zero is fixed, not read from the profile, and matches the empty slider below; only the
    // amount needed depends on the level.
    if (expLabel) expLabel->SetText("0/" + CoinBoxSizer::ShortFloat(CoinBoxSizer::ExpNeeded(level)));
    if (expSlider) expSlider->SetValue(0);
    if (expPlanLabel) expPlanLabel->SetText(Strings::Get("UI_POPUP_NEWVERSIONTIP_DESCRIPTION"));
    if (titleLabel) titleLabel->SetText(Strings::Get("UI_POPUP_NEWVERSIONTIP_TITLE"));
    // The level itself is shown as the score multiplier: level 12 gives the digits 1 and 2.
    LevelUpPopUp::SetDigits(scoreMultiple, level);
    ImageManager::ShowPlayerPicture(headTexture.get());
    if (scoreMulite) scoreMulite->SetText(Strings::Get("UI_POPUP_PLAYER_LEVEL_SCORE_MULTIPLE"));
}
