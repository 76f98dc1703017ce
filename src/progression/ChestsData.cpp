/*
 * Loads the chest and prize tables from JSON, rolls prizes from the chests and pays them into the
 * player profile. Every table is an object keyed by enum name whose values are records, and
 * fillByName turns these into map entries through a parse function. Chest::Roll settles the kind
 * and amount of each prize without paying it; PayoutPrizes later takes those results and hands
 * them to PayoutPrize, which credits coins and keys itself and sends other kinds through their
 * template. The tables are shared static maps, so they must be loaded before chests or templates
 * are looked up.
 */
#include "progression/ChestsData.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "progression/TasksManager.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using nlohmann::json;

// Text that does not parse, or whose top level is not an object, is logged and gives no table,
// just like a missing file, so the caller needs only one fallback.
std::optional<json> loadTable(const std::string& path, const std::string& missingMessage) {
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error(missingMessage);
        return std::nullopt;
    }
    try {
        json j = json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        return j;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return std::nullopt;
    }
}

// A member value holds its record as JSON text (or inline); one that does not decode gives an empty record.
json record(const json& value) {
    if (!value.is_string()) return value.is_object() ? value : json::object();
    // With exceptions turned off, bad text gives a discarded value, which is not an object and so
    // ends up as the empty record below.
    json j = json::parse(value.get<std::string>(), nullptr, false);
    return j.is_object() ? j : json::object();
}

// Accepts only whole numbers that name a defined enumerator, so a stray number in the data cannot
// become an enum value the rest of the code does not know. The key is checked first because
// indexing a const object with an absent key is not allowed.
template <class E> E enumNumber(const json& o, const char* key, E fallback) {
    if (!o.contains(key) || !o[key].is_number_integer()) return fallback;
    const E v = static_cast<E>(o[key].get<int>());
    return engine::IsEnumDefined(v) ? v : fallback;
}

// Reads through double, so a fractional number is accepted and cut towards zero: 2.9 gives 2.
// Absent or non-numeric members give 0.
int intOf(const json& o, const char* key) {
    return o.contains(key) && o[key].is_number() ? static_cast<int>(o[key].get<double>()) : 0;
}

std::string stringOf(const json& o, const char* key) {
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
}

bool boolOf(const json& o, const char* key) {
    return o.contains(key) && o[key].is_boolean() && o[key].get<bool>();
}

// Accepts the key either by its name or by its number.
LanguageKey keyOf(const json& o, const char* key) {
    if (!o.contains(key)) return LanguageKey::NULL_;
    LanguageKey k = LanguageKey::NULL_;
    if (o[key].is_string()) engine::TryParseEnum(o[key].get<std::string>(), k);
    if (o[key].is_number_integer()) k = enumNumber(o, key, LanguageKey::NULL_);
    return k;
}

// The type passed in comes from the name the record is stored under and is used only when the
// record has no valid type of its own.
Chest parseChest(const json& o, ChestType type) {
    Chest c;
    c.type = enumNumber(o, "type", type);
    c.unlockType = enumNumber(o, "unlockType", UnlockType::coin);
    c.price = intOf(o, "price");
    c.entryCount = intOf(o, "entryCount");
    if (o.contains("PrizeEntryses") && o["PrizeEntryses"].is_array())
        for (const auto& p : o["PrizeEntryses"]) {
            // A pool without a usable entry list is still added, empty, because the position of a
            // pool decides which prize is drawn from it.
            PrizeEntryPool pool;
            if (p.contains("prizeEntries") && p["prizeEntries"].is_array())
                for (const auto& e : p["prizeEntries"]) {
                    PrizeEntry entry;
                    entry.itemType = enumNumber(e, "itemType", PrizeEntryType::Coin);
                    entry.weight = e.contains("weight") && e["weight"].is_number() ? e["weight"].get<float>() : 0.0f;
                    entry.min = intOf(e, "min");
                    entry.max = intOf(e, "max");
                    pool.prizeEntries.push_back(entry);
                }
            c.PrizeEntryses.push_back(std::move(pool));
        }
    return c;
}

// Writes the member names that parseChest reads, with enums as numbers; the two must be changed
// together.
json chestJson(const Chest& c) {
    json pools = json::array();
    for (const PrizeEntryPool& p : c.PrizeEntryses) {
        json entries = json::array();
        for (const PrizeEntry& e : p.prizeEntries)
            entries.push_back(
                {{"itemType", static_cast<int>(e.itemType)}, {"weight", e.weight}, {"min", e.min}, {"max", e.max}});
        pools.push_back({{"prizeEntries", entries}});
    }
    return {{"type", static_cast<int>(c.type)},
            {"unlockType", static_cast<int>(c.unlockType)},
            {"price", c.price},
            {"entryCount", c.entryCount},
            {"PrizeEntryses", pools}};
}

