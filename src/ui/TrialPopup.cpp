/*
 * Shows the current trial offer and turns it into either a trial run or a purchase. Show copies
 * the offer from TrialManager into _trialInfo and fills price, texts, slots and time from that
 * copy; AfterShow then puts up the matching model. Trying goes through a video callback that
 * begins the trial and starts the game. Buying takes two paths: a character is settled within
 * OnBuyClick, while a helmet is finished in PurchaseSuccessful or PurchaseFailure. Both successful
 * purchases clear the manager's offer at the end.
 */
#include "ui/TrialPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "run/Game.h"
#include "services/MySDKManager.h"
#include "ui/TextFormat.h"
#include "ui/UIModelController.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "world/HelmetManager.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(TrialPopup);
WIDGETS_REGISTER_METHOD(TrialPopup, OnBuyClick);
WIDGETS_REGISTER_METHOD(TrialPopup, OnQuestionClick);
WIDGETS_REGISTER_METHOD(TrialPopup, OnQuestionClose);

namespace {
void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}
// An empty name hides the sprite's whole object, which is how SetTexts removes a skill row's icon.
void SetIcon(const engine::Ref<widgets::UISprite>& sprite, const std::string& name) {
    if (!sprite) return;
    sprite->gameObject()->SetActive(!name.empty());
    if (!name.empty()) sprite->SetSpriteName(name);
}
} // namespace

void TrialPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("tryLbl", tryLbl)("messageLbl", messageLbl)("timeLbl", timeLbl)("skillLbl", skillLbl);
    f("skill1Lbl", skill1Lbl)("skill2Lbl", skill2Lbl)("tipTitleLbl", tipTitleLbl)("tipOneLbl", tipOneLbl);
    f("tipTwoLbl", tipTwoLbl)("tipThreeLbl", tipThreeLbl)("priceLbl", priceLbl)("sliderLbl", sliderLbl);
    f("buyIcon", buyIcon)("tryFill", tryFill)("tryIcon", tryIcon)("skill1Icon", skill1Icon)("skill2Icon", skill2Icon);
    f("slots", slots)("tryGo", tryGo)("buyGo", buyGo)("tipGo", tipGo);
}

// Records the laid-out positions and label colour that Show and SetTexts later restore. The try
// handler is appended to onClick, so each further Init would add another call per click.
void TrialPopup::Init() {
    if (tryGo)
        if (auto* button = tryGo->GetComponent<widgets::UIButton>())
            button->onClick.emplace_back([this] { OnTryClick(); });
    if (tryGo) _tryLocalPos = tryGo->transform()->localPosition();
    if (buyGo) _buyLocalPos = buyGo->transform()->localPosition();
    if (tryLbl) _tryLblColor = tryLbl->color();
    UIBaseScreen::Init();
}

void TrialPopup::Show() {
    UIBaseScreen::Show();
    if (tryGo) tryGo->transform()->SetLocalPosition(_tryLocalPos);
    if (buyGo) buyGo->transform()->SetLocalPosition(_buyLocalPos);
    if (tipGo) tipGo->SetActive(false);
    // The popup works on its own copy, so clearing the manager's offer later does not empty the
    // fields that the purchase paths still read.
    _trialInfo = TrialManager::Instance().currentTrialInfo;
    SetPrice();
    SetTexts();
    SetTime();
    // Without a show animation there is no end of one to wait for.
    if (!animatorCtrl && !tween) AfterShow();
}

// A missing helmet or character record leaves the price at 0 and both currency flags false, which
// prints "0" and hides the currency icon.
void TrialPopup::SetPrice() {
    if (!_trialInfo) return;
    int price = 0;
    bool coins = false, keys = false;
    if (_trialInfo->type == TrialType::Helmet) {
        if (const auto* board = HelmetManager::Instance().GetHelmetData(_trialInfo->helmetType)) {
            price = board->Price;
            coins = board->UnlockType == Helmets::UnlockType::coins;
            keys = board->UnlockType == Helmets::UnlockType::keys;
        }
    } else {
        CharacterDatabase* db = Characters::Database();
        const CharacterData* c = db ? db->GetCharacterData(_trialInfo->characterType) : nullptr;
        const CharacterTheme* theme =
            CharacterThemes::GetThemeForCharacter(_trialInfo->characterType, _trialInfo->characterThemeId);
        // Theme id 0 takes the character's own price, and so does an id for which no theme is
        // found. With id 2 and a theme found, the theme's price and currency are used instead.
        if (theme && _trialInfo->characterThemeId > 0) {
            price = theme->price;
            coins = theme->unlockType == Characters::UnlockType::coins;
            keys = theme->unlockType == Characters::UnlockType::keys;
        } else if (c) {
            price = c->price;
            coins = c->unlockType == Characters::UnlockType::coins;
            keys = c->unlockType == Characters::UnlockType::keys;
        }
    }
    SetText(priceLbl, std::to_string(price));
    if (buyIcon) {
        // An unlock type other than coins or keys hides the icon, while the price label still gets
        // its number.
        buyIcon->gameObject()->SetActive(coins || keys);
        if (coins || keys) buyIcon->SetSpriteName(coins ? "jinbi" : "diamond");
    }
}

