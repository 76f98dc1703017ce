/*
 * Keeps one shared character catalogue and answers look-ups on it by id or by position. LoadFile
 * and SetDatabase both index a catalogue before storing it, and later queries index it themselves
 * if its data has been read again. The index maps an id to a position in the characters list, so
 * listings and look-ups agree on which entry owns an id.
 */
#include "progression/Characters.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace {
std::shared_ptr<CharacterDatabase>& database() {
    static std::shared_ptr<CharacterDatabase> db;
    return db;
}
} // namespace

ENGINE_REGISTER_DATA(CharacterDatabase);

CharacterDatabase* Characters::Database() {
    return database().get();
}

// A failed load leaves the catalogue already in place untouched.
bool Characters::LoadFile() {
    auto db = engine::Assets::Load<CharacterDatabase>("CharacterDatabase");
    if (!db) {
        engine::Log::Error("Failed to load CharacterDatabase from Resources.");
        return false;
    }
    db->Initialize();
    database() = std::move(db);
    return true;
}

void Characters::SetDatabase(std::shared_ptr<CharacterDatabase> db) {
    if (db) db->Initialize();
    database() = std::move(db);
}

void CharacterData::describe(engine::Fields& f) {
    f("characterID", characterID)("displayName", displayName)("modelPrefab", modelPrefab)("price", price)(
        "unlockType", unlockType)("level", level)("buttonIconSpriteName", buttonIconSpriteName)(
        "freeReviveCount", freeReviveCount)("order", order)("symbolDisplayName", symbolDisplayName)(
        "symbolSprite2dName", symbolSprite2dName)("taskTargetKey", taskTargetKey);
}

void CharacterDatabase::describe(engine::Fields& f) {
    f("characters", characters);
    // Data read again must be looked up again.
    if (f.reading()) initialized_ = false;
}

// The flag makes repeated calls cheap, so entries changed directly in characters after this has
// run are not noticed. Entries without an id are left out of the index.
void CharacterDatabase::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    m_CharacterDict.clear();
    const size_t n = std::min(characters.size(), MaxActiveCharacters);
    for (size_t i = 0; i < n; ++i) {
        const std::string& id = characters[i].characterID;
        if (id.empty()) continue;
        if (!m_CharacterDict.emplace(id, i).second) engine::Log::Warning("[CharacterDatabase] ?characterID: " + id);
    }
}

// The pointer leads into the characters list and is good only while that list and its catalogue
// stay unchanged.
const CharacterData* CharacterDatabase::GetCharacterData(const std::string& characterID) {
    Initialize();
    auto it = m_CharacterDict.find(characterID);
    return it == m_CharacterDict.end() ? nullptr : &characters[it->second];
}

std::vector<const CharacterData*> CharacterDatabase::ActiveCharacters() const {
    std::vector<const CharacterData*> out;
    const size_t n = std::min(characters.size(), MaxActiveCharacters);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(&characters[i]);
    return out;
}

// An entry is listed only if the index points back to it, which drops empty and repeated ids: A,
// "", A, B gives A, B.
std::vector<std::string> CharacterDatabase::GetAllCharacterIDs() {
    Initialize();
    std::vector<std::string> out;
    for (const CharacterData* c : ActiveCharacters())
        if (m_CharacterDict.count(c->characterID) && &characters[m_CharacterDict[c->characterID]] == c)
            out.push_back(c->characterID);
    return out;
}

// Applies the same filter as GetAllCharacterIDs and must stay in step with it; with A, "", A, B
// the position of B is 1.
int CharacterDatabase::IndexOfCharacterID(const std::string& characterID) {
    Initialize();
    int index = 0;
    const size_t n = std::min(characters.size(), MaxActiveCharacters);
    for (size_t i = 0; i < n; ++i) {
        const auto it = m_CharacterDict.find(characters[i].characterID);
        if (it == m_CharacterDict.end() || it->second != i) continue;
        if (characters[i].characterID == characterID) return index;
        ++index;
    }
    return -1;
}
