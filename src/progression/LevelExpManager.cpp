/*
 * Loads, writes and supplies defaults for the table of level bands, and holds the single manager
 * object that carries the cool-down. LoadFile parses each band through LevelExpData::Parse and
 * replaces the static map only when the whole table is good. The table methods are static and do
 * not need Instance; only the cool-down does.
 */
#include "progression/LevelExpManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <stdexcept>

LevelExpManager& LevelExpManager::Instance() {
    static LevelExpManager instance;
    return instance;
}

LevelExpManager::LevelExpData& LevelExpManager::LevelExpData::Parse(const std::string& text) {
    const nlohmann::json o = nlohmann::json::parse(text);
    // Thrown rather than returned, so that one bad band makes LoadFile reject the whole table. A
    // field that is present with the wrong JSON type throws as well, while an absent one becomes
    // 0.
    if (!o.is_object()) throw std::runtime_error("a level band is not an object");
    minLevel = o.value("minLevel", 0);
    maxLevel = o.value("maxLevel", 0);
    expCoefficient = o.value("expCoefficient", 0);
    levelAwardAmount = o.value("levelAwardAmount", 0);
    // Cleared first so that parsing into a used band does not add to its old awards.
    levelAwards.clear();
    if (o.contains("levelAwards") && o["levelAwards"].is_array())
        for (const auto& a : o["levelAwards"])
            levelAwards.push_back({static_cast<LevelAwardType>(a.value("levelAwardType", 0)), a.value("awardNum", 0)});
    return *this;
}

std::string LevelExpManager::LevelExpData::ToJson() const {
    nlohmann::json awards = nlohmann::json::array();
    // Award types are written as numbers, the form Parse reads back, unlike the daily awards,
    // which use names.
    for (const LevelAwardStruct& a : levelAwards)
        awards.push_back({{"levelAwardType", static_cast<int>(a.levelAwardType)}, {"awardNum", a.awardNum}});
    return nlohmann::json{{"minLevel", minLevel},
                          {"maxLevel", maxLevel},
                          {"expCoefficient", expCoefficient},
                          {"levelAwardAmount", levelAwardAmount},
                          {"levelAwards", awards}}
        .dump();
}

void LevelExpManager::InitlevelExpFile() {
    levelExpDatas.clear();
    LevelExpData first;
    first.minLevel = 1;
    first.maxLevel = 10;
    first.expCoefficient = 29;
    first.levelAwardAmount = 2;
    first.levelAwards = {LevelAwardStruct{}, LevelAwardStruct{}};
    // The second band starts as a copy, so it shares the first one's award count and its two
    // default awards (Coin, 0).
    LevelExpData second = first;
    second.minLevel = 2;
    second.maxLevel = 20;
    second.expCoefficient = 39;
    levelExpDatas[0] = first;
    levelExpDatas[1] = second;
}

// False has two outcomes: a missing or empty text installs the default bands, while a malformed
// table leaves the bands already in memory untouched.
bool LevelExpManager::LoadFile() {
    const std::string path = "Characters/levelExp";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text || text->empty()) {
        // The defaults stay in memory only: the running game never writes its tables.
        InitlevelExpFile();
        engine::Log::Error("The level table " + path + " is missing; the default bands are used.");
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object() || j.empty()) {
            engine::Log::Error(path + ": expected a table of level bands, found " +
                               (j.is_object() ? std::string("an empty table") : std::string(j.type_name())));
            return false;
        }
        // The map orders bands by number, so 2 comes before 10, whereas the JSON object orders its
        // keys as text and gives "10" first.
        std::map<int, LevelExpData> bands;
        for (const auto& [key, value] : j.items()) {
            size_t used = 0;
            const int band = std::stoi(key, &used);
            // std::stoi stops at the first character that is not part of the number: "12ab" gives
            // 12 with used 2 of 4, and is refused here. A key with no leading number makes stoi
            // itself throw.
            if (used != key.size()) throw std::runtime_error("band key " + key + " is not a number");
            LevelExpData d;
            d.Parse(value.is_string() ? value.get<std::string>() : value.dump());
            if (!bands.emplace(band, std::move(d)).second) throw std::runtime_error("band key " + key + " repeated");
        }
        // Reached only after every band has parsed, so a failure halfway cannot leave a mixed
        // table.
        levelExpDatas = std::move(bands);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return false;
    }
}

std::string LevelExpManager::ToText() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, band] : levelExpDatas)
        j[std::to_string(key)] = band.ToJson();
    return j.dump();
}

bool LevelExpManager::SaveFile(const std::string& dir) {
    // Tested before the file is opened, because opening with trunc would already have emptied an
    // existing file.
    if (levelExpDatas.empty()) return false;
    std::ofstream f(dir + "/levelExp.txt", std::ios::binary | std::ios::trunc);
    f << ToText();
    return static_cast<bool>(f);
}