void TrialPopup::SetTexts() {
    if (!_trialInfo) return;
    const TrialInfo& info = *_trialInfo;
    if (info.type == TrialType::Helmet) {
        SetText(titleLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_TITLE_H));
        SetText(skillLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL_TITLE_H));
        SetText(skill1Lbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL1_H));
        SetText(skill2Lbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL2_H));
        SetIcon(skill1Icon, "Try_h_skill_icon1");
        SetIcon(skill2Icon, "Try_h_skill_icon2");
        SetText(tipOneLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_H_CONTENT1));
        SetText(tipTwoLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_H_CONTENT2));
        SetText(tipThreeLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_H_CONTENT3));
    } else {
        SetText(titleLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_TITLE_R));
        SetText(skillLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL_TITLE_R));
        CharacterDatabase* db = Characters::Database();
        const CharacterData* c = db ? db->GetCharacterData(info.characterType) : nullptr;
        // A character has at most one skill row, and only with free revives: a freeReviveCount of
        // 2 puts "2" in place of "{0}". Otherwise the row is blanked, because the labels and icons
        // may still hold the texts of an earlier offer.
        if (c && c->freeReviveCount > 0) {
            SetIcon(skill1Icon, "Try_r_skill_icon1");
            SetText(skill1Lbl, FormatText(Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_SKILL1_R),
                                          std::to_string(c->freeReviveCount)));
        } else {
            SetIcon(skill1Icon, "");
            SetText(skill1Lbl, "");
        }
        SetIcon(skill2Icon, "");
        SetText(skill2Lbl, "");
        SetText(tipOneLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_R_CONTENT1));
        SetText(tipTwoLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_R_CONTENT2));
        SetText(tipThreeLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_R_CONTENT3));
    }
    SetText(tipTitleLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FILL_TITLE));
    SetText(tryLbl, Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_FREE));
    SetText(messageLbl,
            FormatText(Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_BOTTOM_INFO), std::to_string(info.aim)));
    SetSlots(PlayerInfo::Instance().CurrentTrialInfoLevel(), info.aim);
    if (tryFill) tryFill->SetColor(engine::Color::white());
    if (tryIcon) tryIcon->SetColor(engine::Color::white());
    if (tryLbl) tryLbl->SetColor(_tryLblColor);
}

// Slots below level are filled, the rest up to aim are empty, and those beyond both are hidden.
// With five slots, level 2 and aim 3, slots 0 and 1 are filled, slot 2 is empty, slots 3 and 4 are
// hidden, and the label reads "2/3". A level above aim still shows its filled slots.
void TrialPopup::SetSlots(int level, int aim) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        const int n = static_cast<int>(i);
        const bool shown = n < level || n < aim;
        slots[i]->gameObject()->SetActive(shown);
        if (shown) slots[i]->SetSpriteName(n < level ? "Try_h_h_slot2" : "Try_h_h_slot1");
    }
    SetText(sliderLbl, std::to_string(level) + "/" + std::to_string(aim));
}

std::string TrialPopup::TimeLeftText(engine::TimeSpan left) {
    // Only a negative span counts as past; exactly zero ticks still prints days and hours.
    if (left.ticks < 0) return "----";
    return std::to_string(left.Days()) + Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_TIME_D) + " " +
           std::to_string(left.Hours()) + Strings::Get(LanguageKey::UI_POPUP_TRY_BOARD_TIME_H);
}

void TrialPopup::SetTime() {
    SetText(timeLbl, TimeLeftText(TrialManager::Instance().OfferEnd() - engine::Clock::UtcNow()));
}

// Without a model controller or an offer nothing is activated. The tutorial model comes last and
// still depends on focus and the tip panel, since the show may end while either rules it out.
void TrialPopup::AfterShow() {
    UIModelController* models = UIModelController::Instance();
    if (!models || !_trialInfo) return;
    if (_trialInfo->type == TrialType::Helmet)
        models->ActivateTrailHelmetModel(_trialInfo->helmetType);
    else
        models->ActivateTrailRoleModel(_trialInfo->characterType, _trialInfo->characterThemeId);
    ShowTutorialModel();
}

void TrialPopup::PrepareHide() {
    if (UIModelController* models = UIModelController::Instance()) models->ClearModels();
}

