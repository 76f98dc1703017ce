/*
 * Holds the key price and purchase flags as static state shared by the offer's popup, its buttons
 * and the purchase flow.
 */
#include "run/SaveMeManager.h"

#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "run/SaveMeCancelButton.h"
#include "ui/UIScreenController.h"

int SaveMeManager::_numberOfUsedKeysInCurrentRun = 2;
bool SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
bool SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;

void SaveMeManager::ResetSaveMeForNewRun() {
    _numberOfUsedKeysInCurrentRun = 2;
}

void SaveMeManager::IncrementNumberOfUsedKeys() {
    // Successive paid revives cost 2, 4, 8; a value of zero or below restarts at 2, as doubling
    // could not raise it.
    _numberOfUsedKeysInCurrentRun = _numberOfUsedKeysInCurrentRun <= 0 ? 2 : _numberOfUsedKeysInCurrentRun * 2;
}

void SaveMeManager::HasShownKeysPopup() {
    PlayerInfo::Instance().SetHasShownKeysPopup(true);
}

void SaveMeManager::SkipReviveIfPurchaseFailed() {
    UIScreenController* screens = UIScreenController::Instance();
    if (screens && screens->GetTopScreenName() == "IngameUI" && IS_PURCHASE_MADE_FROM_INGAME) {
        IS_PURCHASE_MADE_FROM_INGAME = false;
        SaveMeCancelButton::CloseSaveMe();
    }
    // SaveMePopup::LooseFocus sets the scale to zero.
    engine::Time::SetTimeScale(1);
}
