/*
 * Tells the player that coins or keys are short and offers a video for a free amount. Show copies
 * the wording and the currency from InAppManager, the free button passes that currency to the
 * reward, and Hide clears the copy. The character anchor is hidden between Show and Hide, so the
 * two must stay paired.
 */
#include "ui/NotEnoughCurencyPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/Strings.h"
#include "progression/FreeRewardManager.h"
#include "run/SaveMeManager.h"
#include "services/MySDKManager.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(NotEnoughCurencyPopup);
WIDGETS_REGISTER_METHOD(NotEnoughCurencyPopup, OnFreeViewClick);
WIDGETS_REGISTER_METHOD(NotEnoughCurencyPopup, OnCancelClicked);

void NotEnoughCurencyPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("popupTitle", popupTitle)("popupDescription", popupDescription)("freeLbl", freeLbl)("amountLbl", amountLbl);
    f("buyLbl", buyLbl)("fillSpr", fillSpr)("viewIconSpr", viewIconSpr)("iconSpr", iconSpr);
    f("freeCollider", freeCollider)("buy", buy);
}

void NotEnoughCurencyPopup::Show() {
    UIBaseScreen::Show();
    UIScreenController* screens = UIScreenController::Instance();
    if (screens) {
        screens->InvalidateCharacterAnchorCache();
        screens->SetCharacterAnchorVisible(false);
    }
    popupData = InAppManager::GetPopupData();
    hasData = true;
    // The buy button is switched off at each show, which leaves the free video as the offer.
    if (buy) buy->SetActive(false);
    if (popupTitle) popupTitle->SetText(popupData.popupTitle);
    if (popupDescription) popupDescription->SetText(popupData.popupDescription);
    if (freeLbl) freeLbl->SetText(Strings::Get(LanguageKey::UI_POPUP_NOT_ENOUGH_CURENCY_BUTTON_FREE));
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    if (iconSpr) iconSpr->SetSpriteName(popupData.isCoins ? atlas->coin : atlas->key);
    if (amountLbl)
        amountLbl->SetText(std::to_string(popupData.isCoins ? atlas->freeViewCoinReward : atlas->freeViewGemReward));
    // Restores full colour and a clickable free button, whatever state an earlier use left them
    // in.
    for (widgets::UISprite* s : {fillSpr.get(), viewIconSpr.get(), iconSpr.get()})
        if (s) s->SetColor(engine::Color(1, 1, 1, 1));
    if (freeCollider) freeCollider->SetEnabled(true);
}

// Without data the reward falls back to coins. The choice is captured by value because Hide clears
// popupData, and the callbacks don't use this, so they don't depend on the popup still existing.
// The popup closes from the reward's own callback; the empty last callback leaves it as it is.
void NotEnoughCurencyPopup::OnFreeViewClick() {
    const bool coins = !hasData || popupData.isCoins;
    MySDKManager::ShowVideo(
        coins ? "coin_free" : "diamond_free",
        [coins] {
            FreeRewardManager::Instance().SetFreeViewReward(coins ? RewardType::viewcoins : RewardType::viewkeys, [] {
                if (UIScreenController* screens = UIScreenController::Instance())
                    screens->ClosePopup(NotEnoughCurencyPopup::ScreenName);
            });
        },
        [] {});
}

// The popup is closed before the top screen name is read, and the revive is skipped only when that
// screen is the run's and the purchase was started from there.
void NotEnoughCurencyPopup::OnCancelClicked() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    screens->ClosePopup("");
    // Opened by the revive offer for lack of keys: giving up the keys gives up the revive.
    if (screens->GetTopScreenName() == "IngameUI" && SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME)
        SaveMeManager::SkipReviveIfPurchaseFailed();
}

void NotEnoughCurencyPopup::Hide() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->SetCharacterAnchorVisible(true);
    popupData = {};
    hasData = false;
    UIBaseScreen::Hide();
}
