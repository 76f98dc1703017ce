#pragma once
// The character screen's selection of the character and outfit to play with.

#include "engine/Component.h"

#include <string>

// Scene singleton (CharacterScreenManager::Instance) of the character screen.
class CharacterScreenManager : public engine::Behaviour {
public:
    static CharacterScreenManager* Instance();

    void SelectCharacter(const std::string& characterID, int themeIndex);
};
