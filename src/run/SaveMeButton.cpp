/*
 * Answers the revive offer with keys or with a stored free revive. A paid click either takes the
 * price and goes on to ReviveGameSuc, or opens the key top-up and leaves the offer undecided. Both
 * kinds of revive show the pause button, signal Revive and then close the offer. The price lives
 * in SaveMeManager and doubles after a paid revive, so code that needs the current price reads it
 * before the increment.
 */
#include "run/SaveMeButton.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/PurchaseHandler.h"
#include "progression/TasksManager.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "run/Revive.h"
#include "run/SaveMeManager.h"
#include "run/SaveMePopup.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"

#include <string>

ENGINE_REGISTER_COMPONENT(SaveMeButton);
WIDGETS_REGISTER_METHOD(SaveMeButton, OnClick);
WIDGETS_REGISTER_METHOD(SaveMeButton, OnFreeReviveClick);

namespace {
void ShowPauseButton() {
    UIScreenController* screens = UIScreenController::Instance();
    auto* ingame =
        screens ? dynamic_cast<IngameScreen*>(screens->GetScreenFromCache(screens->GetTopScreenName())) : nullptr;
    // With no screen controller, or another kind of screen on top, this only logs; the revive
    // itself still goes ahead.
    if (!ingame) {
        engine::Log::Error("IngameScreen == NULL");
        return;
    }
    ingame->SetPauseButtonVisibility(true);
}

// The offer being answered: the one this button belongs to, else the one the screens show.
SaveMePopup* Offer(SaveMePopup* own) {
    if (own) return own;
    if (UIScreenController* screens = UIScreenController::Instance())
        return dynamic_cast<SaveMePopup*>(screens->GetScreenFromCache(SaveMePopup::PopupName));
    return nullptr;
}

void CloseOffer(SaveMePopup* popup) {
    if (popup) {
        popup->CloseOffer();
    } else {
        // SaveMePopup::CloseOffer clears the purchase flags itself, so without a popup object they
        // have to be cleared here.
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(SaveMePopup::PopupName);
        SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
        SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
    }
}
} // namespace

void SaveMeButton::describe(engine::Fields& f) {
    f("freeLbl", freeLbl)("watchLbl", watchLbl)("saveMePrice", saveMePrice)("saveMePopup", saveMePopup)(
        "cancleCollider", cancleCollider);
}

// Refreshes the price each time the button is enabled, since it changes between offers, and turns
// the cancel collider that OnClick switched off back on.
void SaveMeButton::OnEnable() {
    if (freeLbl) freeLbl->SetText(Strings::Get(LanguageKey::UI_POPUP_SAVE_ME_BUTTON_FREE));
    if (saveMePrice) saveMePrice->SetText(std::to_string(SaveMeManager::GetNumberOfKeysToSaveMe()));
    if (cancleCollider) cancleCollider->SetEnabled(true);
}

void SaveMeButton::OnClick() {
    if (Game* game = Game::Instance()) game->wasButtonClicked = true;
    if (cancleCollider) cancleCollider->SetEnabled(false);
    const int price = SaveMeManager::GetNumberOfKeysToSaveMe();
    PlayerInfo& profile = PlayerInfo::Instance();
    // Holding exactly the price is enough. With 1 key and a price of 2 nothing is deducted and the
    // top-up is asked for the full price.
    if (profile.amountOfKeys() < price) {
        // SaveMeManager::SkipReviveIfPurchaseFailed tests this flag to tell a top-up begun from
        // the offer from other purchases.
        SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = true;
        SaveMeManager::IS_PURCHASE_RUNNING_INGAME = true;
        PurchaseHandler::Instance().PurchaseKeysIfNeeded(price);
        return;
    }
    // Keys are taken before the revive because ReviveGameSuc does not charge: 5 keys at price 2
    // leave 3.
    profile.SetAmountOfKeys(profile.amountOfKeys() - price);
    ReviveGameSuc();
}

void SaveMeButton::OnFreeReviveClick() {
    GameStats& stats = GameStats::Instance();
    // The count is not tested here; SaveMePopup::OnEnable shows the free button only while it is
    // above zero.
    stats.SetReviveCount(stats.reviveCount() - 1);
    ShowPauseButton();
    if (Revive* revive = Revive::Instance()) revive->SendRevive();
    CloseOffer(Offer(saveMePopup.get()));
}

void SaveMeButton::ReviveGameSuc() {
    // Read before IncrementNumberOfUsedKeys, so the task is credited with what was paid: 2 on the
    // first revive, not the doubled 4.
    const int paid = SaveMeManager::GetNumberOfKeysToSaveMe();
    ShowPauseButton();
    if (Revive* revive = Revive::Instance()) revive->SendRevive();
    SaveMeManager::IncrementNumberOfUsedKeys();
    CloseOffer(Offer(nullptr));
    TasksManager::Instance().PlayerDidThis(TaskTarget::SpendKeys, paid, -1);
}
