/*
 * Fills two popups from the player's profile: the one shown on a level gain, with its awards, and
 * the one with level and experience details. The first compares the old and new levels to find
 * what was unlocked, then lays one to three award slots out in a row. The old level comes from
 * TasksManager and is cleared when the popup closes. Both popups draw the score multiplier through
 * the same digit helper, and the multiplier shown is the level itself.
 */
#include "ui/LevelUpPopUp.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Characters.h"
#include "progression/TasksManager.h"
#include "progression/TextFormat.h"
#include "services/ImageManager.h"
#include "ui/CoinBoxSizer.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"
#include "world/City.h"
#include "world/HelmetManager.h"
#include "world/TrackController.h"

ENGINE_REGISTER_COMPONENT(LevelUpAwardUI);
ENGINE_REGISTER_COMPONENT(LevelUpPopUp);
ENGINE_REGISTER_COMPONENT(PlayerLevelPopup);

namespace {
void SetText(const engine::Ref<widgets::UILabel>& l, const std::string& text) {
    if (l) l->SetText(text);
}
} // namespace

void LevelUpAwardUI::describe(engine::Fields& f) {
    f("title", title)("bottom", bottom)("icon", icon);
}

void LevelUpPopUp::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("label_levelup", label_levelup)("label_multiple", label_multiple)("label_locktip", label_locktip);
    f("level", level)("scoreMultiple", scoreMultiple)("levelUpAwards", levelUpAwards);
}

// Puts one digit in each sprite from the left: 12 on three sprites gives A_sz1 and A_sz2 and hides
// the third. Negative numbers show as 0, and digits beyond the number of sprites are not drawn.
void LevelUpPopUp::SetDigits(const std::vector<engine::Ref<widgets::UISprite>>& digits, int number) {
    const std::string text = std::to_string(std::max(0, number));
    for (size_t i = 0; i < digits.size(); ++i) {
        widgets::UISprite* d = digits[i].get();
        if (!d) continue;
        const bool on = i < text.size();
        if (d->gameObject()->activeSelf() != on) d->gameObject()->SetActive(on);
        if (on) d->SetSpriteName(std::string("A_sz") + text[i]);
    }
}

void LevelUpPopUp::OnEnable() {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("level_up_sfx", true);
    FillContent();
    SetText(label_levelup, Strings::Get("UI_POPUP_LEVEL_UP_TITILE"));
    SetText(label_multiple, Strings::Get("UI_POPUP_PLAYER_LEVEL_SCORE_MULTIPLE"));
    SetText(label_locktip, Strings::Get("UI_POPUP_LEVEL_UP_YOU_UNLOCK"));
}

void LevelUpPopUp::AfterShow() {
    // Fills again once the popup is shown; FillContent rebuilds its lists from the start, so a
    // second run adds no duplicate awards.
    FillContent();
}

void LevelUpPopUp::OnDisable() {
    // Back to the value for no recorded level, so the next popup does not count from this one's
    // old level.
    TasksManager::Instance().lastLevelUpOldLevel = -1;
}

