#pragma once
// The chest tables: the chests with their weighted prize pools, how each chest is presented and how each kind
// of prize is presented and paid, loaded at start-up.

#include "engine/EnumNames.h"
#include "foundation/LanguageKey.h"
#include "progression/PropType.h"

#include <map>
#include <string>
#include <vector>

enum class ChestType { Normal = 0, Sliver = 1, Gold = 2, View = 3, Free = 4, Game = 5, None = 6 };
ENGINE_ENUM_NAMES(ChestType, {ChestType::Normal, "Normal"}, {ChestType::Sliver, "Sliver"}, {ChestType::Gold, "Gold"},
                  {ChestType::View, "View"}, {ChestType::Free, "Free"}, {ChestType::Game, "Game"},
                  {ChestType::None, "None"})

// How a chest is obtained.
enum class UnlockType { coin = 0, key = 1, view = 2, free = 3 };
ENGINE_ENUM_NAMES(UnlockType, {UnlockType::coin, "coin"}, {UnlockType::key, "key"}, {UnlockType::view, "view"},
                  {UnlockType::free, "free"})

enum class PrizeEntryType {
    Coin = 0,
    Key = 1,
    TurtlefokSymbol = 2,
    LeeSymbol = 3,
    Headspirnt = 4,
    Scorebooster = 5,
    Helmet = 6,
    SEB = 7,
    MEB = 8,
    LEB = 9,
    None = 10,
};
ENGINE_ENUM_NAMES(PrizeEntryType, {PrizeEntryType::Coin, "Coin"}, {PrizeEntryType::Key, "Key"},
                  {PrizeEntryType::TurtlefokSymbol, "TurtlefokSymbol"}, {PrizeEntryType::LeeSymbol, "LeeSymbol"},
                  {PrizeEntryType::Headspirnt, "Headspirnt"}, {PrizeEntryType::Scorebooster, "Scorebooster"},
                  {PrizeEntryType::Helmet, "Helmet"}, {PrizeEntryType::SEB, "SEB"}, {PrizeEntryType::MEB, "MEB"},
                  {PrizeEntryType::LEB, "LEB"}, {PrizeEntryType::None, "None"})

// One prize of a pool: its kind, its relative weight and its amount range; once rolled min and max both hold
// the amount won.
struct PrizeEntry {
    PrizeEntryType itemType = PrizeEntryType::Coin;
    float weight = 0;
    int min = 0;
    int max = 0;
    bool operator==(const PrizeEntry&) const = default;
};

struct PrizeEntryPool {
    std::vector<PrizeEntry> prizeEntries;

    // A copy of one entry drawn by weight with the shared random source.
    PrizeEntry Roll() const;
    // The same for a given uniform r in [0, 1]: the first entry whose running weight reaches sum * r (the first
    // entry when none does, also for weights summing to 0).
    PrizeEntry Roll(float r) const;
};

struct Chest {
    ChestType type = ChestType::Normal;
    ::UnlockType unlockType = ::UnlockType::coin;
    // In the currency of unlockType.
    int price = 0;
    // Prizes drawn, one from each of the first entryCount pools.
    int entryCount = 0;
    std::vector<PrizeEntryPool> PrizeEntryses;

    // One prize per pool with its amount; the very first game chest holds one SEB first.
    std::vector<PrizeEntry> Roll() const;
};

// A range shown on the chest preview.
struct XY {
    std::string icon;
    int min = 0;
    int max = 0;
};

struct ChestTemplate {
    LanguageKey description = LanguageKey::NULL_;
    XY one;
    XY two;
    // The prize kinds advertised for the chest.
    std::vector<PrizeEntryType> features;
};

// How a prize kind is shown and paid (every kind but coins and keys pays through its template).
struct PrizeEntryTemplate {
    LanguageKey description = LanguageKey::NULL_;
    std::string bg_small;
    std::string bg_large;
    std::string icon;
    bool isSymbol = false;
    std::string characterType;
    bool isProp = false;
    PropType propType = PropType::_notset;
    bool isExp = false;
    int ExpPoint = 0;

    // Pays amount units: tokens of characterType, stock of propType, or amount * ExpPoint experience.
    void PayoutReward(int amount) const;
    bool UseSlider() const { return isSymbol; }
    // The token goal of characterType; -1 when not a symbol or the character is unknown.
    int Total() const;
    // The tokens collected of characterType; -1 when not a symbol.
    int Have() const;
};

// Static chest tables.
class ChestsData {
public:
    static inline std::map<ChestType, Chest> chests;
    static inline std::map<ChestType, ChestTemplate> chestTemplates;
    static inline std::map<PrizeEntryType, PrizeEntryTemplate> prizeEntryTemplates;

    // Loads "Text/Chest/chest", "Text/Chest/chestTemplate" and "Text/Chest/prizeEntryTemplate". A missing table
    // logs its error and leaves a default table in memory (the game never writes its tables).
    static void LoadFile();
    static void ParseChests(const std::string& text);
    static void ParseChestTemplates(const std::string& text);
    static void ParsePrizeEntryTemplates(const std::string& text);
    static std::string ChestsToText();
    // Authoring only: writes "chest.txt" under dir.
    static bool SaveChests(const std::string& dir);

    static const Chest* GetChest(ChestType type);
    static const ChestTemplate* GetChestTemplate(ChestType type);
    static const PrizeEntryTemplate* GetPrizeEntryTemplate(PrizeEntryType type);

    // Pays one rolled prize: coins (reported as earned) and keys directly, other kinds through their template.
    static void PayoutPrize(const PrizeEntry& prize);
    // Pays the rolled prizes of a chest: a game chest only those whose bit is set in chestPickups (bits past the
    // prizes are logged and ignored), other chests all; the profile is saved if it changed. Returns the number
    // of prizes paid.
    static int PayoutPrizes(ChestType type, const std::vector<PrizeEntry>& results, int chestPickups);
};
