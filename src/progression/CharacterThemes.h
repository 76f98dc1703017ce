#pragma once
// The outfit table: the custom outfits of each character, numbered from 1 (0 is the character's base look).

#include "foundation/LanguageKey.h"
#include "progression/Characters.h"

#include <map>
#include <string>
#include <vector>

// One custom outfit of a character.
class CharacterTheme {
public:
    int price = 0;
    Characters::UnlockType unlockType = Characters::UnlockType::coins;
    std::string buttonBgSpriteName;
    std::string buttonIconSpriteName;
    LanguageKey unlockDescription = LanguageKey::NULL_;
    LanguageKey title = LanguageKey::NULL_;
    // Plain text, not a language key.
    std::string description;
    int uiPriority = 0;

    // One outfit's object; a misspelt unlock type sells for coins, unknown keys fall back to the tag texts.
    static CharacterTheme Parse(const std::string& json);
    static std::string ToJson(const CharacterTheme& theme);
    // "r,g,b,a" bytes; fewer than four parts give zero, a part that is no byte gives 0 for its channel.
    static std::string Color32ToString(const unsigned char rgba[4]);
    static void StringToColor32(const std::string& text, unsigned char rgba[4]);
};

// Static table of the custom outfits per character id.
class CharacterThemes {
public:
    static std::map<std::string, std::vector<CharacterTheme>> characterCustomThemes;

    // The custom outfits of a character, or null when the table has no entry for it.
    static const std::vector<CharacterTheme>* TryGetCustomThemesForChar(const std::string& characterID);
    // Null for index 0, for a character without entry, or past its outfits; else outfit index (from 1).
    static const CharacterTheme* GetThemeForCharacter(const std::string& charType, int index);
    // Replaces the table with "Text/CharacterThemes" (character id -> list of outfit texts); false when the table
    // is missing, empty, not an object or holds a character twice (then the table stays as it was).
    static bool LoadFile();
    static bool ParseText(const std::string& text);
    static std::string ToText();
    // Authoring only: writes "CharacterThemes.txt" under dir; false when there is nothing to write.
    static bool SaveFile(const std::string& dir);
};
