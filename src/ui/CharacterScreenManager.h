#pragma once
// Which characters the character screen offers, which one (and which outfit) it shows, and the purchases and
// selections made from it. Other parts (purchases, trials, test runs) reach it through Instance.

#include "engine/Event.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CharacterData;
class PlayerInfo;

class CharacterScreenManager {
public:
    using CharacterEntry = std::pair<std::string, const CharacterData*>;

    // Made on first use; lives as long as the program.
    static CharacterScreenManager* Instance();

    // The active catalogue (at most its first nine) in catalogue order.
    void InitCharacters();
    const std::vector<CharacterEntry>& GetCharacterList() const { return characterList; }
    // The character's last chosen outfit when it still exists, else its base look.
    int GetLastSelectedThemeForCharacterType(const std::string& characterType) const;

    // The played character until something else is shown.
    const std::string& currenCharacterShown();
    void SetCurrenCharacterShown(const std::string& characterType);
    int currentCThemeShownIndex() const { return currentCThemeShownIndex_; }
    void SetCurrentCThemeShownIndex(int index) { currentCThemeShownIndex_ = index; }

    // Makes the pair the played one.
    void SelectCharacter(const std::string& charType, int themeIndex);
    // One purchase at a time; the purchase handler answers at once with one of the two below.
    void PurchaseCharacter(const std::string& characterType, int themeIndex);
    void CharacterPurchaseFailure() { purchaseInProgress = false; }
    // Selects the bought pair, queues its unlock celebration, ends its trial and saves the profile if it changed.
    void CharacterPurchaseSuccessful(const std::string& purchasedCharacter, int themeIndex);
    void OnCharacterUnlocked(const std::string& character, int version) {
        onCharacterUnlocked.Raise(character, version);
    }
    bool isPurchaseInProgress() const { return purchaseInProgress; }
    // Forgets the list and what was shown (another profile).
    void Reset();

    uint64_t AddOnCharacterUnlockedListener(std::function<void(const std::string&, int)> handler);
    void RemoveOnCharacterUnlockedListener(uint64_t id) { onCharacterUnlocked.Remove(id); }
    uint64_t AddOnShownCharacterSelectedListener(std::function<void()> handler);
    void RemoveOnShownCharacterSelectedListener(uint64_t id) { onCharacterSelected.Remove(id); }

    engine::Event<> onCharacterSelected;
    engine::Event<const std::string&, int> onCharacterUnlocked;

private:
    CharacterScreenManager() = default;

    std::vector<CharacterEntry> characterList;
    std::string currentlyShownCharacter;
    bool hasCenteredOnCharacter = false;
    int currentCThemeShownIndex_ = 0;
    bool purchaseInProgress = false;
};
