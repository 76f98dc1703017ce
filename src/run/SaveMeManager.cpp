#include "run/SaveMeManager.h"

#include "foundation/PlayerInfo.h"

int SaveMeManager::_numberOfUsedKeysInCurrentRun = 2;
bool SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
bool SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;

void SaveMeManager::ResetSaveMeForNewRun() {
    _numberOfUsedKeysInCurrentRun = 2;
}

void SaveMeManager::IncrementNumberOfUsedKeys() {
    _numberOfUsedKeysInCurrentRun = _numberOfUsedKeysInCurrentRun <= 0 ? 2 : _numberOfUsedKeysInCurrentRun * 2;
}

void SaveMeManager::HasShownKeysPopup() {
    PlayerInfo::Instance().SetHasShownKeysPopup(true);
}
