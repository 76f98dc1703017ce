/*
 * Keeps one manager object alive across scenes and prepares the popup that tells the player how
 * much currency is missing. Init creates the object and Awake removes duplicates, while
 * SetupNativePopup works on static data and needs no instance.
 */
#include "progression/InAppManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/TextFormat.h"
#include "ui/UIScreenController.h"

#include <algorithm>
#include <cstdint>

ENGINE_REGISTER_COMPONENT(InAppManager);

InAppManager* InAppManager::Instance() {
    // Looked up on each call and not cached, so the answer follows the objects that exist now;
    // without a world it is null.
    return engine::World::exists() ? engine::FindObjectOfType<InAppManager>(true) : nullptr;
}

void InAppManager::Init() {
    // A repeated call does nothing, since the first manager is found here.
    if (!engine::World::exists() || Instance()) return;
    engine::GameObject* go = engine::GameObject::Create(ObjectName);
    go->AddComponent<InAppManager>();
    engine::GameObject::DontDestroyOnLoad(go);
}

void InAppManager::Awake() {
    // A second manager (a copy in a loaded scene) gives way to the first.
    for (InAppManager* other : engine::FindObjectsOfType<InAppManager>(true))
        if (other != this) {
            engine::Destroy(gameObject());
            return;
        }
}

void InAppManager::SetupNativePopup(int cost, bool isPopup, InAppData::DataType type) {
    const bool coins = type == InAppData::DataType::Coin;
    const PlayerInfo& profile = PlayerInfo::Instance();
    // Subtracted in 64 bits so that extreme values cannot overflow. A cost of 500 against 320
    // coins leaves 180, which takes the plural text; a shortfall of 1 takes the singular one.
    const int64_t missing = int64_t{cost} - (coins ? profile.amountOfCoins() : profile.amountOfKeys());
    const int shortfall = static_cast<int>(std::clamp<int64_t>(missing, INT32_MIN, INT32_MAX));
    const std::string title = Strings::Get(coins ? LanguageKey::NOT_ENOUGH_COINS : LanguageKey::NOT_ENOUGH_KEYS);
    LanguageKey text = coins ? LanguageKey::PURCHASE_COINS_ONE_NO_INTERNET : LanguageKey::PURCHASE_KEYS_ONE_NO_INTERNET;
    if (shortfall > 1)
        text =
            coins ? LanguageKey::PURCHASE_COINS_MULTIPLE_NO_INTERNET : LanguageKey::PURCHASE_KEYS_MULTIPLE_NO_INTERNET;
    const std::string description = FormatText(Strings::Get(text), {std::to_string(shortfall)});
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    // Stored before the push, so that the popup reads this request and not the previous one.
    popupData = InAppManagerPopupData{title, description, coins, isPopup, shortfall};
    screens->PushPopup(PopupName);
}
