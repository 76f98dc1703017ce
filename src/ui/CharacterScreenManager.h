#pragma once
// The character screen's selection of the character and outfit to play with.

#include "engine/Component.h"

#include <string>

// Scene singleton (CharacterScreenManager::Instance) of the character screen.
class CharacterScreenManager : public engine::Behaviour {
public:
    static CharacterScreenManager* Instance();

    void SelectCharacter(const std::string& characterID, int themeIndex);
    // The purchase handler's answers to a purchase made on the screen.
    void CharacterPurchaseFailure();
    // Selects the bought pair, queues its unlock celebration and saves the profile if it changed.
    void CharacterPurchaseSuccessful(const std::string& purchasedCharacter, int themeIndex);
};
