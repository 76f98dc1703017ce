#pragma once
// The chest tables: the chests with their weighted prize pools, how each chest is presented and how each kind
// of prize is presented and paid, loaded at start-up.

#include "engine/EnumNames.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

enum class ChestType { Normal = 0, Sliver = 1, Gold = 2, View = 3, Free = 4, Game = 5, None = 6 };
ENGINE_ENUM_NAMES(ChestType, {ChestType::Normal, "Normal"}, {ChestType::Sliver, "Sliver"}, {ChestType::Gold, "Gold"},
                  {ChestType::View, "View"}, {ChestType::Free, "Free"}, {ChestType::Game, "Game"},
                  {ChestType::None, "None"})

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

// One prize of a pool: its kind, its relative weight and its amount range.
struct PrizeEntry {
    PrizeEntryType itemType = PrizeEntryType::Coin;
    float weight = 0;
    int min = 0;
    int max = 0;
};

struct PrizeEntryPool {
    std::vector<PrizeEntry> prizeEntries;
};

// How a chest is bought (coin 0, key 1, view 2, free 3), its price and its pools.
struct Chest {
    ChestType type = ChestType::Normal;
    int unlockType = 0;
    int price = 0;
    int entryCount = 0;
    std::vector<PrizeEntryPool> PrizeEntryses;
};

// Static chest tables. The presentation tables are kept as their JSON records for the screens.
class ChestsData {
public:
    static inline std::map<ChestType, Chest> chests;
    static inline std::map<ChestType, nlohmann::json> chestTemplates;
    static inline std::map<PrizeEntryType, nlohmann::json> prizeEntryTemplates;

    // Loads "Text/Chest/chest", "Text/Chest/chestTemplate" and "Text/Chest/prizeEntryTemplate". A missing table
    // logs its error and leaves the defaults in memory.
    static void LoadFile();

    static const Chest* GetChest(ChestType type);
};
