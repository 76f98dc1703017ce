#pragma once
// The shop's free-chest cool-down, the tab and chest last looked at, and the data of the generic buy popup.

#include "foundation/LanguageKey.h"
#include "foundation/TimeCoolDown.h"
#include "progression/ChestsData.h"

#include <functional>
#include <string>

struct ShopPopupData {
    LanguageKey title = LanguageKey::NULL_;
    std::string icon;
    int num = 0;
    std::string price;
    // 1 coins, 2 keys, 0 a price shown as plain text without currency icon.
    int unlockType = 0;
    std::function<void()> buyCallback;
};

class ShopManager {
public:
    static constexpr const char* CoolDownKey = "FreeChestCoolingDown";
    static constexpr int CoolDownSeconds = 10800;

    static ShopManager& Instance();

    bool IsCoolingDownOver() const { return freeCoolDown.IsCoolingDownOver(); }
    std::string GetCoolingDownTime() const { return freeCoolDown.GetCoolingDownTime3(); }
    void SetNewTime() { freeCoolDown.SetFreeTime(); }
    void ForceCoolingDownOver() { freeCoolDown.ForceCoolingDownOver(); }
    // Stores the buy popup's data and, when the screen controller exists, pushes "BuyPopup".
    void SetShopType(LanguageKey title, const std::string& icon, int amount, int unlockType, const std::string& price,
                     std::function<void()> callback);
    const ShopPopupData& GetShopPopupData() const { return popupData; }

    int barIndex = 0;
    ChestType chestType = ChestType::Normal;

    ShopManager() : freeCoolDown(CoolDownKey, CoolDownSeconds) {}

private:
    TimeCoolDown freeCoolDown;
    ShopPopupData popupData;
};
