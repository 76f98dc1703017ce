// The profile's ownership records: character tokens, the selected character and outfit, outfits, boards.

#include "foundation/PlayerInfo.h"

#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/TasksManager.h"
#include "world/HelmetManager.h"

#include <algorithm>
#include <cctype>

namespace {

// Records what the player owns and has selected, and works out from it what is owned or
// affordable. Ownership of a priced character is not stored: it is derived by comparing the token
// count with the catalogue price. Token counts live under mapped ids, so their reads and writes
// both go through GetMappedCharacterID. The queries cope with a null database or an unknown id and
// buy nothing. The methods that change records edit the maps, and several also set _dirty, raise
// an event or report task progress.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads b for as long as a lasts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // above 127 can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Null covers both a database that is absent and an id it does not know, so callers need one test.
const CharacterData* catalogueEntry(const std::string& id) {
    CharacterDatabase* db = Characters::Database();
    return db ? db->GetCharacterData(id) : nullptr;
}

// The unlock types a price applies to; any other type counts as owned.
bool isPricedType(Characters::UnlockType t) {
    return t == Characters::UnlockType::symbols || t == Characters::UnlockType::coins ||
           t == Characters::UnlockType::keys;
}

// The sum is formed in 64 bits, because signed int overflow is undefined: 2147483647 + 5 gives
// 2147483647.
int saturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

} // namespace

// ---- Characters and tokens ----

const std::string& PlayerInfo::currentCharacter() {
    // A selected id that the catalogue lacks is replaced by the first active character and written
    // back, so this getter can change the profile. With no database, or no active characters, the
    // id stays as it is.
    if (CharacterDatabase* db = Characters::Database(); db && !db->GetCharacterData(_currentCharacter)) {
        const auto active = db->ActiveCharacters();
        if (!active.empty()) {
            _currentCharacter = active.front()->characterID;
            _dirty = true;
        }
    }
    return _currentCharacter;
}

void PlayerInfo::SetCurrentCharacter(const std::string& id) {
    setIfChanged(_currentCharacter, id);
}

// Matches the whole id, ignoring case: "LEE" becomes "BananaMonkey", while an id outside the table
// comes back unchanged. Several ids share one target, so their tokens add up in one count.
std::string PlayerInfo::GetMappedCharacterID(const std::string& id) {
    static constexpr std::pair<std::string_view, std::string_view> kRunTimeRenames[] = {{"7", "Girl"},
                                                                                        {"6", "BananaMonkey"},
                                                                                        {"TeaWoMan", "BananaMonkey"},
                                                                                        {"turtlefok", "Girl"},
                                                                                        {"lee", "BananaMonkey"}};
    for (const auto& [from, to] : kRunTimeRenames)
        if (equalsIgnoreCase(id, from)) return std::string(to);
    return id;
}

void PlayerInfo::CollectSymbol(const std::string& id, int amount) {
    const std::string mapped = GetMappedCharacterID(id);
    // The first token for a character creates its entry at zero; the reference makes the later
    // assignment update the map itself.
    int& count = _collectedCharacterTokens[mapped];
    // Both counts are needed to detect the crossing. With a price of 30, going from 28 to 33
    // counts a new character, and going from 33 to 38 does not.
    const int before = count;
    // A trial prize adds the largest int32 of tokens; the count stops there instead of wrapping round.
    count = saturatingAdd(count, amount);
    const int after = count;
    _dirty = true;
    if (const CharacterData* c = catalogueEntry(mapped); c && c->unlockType == Characters::UnlockType::symbols)
        if (before < c->price && after >= c->price) {
            // Counted here, once, when the count crosses the price; later tokens own nothing new.
            stats()[Stat::OwnCharacters] = stats()[Stat::OwnCharacters] + 1;
            TasksManager::Instance().PlayerDidThis(TaskTarget::HaveCharacters, 1, -1);
        }
    // Raised after the count is stored, and with the mapped id, so a listener that reads the count
    // gets the new total.
    OnSymbolCollected.Raise(mapped);
}

void PlayerInfo::DecreaseSymbol(const std::string& id, int amount) {
    auto it = _collectedCharacterTokens.find(GetMappedCharacterID(id));
    if (it == _collectedCharacterTokens.end()) return;
    // The count stops at zero: 3 tokens less 5 leaves 0.
    it->second = static_cast<int>(std::clamp<int64_t>(int64_t{it->second} - amount, 0, INT32_MAX));
}

