#include "progression/CharacterThemes.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include <nlohmann/json.hpp>

std::map<std::string, std::vector<CharacterTheme>> CharacterThemes::characterCustomThemes;

const std::vector<CharacterTheme>* CharacterThemes::TryGetCustomThemesForChar(const std::string& characterID) {
    auto it = characterCustomThemes.find(characterID);
    return it == characterCustomThemes.end() ? nullptr : &it->second;
}

bool CharacterThemes::LoadFile() {
    const std::string path = "Text/CharacterThemes";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text || text->empty()) return false;
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) return false;
        std::map<std::string, std::vector<CharacterTheme>> table;
        for (const auto& [id, value] : j.items()) {
            std::vector<CharacterTheme>& themes = table[id];
            const nlohmann::json list = value.is_string() ? nlohmann::json::parse(value.get<std::string>()) : value;
            if (!list.is_array()) continue;
            for (const auto& entry : list) {
                const nlohmann::json o = entry.is_string() ? nlohmann::json::parse(entry.get<std::string>()) : entry;
                CharacterTheme theme;
                if (o.contains("price") && o["price"].is_number())
                    theme.price = static_cast<int>(o["price"].get<int64_t>());
                if (o.contains("unlockType") && o["unlockType"].is_string() &&
                    !engine::TryParseEnum(o["unlockType"].get<std::string>(), theme.unlockType, false))
                    theme.unlockType = Characters::UnlockType::coins;
                themes.push_back(theme);
            }
        }
        characterCustomThemes = std::move(table);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return false;
    }
}
