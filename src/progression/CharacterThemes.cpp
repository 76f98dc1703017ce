#include "progression/CharacterThemes.h"

std::map<std::string, std::vector<CharacterTheme>> CharacterThemes::characterCustomThemes;

const std::vector<CharacterTheme>* CharacterThemes::TryGetCustomThemesForChar(const std::string& characterID) {
    auto it = characterCustomThemes.find(characterID);
    return it == characterCustomThemes.end() ? nullptr : &it->second;
}
