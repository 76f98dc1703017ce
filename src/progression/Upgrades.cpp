/*
 * Builds the upgrade table from JSON text, writes it back as text, and prices the next purchase.
 * LoadFile hands its text to ParseText, which turns the top-level members into entries through
 * parseUpgrade and its small readers. On the purchase side GetNextPrice asks GetNextTier for a
 * tier and passes it to getPrice, so a price joins the static table with the player's current tier
 * and mission progress. While the table is empty, GetNextPrice gives -1.
 */
#include "progression/Upgrades.h"

#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/TasksManager.h"

#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

std::map<PropType, Upgrade> Upgrades::upgrades;

int Upgrade::getPrice(int tier) const {
    if (tier < 0 || static_cast<size_t>(tier) >= pricesRaw.size()) return -1;
    TasksManager& tasks = TasksManager::Instance();
    // The inner max keeps the upper bound at 0 or more, because std::clamp is undefined when its
    // bounds are crossed.
    const int reached = std::clamp(tasks.currentTaskSet(), 0, std::max(0, tasks.taskSetStoryCount()));
    // The surcharge is the same for any tier: a base of 200 with 3 sets reached and a multiplier
    // of 50 costs 350. The sum is widened to 64 bits so the clamp below sees the true value.
    const int64_t price = int64_t{pricesRaw[tier]} + int64_t{reached} * levelPriceMultiplyer;
    return static_cast<int>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

LanguageKey Upgrade::GetName() const {
    return !Strings::Get(nameTwoLines).empty() ? nameTwoLines : name;
}

namespace {

using nlohmann::json;

// "10-15-20" as numbers; an empty text gives none.
template <class T> std::vector<T> dashList(const std::string& text) {
    // The dash is purely a separator, so the lists hold no negative numbers: "-5" splits into an
    // empty part and "5", and the empty part makes stof or stoi throw.
    std::vector<T> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        // For "10-15" the first pass finds the dash at 2 and takes "10"; start becomes 3, no
        // further dash is found, and the rest, "15", is the last part.
        const size_t end = text.find('-', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if constexpr (std::is_same_v<T, float>)
            out.push_back(std::stof(part));
        else
            out.push_back(std::stoi(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Writes the form dashList reads, so {10, 15, 20} becomes "10-15-20" and an empty list an empty
// text.
template <class T> std::string joinDash(const std::vector<T>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += '-';
        if constexpr (std::is_same_v<T, float>) {
            char buf[32];
            // Without a precision, to_chars writes the shortest text that gives the same float
            // back, so 0.1f becomes "0.1". It adds no terminating zero, hence the append up to p.
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v[i]);
            out.append(buf, p);
        } else {
            out += std::to_string(v[i]);
        }
    }
    return out;
}

// A missing or non-numeric member counts as 0, and a fraction is cut off, so 12.7 reads as 12.
int intOf(const json& o, const char* key) {
    return o.contains(key) && o[key].is_number() ? static_cast<int>(o[key].get<int64_t>()) : 0;
}

// Takes a number or a text, because ToText writes speeds as texts. An empty text is 0; one that
// does not start with a number makes stof throw.
float floatOf(const json& o, const char* key) {
    if (!o.contains(key)) return 0;
    if (o[key].is_number()) return o[key].get<float>();
    return o[key].is_string() && !o[key].get<std::string>().empty() ? std::stof(o[key].get<std::string>()) : 0.0f;
}

// An absent key is allowed and gives NULL_, but an unknown name throws, which makes ParseText give
// up the whole table rather than the one entry.
LanguageKey keyOf(const json& o, const char* key) {
    if (!o.contains(key) || !o[key].is_string()) return LanguageKey::NULL_;
    LanguageKey k = LanguageKey::NULL_;
    if (!engine::TryParseEnum(o[key].get<std::string>(), k))
        throw std::runtime_error("unknown language key \"" + o[key].get<std::string>() + "\"");
    return k;
}

Upgrade parseUpgrade(const json& value) {
    Upgrade u;
    json o = value;
    // An entry may be an object or a string that itself holds JSON, the form ToText writes.
    // Parsing with exceptions off turns bad JSON into a value that is not an object, so the entry
    // keeps its defaults instead of failing the load.
    if (value.is_string()) o = json::parse(value.get<std::string>(), nullptr, false);
    if (!o.is_object()) return u;
    u.name = keyOf(o, "name");
    u.nameTwoLines = keyOf(o, "nameTwoLines");
    u.description = keyOf(o, "description");
    u.mysteryBoxDescription = keyOf(o, "mysteryBoxDescription");
    u.numberOfTiers = intOf(o, "numberOfTiers");
    u.spawnProbability = intOf(o, "spawnProbability");
    u.minimumMeters = intOf(o, "minimumMeters");
    u.coinmagnetRange = intOf(o, "coinmagnetRange");
    u.levelPriceMultiplyer = intOf(o, "levelPriceMultiplyer");
    u.weight = intOf(o, "weight");
    // Lists are accepted only in their dashed text form; a JSON array is passed over and leaves
    // the vector empty.
    if (o.contains("durations") && o["durations"].is_string()) u.durations = dashList<float>(o["durations"]);
    if (o.contains("pricesRaw") && o["pricesRaw"].is_string()) u.pricesRaw = dashList<int>(o["pricesRaw"]);
    u.speed = floatOf(o, "speed");
    u.landSpeed = floatOf(o, "landSpeed");
    if (o.contains("iconName") && o["iconName"].is_string()) u.iconName = o["iconName"].get<std::string>();
    return u;
}

std::string floatText(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

} // namespace

std::map<PropType, Upgrade> Upgrades::ParseText(const std::string& text) {
    // A repeated member name is an error, so the top-level keys are watched as they are read.
    std::set<std::string> seen;
    std::string repeated;
    json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
        // Depth 1 is the top-level object, so equal member names inside different entries do not
        // clash. The parsed object keeps one value per name, which is why a repeat has to be
        // caught during parsing.
        if (depth == 1 && event == json::parse_event_t::key && !seen.insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        // Returning true keeps the element; the callback only watches and filters nothing out.
        return true;
    };
    // Malformed top-level text throws here, unlike malformed text inside an entry.
    const json j = json::parse(text, watch);
    if (!repeated.empty()) throw std::runtime_error("upgrade " + repeated + " repeated");
    if (!j.is_object()) throw std::runtime_error("expected an object of upgrades");
    std::map<PropType, Upgrade> table;
    for (const auto& [name, value] : j.items()) {
        PropType type{};
        if (!engine::TryParseEnum(name, type)) throw std::runtime_error("unknown PropType " + name);
        table[type] = parseUpgrade(value);
    }
    return table;
}

std::string Upgrades::ToText(const std::map<PropType, Upgrade>& table) {
    auto name = [](auto v) { return std::string(engine::EnumToString(v)); };
    json j = json::object();
    for (const auto& [type, u] : table) {
        json o;
        o["name"] = name(u.name);
        o["nameTwoLines"] = name(u.nameTwoLines);
        o["description"] = name(u.description);
        o["mysteryBoxDescription"] = name(u.mysteryBoxDescription);
        o["numberOfTiers"] = u.numberOfTiers;
        o["durations"] = joinDash(u.durations);
        o["speed"] = floatText(u.speed);
        o["landSpeed"] = floatText(u.landSpeed);
        o["spawnProbability"] = u.spawnProbability;
        o["minimumMeters"] = u.minimumMeters;
        o["coinmagnetRange"] = u.coinmagnetRange;
        o["pricesRaw"] = joinDash(u.pricesRaw);
        o["levelPriceMultiplyer"] = u.levelPriceMultiplyer;
        o["iconName"] = u.iconName;
        o["weight"] = u.weight;
        // The entry is dumped to a string before it is stored, so the result is an object of JSON
        // strings, which parseUpgrade unpacks with a second parse.
        j[name(type)] = o.dump();
    }
    return j.dump(1);
}

bool Upgrades::Save(const std::string& dir) {
    std::ofstream f(dir + "/Upgrades.txt", std::ios::binary | std::ios::trunc);
    f << ToText(upgrades);
    // A failed open also sets the stream's fail state, so this one test covers both opening and
    // writing.
    if (!f) engine::Log::Error("Could not write " + dir + "/Upgrades.txt");
    return static_cast<bool>(f);
}

void Upgrades::LoadFile() {
    const std::string path = "Text/Upgrades";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return;
    }
    try {
        // The new table is complete before the assignment, so an exception from ParseText leaves
        // the old entries in place.
        upgrades = ParseText(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
}

// A type without an entry also gives 0, so a caller that must tell it from a consumable has to
// look in the table or at the price.
int Upgrades::GetNextTier(PropType type) {
    auto it = upgrades.find(type);
    if (it == upgrades.end() || it->second.numberOfTiers == 0) return 0;
    return PlayerInfo::Instance().GetCurrentTier(type) + 1;
}

int Upgrades::GetNextPrice(PropType type) {
    auto it = upgrades.find(type);
    if (it == upgrades.end()) return -1;
    // Past the last tier this turns into -1 by itself: with 4 prices and a current tier of 3, tier
    // 4 is asked for and getPrice refuses it.
    return it->second.getPrice(GetNextTier(type));
}
