#pragma once
// The character catalogue: the playable characters with their prices, unlock rules and models.

#include "engine/Assets.h"
#include "engine/EnumNames.h"
#include "progression/TaskTarget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CharacterDatabase;

// Static access to the loaded character catalogue.
class Characters {
public:
    // How a character (or an outfit) is obtained.
    enum class UnlockType { free = 0, symbols = 1, coins = 2, keys = 3 };

    // The loaded catalogue; null before LoadFile (a missing catalogue counts as an empty one).
    static CharacterDatabase* Database();
    // Loads the data asset "CharacterDatabase" from the resources; false (logged) when it is missing.
    static bool LoadFile();
    // Replaces the catalogue (the loader, the developer tools and tests); null removes it.
    static void SetDatabase(std::shared_ptr<CharacterDatabase> database);
};

ENGINE_ENUM_NAMES(Characters::UnlockType, {Characters::UnlockType::free, "free"},
                  {Characters::UnlockType::symbols, "symbols"}, {Characters::UnlockType::coins, "coins"},
                  {Characters::UnlockType::keys, "keys"})

// One catalogue entry, set by the designers.
class CharacterData {
public:
    std::string characterID;
    std::string displayName;
    std::shared_ptr<engine::Template> modelPrefab;
    // Tokens, coins or keys, by unlock type.
    int price = 0;
    Characters::UnlockType unlockType = Characters::UnlockType::free;
    // Player level required before the character can be bought.
    int level = 0;
    std::string buttonIconSpriteName;
    // Free revives this character grants per run.
    int freeReviveCount = 0;
    int order = 0;
    std::string symbolDisplayName;
    std::string symbolSprite2dName;
    // Reported once when the character is bought with coins; none for no event.
    TaskTarget taskTargetKey = TaskTarget::none;

    void describe(engine::Fields& f);
};

// The catalogue data asset: the characters in catalogue order, with a look-up by id.
class CharacterDatabase : public engine::DataAsset {
public:
    // Only the first ones take part in the game.
    static constexpr size_t MaxActiveCharacters = 9;

    std::vector<CharacterData> characters;

    void describe(engine::Fields& f) override;
    void OnLoaded() override { Initialize(); }

    // Builds the look-up over the active characters; a repeated id keeps the first entry.
    void Initialize();
    // The active entry of that id (exact comparison), or null.
    const CharacterData* GetCharacterData(const std::string& characterID);
    // A new list of the first nine entries, in catalogue order.
    std::vector<const CharacterData*> ActiveCharacters() const;
    std::vector<std::string> GetAllCharacterIDs();
    // The position of characterID in GetAllCharacterIDs(), or -1; builds no list.
    int IndexOfCharacterID(const std::string& characterID);

private:
    std::map<std::string, size_t> m_CharacterDict;
    bool initialized_ = false;
};
