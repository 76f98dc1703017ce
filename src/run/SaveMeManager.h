#pragma once
// The revive offer's price and the flags that tell the rest of the game the offer (or its key top-up) is open.

// Static state only.
class SaveMeManager {
public:
    // Keys the next paid revive costs: 2 at each run start, doubled by every paid revive.
    static int _numberOfUsedKeysInCurrentRun;
    // A key top-up was started from the offer.
    static bool IS_PURCHASE_MADE_FROM_INGAME;
    // The offer or its key top-up is open; meanwhile the run clocks stand still.
    static bool IS_PURCHASE_RUNNING_INGAME;

    static void ResetSaveMeForNewRun();
    static void IncrementNumberOfUsedKeys();
    static int GetNumberOfKeysToSaveMe() { return _numberOfUsedKeysInCurrentRun; }
    static void HasShownKeysPopup();
    // The key top-up the offer opened was given up: with the in-run screen on top the offer ends without a
    // revive. The run's time runs again either way.
    static void SkipReviveIfPurchaseFailed();
};