// A value that is not an object gives the default range with no icon.
XY parseXY(const json& o) {
    XY xy;
    if (!o.is_object()) return xy;
    xy.icon = stringOf(o, "icon");
    xy.min = intOf(o, "min");
    xy.max = intOf(o, "max");
    return xy;
}

// Features that are not defined prize kinds are dropped, so [0, 99, 7] leaves Coin and SEB.
ChestTemplate parseChestTemplate(const json& o) {
    ChestTemplate t;
    t.description = keyOf(o, "description");
    if (o.contains("one")) t.one = parseXY(o["one"]);
    if (o.contains("two")) t.two = parseXY(o["two"]);
    if (o.contains("features") && o["features"].is_array())
        for (const auto& f : o["features"])
            if (f.is_number_integer() && engine::IsEnumDefined(static_cast<PrizeEntryType>(f.get<int>())))
                t.features.push_back(static_cast<PrizeEntryType>(f.get<int>()));
    return t;
}

PrizeEntryTemplate parsePrizeTemplate(const json& o) {
    PrizeEntryTemplate t;
    t.description = keyOf(o, "description");
    t.bg_small = stringOf(o, "bg_small");
    t.bg_large = stringOf(o, "bg_large");
    t.icon = stringOf(o, "icon");
    t.isSymbol = boolOf(o, "isSymbol");
    t.characterType = stringOf(o, "characterType");
    t.isProp = boolOf(o, "isProp");
    t.propType = enumNumber(o, "propType", PropType::_notset);
    t.isExp = boolOf(o, "isExp");
    t.ExpPoint = intOf(o, "ExpPoint");
    return t;
}

// The defaults of a missing table: chests 0 to 5, three pools of ten empty coin entries each.
void defaultChests() {
    for (int t = 0; t <= static_cast<int>(ChestType::Game); ++t) {
        Chest c;
        c.type = static_cast<ChestType>(t);
        c.entryCount = 3;
        // Three pools match the entryCount of 3, so rolling a default chest logs no shortage; its
        // entries weigh 0, and each pool therefore yields its first entry, zero coins.
        c.PrizeEntryses.assign(3, PrizeEntryPool{std::vector<PrizeEntry>(10)});
        ChestsData::chests[c.type] = c;
    }
}

// Walks the enum values from 0 to last, inclusive, instead of the names in the file, so unknown
// names are ignored and the values must have no gaps. Types absent from the file get no entry and
// are later looked up as null. It does not empty the map; callers do that first.
template <class E, class R, class F> void fillByName(const json& j, int last, std::map<E, R>& out, F parse) {
    for (int t = 0; t <= last; ++t) {
        const auto type = static_cast<E>(t);
        const std::string name(engine::EnumToString(type));
        if (j.contains(name)) out[type] = parse(record(j[name]), type);
    }
}

} // namespace

// ---- Rolls ----

PrizeEntry PrizeEntryPool::Roll(float r) const {
    // An empty pool gives a prize of kind None with amount 0, so the results keep one prize per
    // pool.
    if (prizeEntries.empty()) return PrizeEntry{PrizeEntryType::None, 0, 0, 0};
    float sum = 0;
    for (const PrizeEntry& e : prizeEntries)
        sum += e.weight;
    // With weights 1, 3 and 6 the sum is 10; r = 0.35 gives a target of 3.5, the running weight
    // goes 1, then 4, and the second entry wins. Its chance is 3 in 10.
    const float target = sum * r;
    float running = 0;
    for (const PrizeEntry& e : prizeEntries) {
        running += e.weight;
        if (target <= running) return e;
    }
    return prizeEntries.front();
}

PrizeEntry PrizeEntryPool::Roll() const {
    return Roll(engine::Random::value());
}

