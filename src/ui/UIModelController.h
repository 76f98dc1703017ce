#pragma once
// The menu model viewer; here the selection of the character and outfit to play with.

#include <string>

// Selects what the menus show and the next run plays.
class UIModelController {
public:
    // Sets the profile's character, then its outfit.
    static void SelectCharacterForPlay(const std::string& characterID, int themeIndex);
};
