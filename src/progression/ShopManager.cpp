/*
 * Makes the one shop manager on first use and opens the generic buy popup.
 */
#include "progression/ShopManager.h"

#include "ui/UIScreenController.h"

ShopManager& ShopManager::Instance() {
    static ShopManager instance;
    return instance;
}

void ShopManager::SetShopType(LanguageKey title, const std::string& icon, int amount, int unlockType,
                              const std::string& price, std::function<void()> callback) {
    // Stored before the push, so the popup finds its data when it opens.
    popupData = ShopPopupData{title, icon, amount, price, unlockType, std::move(callback)};
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup("BuyPopup");
}
