#pragma once
// The outfit table: the custom outfits of each character, numbered from 1 (0 is the standard look).

#include "progression/Characters.h"

#include <map>
#include <string>
#include <vector>

// One custom outfit of a character.
class CharacterTheme {
public:
    int price = 0;
    Characters::UnlockType unlockType = Characters::UnlockType::coins;
};

// Static table of the custom outfits per character id.
class CharacterThemes {
public:
    static std::map<std::string, std::vector<CharacterTheme>> characterCustomThemes;

    // The custom outfits of a character, or null when the table has no entry for it.
    static const std::vector<CharacterTheme>* TryGetCustomThemesForChar(const std::string& characterID);
    // Replaces the table with "Text/CharacterThemes" (character id -> list of outfit texts); false when the table
    // is missing, empty or not an object.
    static bool LoadFile();
};