void TrialPopup::Hide() {
    UIBaseScreen::Hide();
}

void TrialPopup::GainFocus() {
    UIBaseScreen::GainFocus();
    ShowTutorialModel();
}

void TrialPopup::LooseFocus() {
    UIBaseScreen::LooseFocus();
    // Passes false outright instead of going through ShowTutorialModel, so the result does not
    // depend on what hasFocus reports at this moment.
    if (UIModelController* models = UIModelController::Instance()) models->ActivateTutorialPopup(false);
}

// The one place that weighs both conditions: the popup has focus and the tip panel is closed.
// Whatever changes either of them calls this afterwards. A missing tipGo counts as a closed panel.
void TrialPopup::ShowTutorialModel() {
    if (UIModelController* models = UIModelController::Instance())
        models->ActivateTutorialPopup(hasFocus() && !(tipGo && tipGo->activeSelf()));
}

void TrialPopup::OnQuestionClick() {
    if (tipGo) tipGo->SetActive(true);
    ShowTutorialModel();
}

void TrialPopup::OnQuestionClose() {
    if (tipGo) tipGo->SetActive(false);
    ShowTutorialModel();
}

void TrialPopup::CloseSelf() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}

void TrialPopup::OnTryClick() {
    if (!_trialInfo) return;
    // The callback can run after this method has returned, so it holds a Ref and tests it before
    // closing the popup, rather than using this.
    engine::Ref<TrialPopup> self(this);
    MySDKManager::ShowVideo(
        VideoPlacement,
        [self] {
            TrialManager& trials = TrialManager::Instance();
            // The offer is looked up again because it can be cleared before the callback runs, for
            // example by TrialHelper::Refresh once its time is up. No trial or run starts then.
            if (!trials.currentTrialInfo) return;
            // The manager remembers the selection it replaces, so that leaving the run gives it back.
            trials.Begin();
            if (self) self->CloseSelf();
            if (Game* game = Game::Instance()) {
                // The remaining popups are closed before the run starts, so that none stays open
                // over it.
                if (UIScreenController* screens = UIScreenController::Instance()) screens->CloseAllPopups();
                game->StartGame();
            }
        },
        [] {});
}

void TrialPopup::OnBuyClick() {
    if (!_trialInfo || _purchaseInProgress) return;
    if (_trialInfo->type == TrialType::Helmet) {
        // Set before the call, so that a handler answering from within PurchaseHelmet leaves the
        // flag cleared. Until one of the two answers arrives, further clicks on buy are ignored.
        _purchaseInProgress = true;
        PurchaseHandler::Instance().PurchaseHelmet(_trialInfo->helmetType, this);
        return;
    }
    const TrialInfo info = *_trialInfo;
    // The character purchase reports through its return value and gets no handler, so
    // _purchaseInProgress stays out of it. On failure the popup stays open with its offer.
    if (!PurchaseHandler::Instance().PurchaseCharacter(info.characterType, info.characterThemeId, true, nullptr))
        return;
    CloseSelf();
    // The character screen may have queued the unlock already; it is celebrated once.
    const auto& pending = PlayerInfo::Instance().pendingRewards();
    // The theme must match as well: a queued unlock of the same character with another theme does
    // not count, and this one is added.
    const bool queued = std::any_of(pending.begin(), pending.end(), [&](const CelebrationReward& r) {
        return r.CelebrationRewardOrigin == CelebrationRewardOrigin::CharacterUnlock &&
               r.characterType == info.characterType && r.characterThemeIndex == info.characterThemeId;
    });
    if (!queued) UIScreenController::AddUnlockForCharacterToReward(info.characterType, info.characterThemeId);
    if (UIScreenController* screens = UIScreenController::Instance()) screens->QueueChest();
    UIModelController::SelectCharacterForPlay(info.characterType, info.characterThemeId);
    // With the offer gone, TrialHelper hides the main menu's button at its next refresh.
    TrialManager::Instance().currentTrialInfo.reset();
}

// Ends the helmet path begun in OnBuyClick. If there is no screen controller to play the unlock
// animation, the unlock is queued as a reward instead, so it is not lost.
void TrialPopup::PurchaseSuccessful() {
    _purchaseInProgress = false;
    if (!_trialInfo) return;
    const Helmets::HelmType board = _trialInfo->helmetType;
    CloseSelf();
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->ShowUnlockAnimationForHelmet(board);
    else
        UIScreenController::AddUnlockForHelmetToReward(board);
    PlayerInfo::Instance().SetCurrentHelmet(board);
    TrialManager::Instance().currentTrialInfo.reset();
}

// Only lifts the block on buying; popup and offer stay, so the player can try again.
void TrialPopup::PurchaseFailure() {
    _purchaseInProgress = false;
}