int PlayerInfo::GetCollectedSymbols(const std::string& id) const {
    // find, unlike operator[], works in a const method and adds no empty entry for a character
    // without tokens.
    auto it = _collectedCharacterTokens.find(GetMappedCharacterID(id));
    return it == _collectedCharacterTokens.end() ? 0 : it->second;
}

// An unknown id is not owned. A free character, or one whose type has no price, is owned without
// any tokens; the others need at least their price in tokens.
bool PlayerInfo::IsCollectionComplete(const std::string& id) const {
    const CharacterData* c = catalogueEntry(id);
    if (!c) return false;
    if (c->unlockType == Characters::UnlockType::free || !isPricedType(c->unlockType)) return true;
    return GetCollectedSymbols(id) >= c->price;
}

// With a price of 30, another token is useful at 29 and no longer at 30.
bool PlayerInfo::IsSymbolUseful(const std::string& id) const {
    const CharacterData* c = catalogueEntry(id);
    return c && GetCollectedSymbols(id) < c->price;
}

// True when at least one active character is not yet owned, is within the player's level and can
// be paid for now. The symbols type passes the type test but has no paying branch below, so it
// cannot make this true.
bool PlayerInfo::CanUnlockCharacter() const {
    CharacterDatabase* db = Characters::Database();
    if (!db) return false;
    for (const CharacterData* c : db->ActiveCharacters()) {
        if (!isPricedType(c->unlockType)) continue;
        // The price has two uses: here it is the token count that means owned, and below it is the
        // amount of keys or coins to pay.
        if (GetCollectedSymbols(c->characterID) >= c->price) continue;
        if (_amountOfLevel < c->level) continue;
        if (c->unlockType == Characters::UnlockType::keys && _amountOfKeys >= c->price) return true;
        if (c->unlockType == Characters::UnlockType::coins && _amountOfCoins >= c->price) return true;
    }
    return false;
}

// Looks for an affordable character first, then for an affordable outfit of an active character,
// and stops at the first hit.
bool PlayerInfo::CanUnlockCharacterOrCTheme() const {
    CharacterDatabase* db = Characters::Database();
    if (!db) return false;
    const auto active = db->ActiveCharacters();
    for (const CharacterData* c : active) {
        if (!isPricedType(c->unlockType)) continue;
        if (GetCollectedSymbols(c->characterID) >= c->price) continue;
        if (c->unlockType == Characters::UnlockType::keys && _amountOfKeys >= c->price) return true;
        if (c->unlockType == Characters::UnlockType::coins && _amountOfCoins >= c->price) return true;
    }
    for (const CharacterData* c : active) {
        const std::vector<CharacterTheme>* themes = CharacterThemes::TryGetCustomThemesForChar(c->characterID);
        if (!themes) continue;
        auto unlocked = _characterThemesUnlocked.find(c->characterID);
        for (size_t i = 0; i < themes->size(); ++i) {
            // Outfit indexes are stored from 1, since 0 means that no custom outfit is chosen;
            // themes[0] is therefore index 1.
            const int index = static_cast<int>(i) + 1;
            if (unlocked != _characterThemesUnlocked.end() &&
                std::find(unlocked->second.begin(), unlocked->second.end(), index) != unlocked->second.end())
                continue;
            const CharacterTheme& t = (*themes)[i];
            if (t.unlockType == Characters::UnlockType::coins && _amountOfCoins >= t.price) return true;
            if (t.unlockType == Characters::UnlockType::keys && _amountOfKeys >= t.price) return true;
        }
    }
    return false;
}

// The owned characters are added only once an outfit is unlocked: 3 outfits and 5 characters give
// 8, while no outfits and 5 characters give 0.
int PlayerInfo::HasThemeUnlockedForCharactersNum() const {
    int outfits = 0;
    for (const auto& [id, list] : _characterThemesUnlocked)
        outfits += static_cast<int>(list.size());
    if (outfits == 0) return 0;
    int owned = 0;
    if (CharacterDatabase* db = Characters::Database())
        for (const std::string& id : db->GetAllCharacterIDs())
            owned += IsCollectionComplete(id) ? 1 : 0;
    return outfits + owned;
}

// ---- Outfits ----