std::vector<PrizeEntry> Chest::Roll() const {
    std::vector<PrizeEntry> results;
    // Never reads past the pools that exist: a chest asking for 5 prizes with 3 pools logs an
    // error and gives 3.
    const int n = std::min<int>(entryCount, static_cast<int>(PrizeEntryses.size()));
    if (n < entryCount)
        engine::Log::Error("The " + std::string(engine::EnumToString(type)) + " chest has fewer pools than prizes");
    for (int i = 0; i < n; ++i) {
        PrizeEntry e = PrizeEntryses[i].Roll();
        // An entry whose max is not above its min has a fixed amount, min, and draws no random
        // number for it.
        const int amount = e.max > e.min ? engine::Random::Range(e.min, e.max) : e.min;
        // PayoutPrize reads the amount from min, so the rolled value has to be stored there.
        e.min = e.max = amount;
        results.push_back(e);
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    // The counter is raised by the roll itself, not by the payout, so a second roll already gives
    // ordinary prizes. The fixed prize replaces the first result instead of adding one, which
    // keeps the number of prizes unchanged unless there were none.
    if (type == ChestType::Game && profile.amountOfGameChestesOpened() == 0) {
        profile.SetAmountOfGameChestesOpened(1);
        const PrizeEntry first{PrizeEntryType::SEB, 1, 1, 1};
        if (results.empty())
            results.push_back(first);
        else
            results[0] = first;
    }
    return results;
}

// ---- Payouts ----

void PrizeEntryTemplate::PayoutReward(int amount) const {
    // The flags are tested in order and the first one set decides, so a template marked as both
    // symbol and prop pays tokens only. With no flag set nothing is paid.
    PlayerInfo& profile = PlayerInfo::Instance();
    if (isSymbol) {
        profile.CollectSymbol(characterType, amount);
    } else if (isProp) {
        profile.IncreaseUpgradeAmount(propType, amount);
    } else if (isExp) {
        // Worked out in 64 bits because both the product and the sum can pass the int range:
        // 2147483000 experience plus 10 * 100 gives 2147484000, which is stored as 2147483647.
        const int64_t exp = int64_t{profile.amountOfExp()} + int64_t{amount} * ExpPoint;
        profile.SetAmountOfExp(static_cast<int>(std::clamp<int64_t>(exp, 0, INT32_MAX)));
        // Must follow the update above, so that the level check runs with the new experience
        // already stored.
        TasksManager::Instance().CheckPlayerLevel();
    }
}

// The goal is the price of the character in the catalogue, found under its mapped id, whereas
// tokens are collected and counted under characterType itself. A catalogue that is not loaded also
// gives -1.
int PrizeEntryTemplate::Total() const {
    if (!isSymbol || !Characters::Database()) return -1;
    const CharacterData* c = Characters::Database()->GetCharacterData(PlayerInfo::GetMappedCharacterID(characterType));
    return c ? c->price : -1;
}

int PrizeEntryTemplate::Have() const {
    return isSymbol ? PlayerInfo::Instance().GetCollectedSymbols(characterType) : -1;
}

// Expects a prize that Chest::Roll has settled; a raw pool entry would pay its lower bound.
void ChestsData::PayoutPrize(const PrizeEntry& prize) {
    PlayerInfo& profile = PlayerInfo::Instance();
    const int amount = prize.min;
    switch (prize.itemType) {
    case PrizeEntryType::Coin:
        // The sum is made in 64 bits and capped at the int maximum, so a large balance stays at
        // the top instead of wrapping to a negative one. The task below is told the full amount
        // won, even when the cap cuts what is credited.
        profile.SetAmountOfCoins(
            static_cast<int>(std::clamp<int64_t>(int64_t{profile.amountOfCoins()} + amount, 0, INT32_MAX)));
        TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, amount, -1);
        break;
    case PrizeEntryType::Key:
        profile.SetAmountOfKeys(
            static_cast<int>(std::clamp<int64_t>(int64_t{profile.amountOfKeys()} + amount, 0, INT32_MAX)));
        break;
    default:
        // A kind without a template is logged and pays nothing; the remaining prizes are still
        // handled.
        if (const PrizeEntryTemplate* t = GetPrizeEntryTemplate(prize.itemType))
            t->PayoutReward(amount);
        else
            engine::Log::Error("No prize template for " + std::string(engine::EnumToString(prize.itemType)));
    }
}

