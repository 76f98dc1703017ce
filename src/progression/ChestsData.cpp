#include "progression/ChestsData.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

std::optional<nlohmann::json> loadTable(const std::string& path, const std::string& missingMessage) {
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error(missingMessage);
        return std::nullopt;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        return j;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return std::nullopt;
    }
}

// A member value holds its record as JSON text (or inline); one that does not decode gives an empty record.
nlohmann::json record(const nlohmann::json& value) {
    if (!value.is_string()) return value.is_object() ? value : nlohmann::json::object();
    nlohmann::json j = nlohmann::json::parse(value.get<std::string>(), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

Chest parseChest(const nlohmann::json& o, ChestType type) {
    Chest c;
    c.type = static_cast<ChestType>(o.value("type", static_cast<int>(type)));
    c.unlockType = o.value("unlockType", 0);
    c.price = o.value("price", 0);
    c.entryCount = o.value("entryCount", 0);
    if (o.contains("PrizeEntryses") && o["PrizeEntryses"].is_array())
        for (const auto& p : o["PrizeEntryses"]) {
            PrizeEntryPool pool;
            if (p.contains("prizeEntries") && p["prizeEntries"].is_array())
                for (const auto& e : p["prizeEntries"])
                    pool.prizeEntries.push_back({static_cast<PrizeEntryType>(e.value("itemType", 0)),
                                                 e.value("weight", 0.0f), e.value("min", 0), e.value("max", 0)});
            c.PrizeEntryses.push_back(std::move(pool));
        }
    return c;
}

// Chests 0 to 5, three pools of ten empty coin entries each.
void defaultChests() {
    for (int t = 0; t <= static_cast<int>(ChestType::Game); ++t) {
        Chest c;
        c.type = static_cast<ChestType>(t);
        c.entryCount = 3;
        c.PrizeEntryses.assign(3, PrizeEntryPool{std::vector<PrizeEntry>(10)});
        ChestsData::chests[c.type] = c;
    }
}

} // namespace

void ChestsData::LoadFile() {
    chests.clear();
    if (auto j = loadTable("Text/Chest/chest", "The chest file is not exist at /chest.")) {
        for (int t = 0; t <= static_cast<int>(ChestType::None); ++t) {
            const auto type = static_cast<ChestType>(t);
            const std::string name(engine::EnumToString(type));
            if (j->contains(name)) chests[type] = parseChest(record((*j)[name]), type);
        }
    } else {
        defaultChests();
    }

    chestTemplates.clear();
    if (auto j = loadTable("Text/Chest/chestTemplate", "The chestTemplate file is not exist at /chestTemplate.")) {
        for (int t = 0; t <= static_cast<int>(ChestType::None); ++t) {
            const auto type = static_cast<ChestType>(t);
            const std::string name(engine::EnumToString(type));
            if (j->contains(name)) chestTemplates[type] = record((*j)[name]);
        }
    } else {
        for (int t = 0; t <= static_cast<int>(ChestType::Game); ++t)
            chestTemplates[static_cast<ChestType>(t)] = nlohmann::json::object();
    }

    prizeEntryTemplates.clear();
    if (auto j = loadTable("Text/Chest/prizeEntryTemplate", "The chest file is not exist at /prizeEntryTemplate.")) {
        for (int t = 0; t <= static_cast<int>(PrizeEntryType::None); ++t) {
            const auto type = static_cast<PrizeEntryType>(t);
            const std::string name(engine::EnumToString(type));
            if (j->contains(name)) prizeEntryTemplates[type] = record((*j)[name]);
        }
    } else {
        for (int t = 0; t <= static_cast<int>(PrizeEntryType::LEB); ++t)
            prizeEntryTemplates[static_cast<PrizeEntryType>(t)] = nlohmann::json::object();
    }
}

const Chest* ChestsData::GetChest(ChestType type) {
    auto it = chests.find(type);
    return it == chests.end() ? nullptr : &it->second;
}