int PlayerInfo::GetIndexForLastSelectedTheme(const std::string& id) const {
    auto it = _lastSelectedThemes.find(id);
    if (it == _lastSelectedThemes.end()) return 0;
    const std::vector<CharacterTheme>* themes = CharacterThemes::TryGetCustomThemesForChar(id);
    // Indexes count from 1, so one equal to the size is valid: with 3 outfits, 3 is kept and 4
    // falls back to 0. This covers a selection stored when the list was longer.
    if (!themes || themes->empty() || it->second > static_cast<int>(themes->size())) return 0;
    return it->second;
}

int PlayerInfo::currentThemeIndex() {
    return GetIndexForLastSelectedTheme(currentCharacter());
}

void PlayerInfo::SetCurrentThemeIndex(int index) {
    SetLastSelectedTheme(currentCharacter(), index);
}

void PlayerInfo::SetLastSelectedTheme(const std::string& id, int index) {
    // Zero or a negative index leaves no entry, which GetIndexForLastSelectedTheme reads back as
    // 0.
    _lastSelectedThemes.erase(id);
    if (index > 0) _lastSelectedThemes[id] = index;
    _dirty = true;
}

bool PlayerInfo::IsThemeUnlockedForCharacter(const std::string& id, int index) const {
    const CharacterData* c = catalogueEntry(id);
    if (!c) return false;
    // A type that is neither priced nor free makes any index count as unlocked, whatever the list
    // holds.
    if (!isPricedType(c->unlockType) && c->unlockType != Characters::UnlockType::free) return true;
    if (index == 0) return true;
    auto it = _characterThemesUnlocked.find(id);
    return it != _characterThemesUnlocked.end() &&
           std::find(it->second.begin(), it->second.end(), index) != it->second.end();
}

bool PlayerInfo::IsThemeSeenForCharacter(const std::string& id, int index) const {
    if (index == 0) return false;
    auto it = _characterThemesSeen.find(id);
    return it != _characterThemesSeen.end() &&
           std::find(it->second.begin(), it->second.end(), index) != it->second.end();
}

void PlayerInfo::UnlockTheme(const std::string& id, int index) {
    std::vector<int>& list = _characterThemesUnlocked[id];
    // Unlocking an outfit again returns here, so the list keeps one entry per index and the event
    // is not raised twice.
    if (std::find(list.begin(), list.end(), index) != list.end()) return;
    list.push_back(index);
    _dirty = true;
    OnCharacterOutfitUnlocked.Raise(id);
}

void PlayerInfo::ThemeSeen(const std::string& id, int index) {
    _characterThemesSeen[id].push_back(index);
    _dirty = true;
}

// ---- Boards ----

void PlayerInfo::SetCurrentHelmet(Helmets::HelmType type) {
    setIfChanged(_currentHelmet, type);
}

void PlayerInfo::UnlockHelmet(Helmets::HelmType type) {
    _helmetUnlockStatus[type] = true;
    OnHelmUnlocked.Raise(type);
    _dirty = true;
}

void PlayerInfo::LockHelm(Helmets::HelmType type) {
    auto it = _helmetUnlockStatus.find(type);
    // A board without a record already counts as locked here, so none is created for it.
    if (it == _helmetUnlockStatus.end()) return;
    it->second = false;
    _dirty = true;
}

void PlayerInfo::MarkHelmetAsSeen(Helmets::HelmType type) {
    _hasHelmetBeenSeen[type] = true;
    _dirty = true;
}

bool PlayerInfo::HasHelmetBeenSeen(Helmets::HelmType type) const {
    auto it = _hasHelmetBeenSeen.find(type);
    return it != _hasHelmetBeenSeen.end() && it->second;
}

bool PlayerInfo::CanUnlockHelm() const {
    HelmetManager& boards = HelmetManager::Instance();
    const auto* order = boards.GetHelmetOrder();
    if (!order) return false;
    // The first board of the order is never considered.
    for (size_t i = 1; i < order->size(); ++i) {
        const auto& board = (*order)[i];
        // Skips empty slots, boards already unlocked and boards above the player's level. The null
        // test must come first, as the others read the board.
        if (!board || boards.isHelmetUnlocked(board->Type) || board->Level > _amountOfLevel) continue;
        if (board->UnlockType == Helmets::UnlockType::keys && _amountOfKeys >= board->Price) return true;
        if (board->UnlockType == Helmets::UnlockType::coins && _amountOfCoins >= board->Price) return true;
    }
    return false;
}
