#pragma once
// Every spending of coins and keys: upgrade tiers and consumables, characters and outfits, boards and chests.
// A shortfall asks for the not-enough-currency popup; otherwise the spending is reported to the missions,
// deducted, and what was bought is granted.

#include "engine/Event.h"
#include "progression/ChestsData.h"
#include "progression/PropType.h"
#include "world/Helmets.h"

#include <functional>
#include <string>

// How a caller hears the result: exactly one of the two per request.
class IPurchaseHandler {
public:
    virtual ~IPurchaseHandler() = default;
    virtual void PurchaseFailure() = 0;
    virtual void PurchaseSuccessful() = 0;
};

// The single purchase handler. Nothing here saves the profile: it is marked changed and written at its next
// save point.
class PurchaseHandler {
public:
    static constexpr const char* NotEnoughCurrencyPopupName = "NotEnoughCurencyPopup";

    static PurchaseHandler& Instance();

    // Buys the next tier (or one more of a consumable) of type for coins; an unknown type, or a tier past the
    // price table (price -1), fails without charge or popup.
    void PurchaseUpgrade(PropType type, bool isPopup, IPurchaseHandler* sender);
    // The same grants without spending (a reward).
    void PurchaseUpgradeFree(PropType type);
    // Buys a character (themeIndex 0) or one of its outfits for coins or keys; the result goes to the character
    // screen, and is returned. An unknown character fails.
    bool PurchaseCharacter(const std::string& characterType, int themeIndex, bool isPopup,
                           const std::function<void()>& buySuccessCallBack);
    void PurchaseHelmetTheme(Helmets::HelmType helmetType, IPurchaseHandler* handler);
    // number boards at the board upgrade's first price each; the caller adds the boards.
    void PurchaseHelmet(int number, IPurchaseHandler* handler);
    // What a pack of number boards is charged (the price to show for it); -1 without a board price.
    static int HelmetPackPrice(int number);
    void PurchaseHelmet(Helmets::HelmType helmetType, IPurchaseHandler* handler);
    // Charges a chest's price; the caller opens it.
    void PurchaseChest(ChestType chestType, IPurchaseHandler* sender);
    // Ask for the popup for that many keys or coins.
    void PurchaseKeysIfNeeded(int amountToSaveMe);
    void PurchaseCoinsIfNeeded(int amountToSaveMe);

    uint64_t AddOnUpgradePurchase(std::function<void()> handler) { return onUpgradePurchase.Add(std::move(handler)); }
    void RemoveOnUpgradePurchase(uint64_t id) { onUpgradePurchase.Remove(id); }

    // Raised after every upgrade purchase, paid or free.
    engine::Event<> onUpgradePurchase;
};
