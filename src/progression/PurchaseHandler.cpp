#include "progression/PurchaseHandler.h"

#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "ui/UIScreenController.h"

#include <algorithm>

PurchaseHandler& PurchaseHandler::Instance() {
    static PurchaseHandler instance;
    return instance;
}

void PurchaseHandler::PurchaseKeysIfNeeded(int keys) {
    lastShortfall = std::max(0, keys - PlayerInfo::Instance().amountOfKeys());
    lastTitle = Strings::Get(LanguageKey::NOT_ENOUGH_KEYS);
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup(NotEnoughCurrencyPopupName);
}
