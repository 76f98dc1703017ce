/*
 * Carries out purchases of upgrades, characters, outfits, boards and chests. A purchase first
 * resolves the item and its price, then compares the balance, and only after that takes the
 * currency, reports to the missions and grants what was bought. A shortfall is passed to
 * InAppManager for its popup. The outcome goes back through the sender's handler, or through the
 * character screen for characters. Balances and unlocks live in PlayerInfo; the handler keeps no
 * purchase state between calls.
 */
#include "progression/PurchaseHandler.h"

#include "engine/Log.h"
#include "foundation/PlayerInfo.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/InAppManager.h"
#include "progression/RewardManager.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
#include "services/MySDKManager.h"
#include "services/NotificationsObserver.h"
#include "ui/CharacterScreenManager.h"
#include "world/HelmetManager.h"

#include <string>

namespace {

using InAppData::DataType;

// The default of -1 names no mission to leave out; skip purchases pass an index from 0 to 2
// instead.
void report(TaskTarget target, int magnitude, int taskToIgnore = -1) {
    TasksManager::Instance().PlayerDidThis(target, magnitude, taskToIgnore);
}

// Subtracts without testing the balance, so callers compare it with the price first.
void spendCoins(int price) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetAmountOfCoins(profile.amountOfCoins() - price);
}

// The same precondition as spendCoins, for keys.
void spendKeys(int price) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetAmountOfKeys(profile.amountOfKeys() - price);
}

// Senders are optional: a null handler simply hears nothing, here and in succeed.
void fail(IPurchaseHandler* h) {
    if (h) h->PurchaseFailure();
}

void succeed(IPurchaseHandler* h) {
    if (h) h->PurchaseSuccessful();
}

// These types rise by a tier per purchase, while those of isCounted add one to a stock. No type is
// in both lists, so the order in which callers test them does not matter.
bool isTiered(PropType t) {
    return t == PropType::flypack || t == PropType::supershoes || t == PropType::coinmagnet || t == PropType::letters ||
           t == PropType::doubleMultiplier;
}

bool isCounted(PropType t) {
    return t == PropType::helmet || t == PropType::headstart500 || t == PropType::headstart2000 ||
           t == PropType::scorebooster;
}

// Call it after the tier has been raised, because the level sent is read from the profile at this
// moment. The letters type is tiered but has no id here, so it sends no event.
void trackUpgrade(PropType type, int price) {
    const char* id = nullptr;
    switch (type) {
    case PropType::flypack:
        id = "airplane";
        break;
    case PropType::supershoes:
        id = "wings";
        break;
    case PropType::coinmagnet:
        id = "magnet";
        break;
    case PropType::doubleMultiplier:
        id = "multiplier";
        break;
    default:
        return;
    }
    MySDKManager::Track("Upgrade", {{"tool_id", id},
                                    {"tool_level", std::to_string(PlayerInfo::Instance().GetCurrentTier(type))},
                                    {"cost_coin", std::to_string(price)}});
}

void characterFailure() {
    if (CharacterScreenManager* screen = CharacterScreenManager::Instance()) screen->CharacterPurchaseFailure();
}

} // namespace

PurchaseHandler& PurchaseHandler::Instance() {
    static PurchaseHandler instance;
    return instance;
}