// Bit i of chestPickups stands for results[i]. With three results, a value of 5 (binary 101) pays
// the first and third and returns 2; a value of 9 (1001) logs the bit beyond them and pays only
// the first.
int ChestsData::PayoutPrizes(ChestType type, const std::vector<PrizeEntry>& results, int chestPickups) {
    int paid = 0;
    if (type == ChestType::Game) {
        const unsigned bits = static_cast<unsigned>(chestPickups);
        const size_t n = std::min<size_t>(results.size(), 32);
        // The size test comes first because shifting a 32-bit value by 32 is undefined.
        if (n < 32 && (bits >> n) != 0)
            engine::Log::Warning("Picked chests beyond the " + std::to_string(results.size()) +
                                 " prizes rolled are ignored");
        for (size_t i = 0; i < n; ++i)
            if (bits & (1u << i)) {
                PayoutPrize(results[i]);
                ++paid;
            }
    } else {
        for (const PrizeEntry& r : results) {
            PayoutPrize(r);
            ++paid;
        }
    }
    // Saving once after the loop covers all the prizes together.
    PlayerInfo::Instance().SaveIfDirty();
    return paid;
}

// ---- Tables ----

void ChestsData::ParseChests(const std::string& text) {
    // Parsing and the object check come before the clear, so text that fails either one throws and
    // leaves the present table as it was.
    const json j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected an object");
    chests.clear();
    fillByName(j, static_cast<int>(ChestType::None), chests, parseChest);
}

void ChestsData::ParseChestTemplates(const std::string& text) {
    const json j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected an object");
    chestTemplates.clear();
    fillByName(j, static_cast<int>(ChestType::None), chestTemplates,
               [](const json& o, ChestType) { return parseChestTemplate(o); });
}

void ChestsData::ParsePrizeEntryTemplates(const std::string& text) {
    const json j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected an object");
    prizeEntryTemplates.clear();
    fillByName(j, static_cast<int>(PrizeEntryType::None), prizeEntryTemplates,
               [](const json& o, PrizeEntryType) { return parsePrizeTemplate(o); });
}

// The three tables are loaded independently: a failure in one gives defaults for that table and
// the others are still read. The old contents are cleared first, so unlike the Parse methods a
// failed load does not keep them. Default tables stop short of None, which therefore has no entry
// in them.
void ChestsData::LoadFile() {
    chests.clear();
    if (auto j = loadTable("Text/Chest/chest", "The chest file is not exist at /chest."))
        fillByName(*j, static_cast<int>(ChestType::None), chests, parseChest);
    else
        defaultChests();

    chestTemplates.clear();
    if (auto j = loadTable("Text/Chest/chestTemplate", "The chestTemplate file is not exist at /chestTemplate."))
        fillByName(*j, static_cast<int>(ChestType::None), chestTemplates,
                   [](const json& o, ChestType) { return parseChestTemplate(o); });
    else
        for (int t = 0; t <= static_cast<int>(ChestType::Game); ++t)
            chestTemplates[static_cast<ChestType>(t)] = ChestTemplate();

    prizeEntryTemplates.clear();
    if (auto j = loadTable("Text/Chest/prizeEntryTemplate", "The chest file is not exist at /prizeEntryTemplate."))
        fillByName(*j, static_cast<int>(PrizeEntryType::None), prizeEntryTemplates,
                   [](const json& o, PrizeEntryType) { return parsePrizeTemplate(o); });
    else
        for (int t = 0; t <= static_cast<int>(PrizeEntryType::LEB); ++t)
            prizeEntryTemplates[static_cast<PrizeEntryType>(t)] = PrizeEntryTemplate();
}

// Each chest is dumped to text and stored as a string inside the outer object, the form that
// record unpacks, so ParseChests can read the result back.
std::string ChestsData::ChestsToText() {
    json j = json::object();
    for (const auto& [type, c] : chests)
        j[std::string(engine::EnumToString(type))] = chestJson(c).dump();
    return j.dump(1);
}

// The directory must already exist, since opening the stream does not create it; a failed open
// turns the write into a no-op and the result is false. An existing file is replaced.
bool ChestsData::SaveChests(const std::string& dir) {
    std::ofstream f(dir + "/chest.txt", std::ios::binary | std::ios::trunc);
    f << ChestsToText();
    return static_cast<bool>(f);
}

// The pointer leads into the table and stays valid until the table is cleared by the next load or
// parse, so it should not be kept across one. The two template look-ups below work the same way.
const Chest* ChestsData::GetChest(ChestType type) {
    auto it = chests.find(type);
    return it == chests.end() ? nullptr : &it->second;
}

const ChestTemplate* ChestsData::GetChestTemplate(ChestType type) {
    auto it = chestTemplates.find(type);
    return it == chestTemplates.end() ? nullptr : &it->second;
}

const PrizeEntryTemplate* ChestsData::GetPrizeEntryTemplate(PrizeEntryType type) {
    auto it = prizeEntryTemplates.find(type);
    return it == prizeEntryTemplates.end() ? nullptr : &it->second;
}