void LevelUpPopUp::FillContent() {
    const int now = PlayerInfo::Instance().amountOfLevel();
    SetText(level, std::to_string(now));
    SetDigits(scoreMultiple, now);
    const int last = TasksManager::Instance().lastLevelUpOldLevel;
    // With level 7 now and 4 recorded, levels 5, 6 and 7 count as new. With nothing recorded, old
    // is 6 and only level 7 counts.
    const int old = last == -1 ? now - 1 : last;

    // The score award is present at any level and takes the first slot.
    shown_ = {LevelUpAwardType::scoreMultiple};
    canUnlockCharType.clear();
    const CharacterData* unlocked = nullptr;
    if (CharacterDatabase* db = Characters::Database())
        for (const CharacterData* c : db->ActiveCharacters())
            if (c->level != 0 && old < c->level && c->level <= now) {
                // There is no break, so when several characters fall in the range the last one in
                // the list is shown, and they share one slot.
                canUnlockCharType = c->characterID;
                unlocked = c;
            }
    if (unlocked) shown_.push_back(LevelUpAwardType::newChar);
    if (const auto* order = HelmetManager::Instance().GetHelmetOrder())
        for (const auto& b : *order)
            if (b && b->Type != Helmets::HelmType::normal && b->Level != 0 && old < b->Level && b->Level <= now) {
                // One slot stands for however many boards were unlocked, so the search stops at
                // the first match. The normal board and boards with level 0 do not count.
                shown_.push_back(LevelUpAwardType::newHelmet);
                break;
            }

    // One row of x positions for one, two or three awards. The list holds at least the score award
    // and at most three entries, so the index stays in range; a fourth kind of award would need a
    // fourth row.
    static const std::vector<std::vector<float>> xs = {{0}, {-100, 100}, {-180, 0, 180}};
    const std::vector<float>& slotX = xs[shown_.size() - 1];
    for (size_t i = 0; i < levelUpAwards.size(); ++i) {
        LevelUpAwardUI* slot = levelUpAwards[i].get();
        if (!slot) continue;
        const bool on = i < shown_.size();
        slot->gameObject()->SetActive(on);
        // Must come before slotX[i] is read, since the row has no entry for a hidden slot.
        if (!on) continue;
        slot->transform()->SetLocalPosition({slotX[i], -38, 0});
        // This title serves both new characters and new boards; the score award replaces it.
        std::string title = "UI_POPUP_LEVEL_UP_NEW", bottom, icon;
        switch (shown_[i]) {
        case LevelUpAwardType::scoreMultiple:
            title = "UI_POPUP_LEVEL_UP_MULTIPLE";
            bottom = "UI_POPUP_LEVEL_UP_SCORE";
            icon = "A_new_level_score_icon";
            break;
        case LevelUpAwardType::newChar:
            bottom = "UI_POPUP_LEVEL_UP_ROLE";
            icon =
                unlocked && !unlocked->buttonIconSpriteName.empty() ? unlocked->buttonIconSpriteName : "Ux_cloth_icon1";
            break;
        case LevelUpAwardType::newHelmet:
            bottom = "UI_POPUP_LEVEL_UP_HELMET";
            icon = "icon_upgrades_helmet";
            break;
        }
        SetText(slot->title, Strings::Get(title));
        SetText(slot->bottom, Strings::Get(bottom));
        if (slot->icon) slot->icon->SetSpriteName(icon);
    }
}

void PlayerLevelPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("tip", tip)("scoretip", scoretip)("nowLevel", nowLevel)("expLabel", expLabel)("expDescripe", expDescripe);
    f("lockDescripe", lockDescripe)("unlockDescripe", unlockDescripe)("expSlider", expSlider);
    f("scoreMultiple", scoreMultiple)("headTexture", headTexture);
}

void PlayerLevelPopup::RefreshExp() {
    PlayerInfo& p = PlayerInfo::Instance();
    float fill = 0;
    // One call gives both the text and, through the pointer, the bar's fill, so the two agree.
    SetText(expLabel, CoinBoxSizer::ExpText(p.amountOfLevel(), p.amountOfExp(), &fill));
    if (expSlider) expSlider->SetValue(fill);
    SetText(nowLevel, "LV. " + std::to_string(p.amountOfLevel()));
    LevelUpPopUp::SetDigits(scoreMultiple, p.amountOfLevel());
}

void PlayerLevelPopup::OnEnable() {
    RefreshExp();
    ImageManager::ShowPlayerPicture(headTexture.get());
    const int lvl = PlayerInfo::Instance().amountOfLevel();
    TrackController* track = TrackController::Instance();
    // Null without a track controller or when no city is returned; the name is then empty.
    City* city = track ? track->NextTaskSetWithUnlockCity(lvl) : nullptr;
    const std::string cityName = city ? Strings::Get(city->cityName) : std::string();
    SetText(tip, Strings::Get("UI_POPUP_PLAYER_LEVEL_INFO"));
    SetText(scoretip, Strings::Get("UI_POPUP_PLAYER_LEVEL_SCORE_MULTIPLE"));
    SetText(expDescripe, FormatText(Strings::Get("UI_POPUP_PLAYER_LEVEL_EXP_DESCRIPTION"), {cityName}));
    SetText(lockDescripe, FormatText(Strings::Get("TASK_POPUP_LOCK_LABEL"), {cityName}));
    SetText(unlockDescripe, FormatText(Strings::Get("TASK_POPUP_UNLOCK_LABEL"), {cityName}));
    // At most one of the two labels shows. With a lockedTaskSet of 10, level 8 shows the locked
    // text and level 10 the unlocked one; without a city both are hidden.
    const bool locked = city && lvl < city->lockedTaskSet;
    if (lockDescripe) lockDescripe->gameObject()->SetActive(city && locked);
    if (unlockDescripe) unlockDescripe->gameObject()->SetActive(city && !locked);
}