// Each path answers the sender exactly once, with failure or success, and the event is raised only
// for a success. A skip purchase leaves its own mission out of the spending report: skiptask2
// gives 12 - 11 = 1.
void PurchaseHandler::PurchaseUpgrade(PropType type, bool isPopup, IPurchaseHandler* sender) {
    // Checked before the price is requested, so a type without an entry never reaches the price
    // lookup.
    if (!Upgrades::upgrades.count(type)) {
        engine::Log::Warning("Cannot buy an upgrade without an entry: " + std::string(engine::EnumToString(type)));
        fail(sender);
        return;
    }
    const int price = Upgrades::GetNextPrice(type);
    if (price < 0) {
        // Past the top tier: nothing is for sale.
        engine::Log::Warning("No further tier of " + std::string(engine::EnumToString(type)) + " is for sale");
        fail(sender);
        return;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    // A balance equal to the price is enough: 500 coins buy a 500-coin upgrade, and 499 open the
    // popup with a shortfall of 1.
    if (profile.amountOfCoins() < price) {
        InAppManager::SetupNativePopup(price, isPopup, DataType::Coin);
        fail(sender);
        return;
    }
    if (isCounted(type)) {
        profile.IncreaseUpgradeAmount(type, 1);
        report(TaskTarget::SpendCoin, price);
        if (type == PropType::headstart2000) report(TaskTarget::HaveHeadStartLarge, 1);
    } else if (type == PropType::chest) {
        RewardManager::QueueChestCelebration();
        report(TaskTarget::SpendCoin, price);
        report(TaskTarget::BuyMysterybox, 1);
    } else if (isTiered(type)) {
        profile.IncreasePowerupTier(type);
        report(TaskTarget::SpendCoin, price);
        report(TaskTarget::HaveUpgrades, 1);
        // Follows IncreasePowerupTier, so the event carries the new tier.
        trackUpgrade(type, price);
    } else if (type == PropType::skiptask1 || type == PropType::skiptask2 || type == PropType::skiptask3) {
        // The payment does not count toward the mission it is tied to.
        report(TaskTarget::SpendCoin, price, static_cast<int>(type) - static_cast<int>(PropType::skiptask1));
    }
    spendCoins(price);
    succeed(sender);
    // Raised last, so listeners see the new balance as well as the new stock or tier.
    onUpgradePurchase.Raise();
}

// Grants without a price, a balance test or a sender, and reports no spending. Listeners still
// hear of it through the same event as a paid upgrade.
void PurchaseHandler::PurchaseUpgradeFree(PropType type) {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (isTiered(type)) {
        profile.IncreasePowerupTier(type);
        report(TaskTarget::HaveUpgrades, 1);
        // The event carries a cost of 0, which sets a free tier apart from a paid one.
        trackUpgrade(type, 0);
    } else if (isCounted(type)) {
        profile.IncreaseUpgradeAmount(type, 1);
        if (type == PropType::headstart2000) report(TaskTarget::HaveHeadStartLarge, 1);
    } else if (type == PropType::chest) {
        report(TaskTarget::BuyMysterybox, 1);
    }
    onUpgradePurchase.Raise();
}

// Buys either the character itself or, when a theme is found for the index, that outfit. The
// return value tells the caller the outcome, and the character screen is told separately if it
// exists.
bool PurchaseHandler::PurchaseCharacter(const std::string& characterType, int themeIndex, bool isPopup,
                                        const std::function<void()>& buySuccessCallBack) {
    const CharacterData* character =
        Characters::Database() ? Characters::Database()->GetCharacterData(characterType) : nullptr;
    if (!character) {
        engine::Log::Warning("Cannot buy an unknown character: " + characterType);
        characterFailure();
        return false;
    }
    const CharacterTheme* theme = CharacterThemes::GetThemeForCharacter(characterType, themeIndex);
    // Only an index above 0 requires a theme; for index 0 a null theme means the character itself
    // is being bought.
    if (themeIndex > 0 && !theme) {
        engine::Log::Warning("Cannot buy an unknown outfit " + std::to_string(themeIndex) + " of " + characterType);
        characterFailure();
        return false;
    }
    // A theme brings its own price and unlock type, so an outfit may cost keys although its
    // character costs coins.
    const int price = theme ? theme->price : character->price;
    const Characters::UnlockType unlock = theme ? theme->unlockType : character->unlockType;
    // Other unlock types have no currency to charge, so they are refused before a balance is
    // chosen.
    if (unlock != Characters::UnlockType::coins && unlock != Characters::UnlockType::keys) {
        engine::Log::Warning("Cannot buy character with unlocktype: " + std::string(engine::EnumToString(unlock)));
        characterFailure();
        return false;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    const bool coins = unlock == Characters::UnlockType::coins;
    // A negative price is refused too, since subtracting it would raise the balance.
    if ((coins ? profile.amountOfCoins() : profile.amountOfKeys()) < price || price < 0) {
        InAppManager::SetupNativePopup(price, isPopup, coins ? DataType::Coin : DataType::Key);
        characterFailure();
        return false;
    }
    // Runs once the purchase is certain but before anything is charged or unlocked, so the
    // callback still sees the old balance.
    if (buySuccessCallBack) buySuccessCallBack();
    if (coins) {
        report(TaskTarget::SpendCoin, price);
        spendCoins(price);
        if (character->taskTargetKey != TaskTarget::none) report(character->taskTargetKey, 1);
    } else {
        report(TaskTarget::SpendKeys, price);
        spendKeys(price);
    }
    if (theme) {
        profile.UnlockTheme(characterType, themeIndex);
    } else {
        // The character is granted as symbols, as many as its price: a price of 50 collects 50
        // symbols of it.
        profile.CollectSymbol(characterType, price);
        report(TaskTarget::HaveCharacters, 1);
    }
    // Refreshed after the payment and the unlock, so that the notification is worked out from the
    // new profile.
    NotificationsObserver::Instance().RefreshNotificationData(NotificationType::CharacterCanUnlock);
    if (CharacterScreenManager* screen = CharacterScreenManager::Instance())
        screen->CharacterPurchaseSuccessful(characterType, themeIndex);
    return true;
}

// Buys a board for coins or keys and refuses any other unlock type. The popup request passes false
// for isPopup, whereas the PurchaseHelmet overload for a board passes true.
void PurchaseHandler::PurchaseHelmetTheme(Helmets::HelmType helmetType, IPurchaseHandler* handler) {
    const RailvaneBase::Data::HelmetData* board = HelmetManager::Instance().GetHelmetData(helmetType);
    if (!board) {
        engine::Log::Warning("Cannot buy an unknown board: " + std::string(engine::EnumToString(helmetType)));
        fail(handler);
        return;
    }
    if (board->UnlockType != Helmets::UnlockType::coins && board->UnlockType != Helmets::UnlockType::keys) {
        engine::Log::Warning("Cannot buy helmet with unlocktype: " +
                             std::string(engine::EnumToString(board->UnlockType)));
        fail(handler);
        return;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    const bool coins = board->UnlockType == Helmets::UnlockType::coins;
    if ((coins ? profile.amountOfCoins() : profile.amountOfKeys()) < board->Price) {
        InAppManager::SetupNativePopup(board->Price, false, coins ? DataType::Coin : DataType::Key);
        fail(handler);
        return;
    }
    // The same flag selects the mission target here and the balance to charge below, so the two
    // cannot disagree.
    report(coins ? TaskTarget::SpendCoin : TaskTarget::SpendKeys, board->Price);
    coins ? spendCoins(board->Price) : spendKeys(board->Price);
    profile.UnlockHelmet(helmetType);
    succeed(handler);
}

// The price of number boards at the first raw helmet price: 3 boards at 300 cost 900. It answers
// -1 when there is no entry, no price or a number of 0 or less.
int PurchaseHandler::HelmetPackPrice(int number) {
    auto it = Upgrades::upgrades.find(PropType::helmet);
    if (it == Upgrades::upgrades.end() || it->second.pricesRaw.empty() || number <= 0) return -1;
    // Multiplied in 64 bits and then capped at INT32_MAX, so a huge number cannot wrap round to a
    // small or negative price.
    const int64_t price64 = int64_t{number} * it->second.pricesRaw[0];
    return static_cast<int>(std::min<int64_t>(price64, INT32_MAX));
}

void PurchaseHandler::PurchaseHelmet(int number, IPurchaseHandler* handler) {
    const int price = HelmetPackPrice(number);
    // Covers each case in which HelmetPackPrice has no answer, including a number of 0 or less.
    if (price < 0) {
        engine::Log::Warning("Boards cannot be bought: no board price");
        fail(handler);
        return;
    }
    if (PlayerInfo::Instance().amountOfCoins() < price) {
        // Here the handler hears of the failure before the popup is pushed; the other purchases
        // push the popup first.
        fail(handler);
        InAppManager::SetupNativePopup(price, true, DataType::Coin);
        return;
    }
    report(TaskTarget::SpendCoin, price);
    spendCoins(price);
    succeed(handler);
}

void PurchaseHandler::PurchaseHelmet(Helmets::HelmType helmetType, IPurchaseHandler* handler) {
    const RailvaneBase::Data::HelmetData* board = HelmetManager::Instance().GetHelmetData(helmetType);
    if (!board) {
        engine::Log::Warning("Cannot buy an unknown board: " + std::string(engine::EnumToString(helmetType)));
        fail(handler);
        return;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    if (board->UnlockType == Helmets::UnlockType::keys) {
        if (profile.amountOfKeys() < board->Price) {
            InAppManager::SetupNativePopup(board->Price, true, DataType::Key);
            fail(handler);
            return;
        }
        report(TaskTarget::SpendKeys, board->Price);
        spendKeys(board->Price);
    } else if (board->UnlockType == Helmets::UnlockType::coins) {
        if (profile.amountOfCoins() < board->Price) {
            InAppManager::SetupNativePopup(board->Price, true, DataType::Coin);
            fail(handler);
            return;
        }
        report(TaskTarget::SpendCoin, board->Price);
        spendCoins(board->Price);
    }
    // Reached only after the currency branches, whose early returns keep a board that cannot be
    // afforded from being unlocked.
    profile.UnlockHelmet(helmetType);
    succeed(handler);
}

// Settles the payment for a chest and tells the sender; it neither queues nor opens the chest
// itself.
void PurchaseHandler::PurchaseChest(ChestType chestType, IPurchaseHandler* sender) {
    const Chest* chest = ChestsData::GetChest(chestType);
    // An unknown chest type fails without a log entry, unlike an unknown board or character.
    if (!chest) {
        fail(sender);
        return;
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    switch (chest->unlockType) {
    case UnlockType::key:
        if (profile.amountOfKeys() < chest->price) {
            InAppManager::SetupNativePopup(chest->price, true, DataType::Key);
            fail(sender);
            return;
        }
        // The balance was tested just above, so this cannot take it below zero for a price of 0 or
        // more.
        spendKeys(chest->price);
        report(TaskTarget::SpendKeys, chest->price);
        break;
    case UnlockType::coin:
        if (profile.amountOfCoins() < chest->price) {
            InAppManager::SetupNativePopup(chest->price, true, DataType::Coin);
            fail(sender);
            return;
        }
        spendCoins(chest->price);
        report(TaskTarget::SpendCoin, chest->price);
        break;
    case UnlockType::view:
    case UnlockType::free:
        break; // the caller has shown the video or tested the free cool-down
    }
    // Shared by the paid and unpaid kinds; a purchase that fell short has already returned inside
    // the switch.
    succeed(sender);
}

// Makes no balance test, so the caller decides when keys are short. The argument is the full cost,
// not the gap: needing 4 with 1 key in hand, pass 4 and the popup works out 3.
void PurchaseHandler::PurchaseKeysIfNeeded(int amountToSaveMe) {
    InAppManager::SetupNativePopup(amountToSaveMe, true, DataType::Key);
}

// The coin counterpart, which likewise takes the full cost.
void PurchaseHandler::PurchaseCoinsIfNeeded(int amountToSaveMe) {
    InAppManager::SetupNativePopup(amountToSaveMe, true, DataType::Coin);
}
