#pragma once
// Asks the player for missing currency: opens the currency-shortfall popup in front of what is showing.

#include <string>

// The single purchase handler.
class PurchaseHandler {
public:
    static constexpr const char* NotEnoughCurrencyPopupName = "NotEnoughCurencyPopup";

    static PurchaseHandler& Instance();

    // Shows the shortfall popup for keys (needed minus owned) in front of the current popup.
    void PurchaseKeysIfNeeded(int keys);

    // What the popup was last opened with.
    std::string lastTitle;
    int lastShortfall = 0;
};
