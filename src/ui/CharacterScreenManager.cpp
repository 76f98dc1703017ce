/*
 * Holds the state shared between the character screen and the purchase code: the characters on
 * offer, the pair on display and whether a purchase is running. The screen fills the list through
 * InitCharacters and writes the shown pair as the carousel moves. A purchase sets a flag, goes to
 * the purchase handler and returns through the success or failure method, which clears it. Success
 * selects the pair before it announces the unlock.
 */
#include "ui/CharacterScreenManager.h"

#include "foundation/PlayerInfo.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/PurchaseHandler.h"
#include "progression/TrialManager.h"
#include "ui/CharacterScreen.h"
#include "ui/UIModelController.h"
#include "ui/UIScreenController.h"

CharacterScreenManager* CharacterScreenManager::Instance() {
    static CharacterScreenManager instance;
    return &instance;
}

// Listeners stay registered; only the data goes.
void CharacterScreenManager::Reset() {
    characterList.clear();
    currentlyShownCharacter.clear();
    hasCenteredOnCharacter = false;
    currentCThemeShownIndex_ = 0;
    purchaseInProgress = false;
}

void CharacterScreenManager::InitCharacters() {
    // Cleared before the database check, so a missing database gives an empty list rather than a
    // stale one.
    characterList.clear();
    CharacterDatabase* db = Characters::Database();
    if (!db) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    // Keeps characters that are owned or active in the profile. The entries point to the
    // database's records and do not own them.
    for (const CharacterData* record : db->ActiveCharacters())
        if (profile.IsCollectionComplete(record->characterID) || profile.isCharacterActive(record->characterID))
            characterList.emplace_back(record->characterID, record);
}

int CharacterScreenManager::GetLastSelectedThemeForCharacterType(const std::string& characterType) const {
    const int index = PlayerInfo::Instance().GetIndexForLastSelectedTheme(characterType);
    // A stored index whose outfit no longer exists falls back to 0.
    return CharacterThemes::GetThemeForCharacter(characterType, index) ? index : 0;
}

// The reference follows later changes, so a caller that needs the old value must copy it.
const std::string& CharacterScreenManager::currenCharacterShown() {
    if (!hasCenteredOnCharacter) {
        hasCenteredOnCharacter = true;
        currentlyShownCharacter = PlayerInfo::Instance().currentCharacter();
    }
    return currentlyShownCharacter;
}

void CharacterScreenManager::SetCurrenCharacterShown(const std::string& characterType) {
    // Without this the next read would replace the value with the played character.
    hasCenteredOnCharacter = true;
    currentlyShownCharacter = characterType;
}

void CharacterScreenManager::SelectCharacter(const std::string& charType, int themeIndex) {
    UIModelController::SelectCharacterForPlay(charType, themeIndex);
    CharacterScreen::forceCenterOnCurrentlySelectedCharacter = true;
    onCharacterSelected.Raise();
}

void CharacterScreenManager::PurchaseCharacter(const std::string& characterType, int themeIndex) {
    if (purchaseInProgress) return;
    // Set before the call because the handler answers during it; a success arriving with the flag
    // still false would be ignored.
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseCharacter(characterType, themeIndex, false, nullptr);
}

void CharacterScreenManager::CharacterPurchaseSuccessful(const std::string& purchasedCharacter, int themeIndex) {
    // Ignores a success that no running purchase asked for, including a repeated one.
    if (!purchaseInProgress) return;
    purchaseInProgress = false;
    SelectCharacter(purchasedCharacter, themeIndex);
    onCharacterUnlocked.Raise(purchasedCharacter, themeIndex);
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->ShowUnlockAnimationForCharacter(purchasedCharacter, themeIndex);
    else
        UIScreenController::AddUnlockForCharacterToReward(purchasedCharacter, themeIndex);
    TrialManager& trials = TrialManager::Instance();
    if (trials.IsCurrentCharacterTrial(purchasedCharacter, themeIndex)) trials.currentTrialInfo.reset();
    // Comes last so that the save covers the changes made above.
    PlayerInfo::Instance().SaveIfDirty();
}

uint64_t CharacterScreenManager::AddOnCharacterUnlockedListener(std::function<void(const std::string&, int)> handler) {
    // An empty handler is not registered and gets id 0.
    return handler ? onCharacterUnlocked.Add(std::move(handler)) : 0;
}

uint64_t CharacterScreenManager::AddOnShownCharacterSelectedListener(std::function<void()> handler) {
    return handler ? onCharacterSelected.Add(std::move(handler)) : 0;
}
