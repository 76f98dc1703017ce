#include "progression/LevelExpManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

std::map<int, LevelExpManager::LevelExpData> LevelExpManager::levelExpDatas;

void LevelExpManager::InitlevelExpFile() {
    levelExpDatas.clear();
    LevelExpData first;
    first.minLevel = 1;
    first.maxLevel = 10;
    first.expCoefficient = 29;
    first.levelAwardAmount = 2;
    first.levelAwards = {LevelAwardStruct{}, LevelAwardStruct{}};
    LevelExpData second = first;
    second.minLevel = 2;
    second.maxLevel = 20;
    second.expCoefficient = 39;
    levelExpDatas[0] = first;
    levelExpDatas[1] = second;
}

bool LevelExpManager::LoadFile() {
    const std::string path = "Characters/levelExp";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text || text->empty()) {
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
        std::map<int, LevelExpData> bands;
        for (const auto& [key, value] : j.items()) {
            size_t used = 0;
            const int band = std::stoi(key, &used);
            if (used != key.size()) throw std::runtime_error("band key " + key + " is not a number");
            const nlohmann::json o = value.is_string() ? nlohmann::json::parse(value.get<std::string>()) : value;
            LevelExpData d;
            d.minLevel = o.value("minLevel", 0);
            d.maxLevel = o.value("maxLevel", 0);
            d.expCoefficient = o.value("expCoefficient", 0);
            d.levelAwardAmount = o.value("levelAwardAmount", 0);
            if (o.contains("levelAwards") && o["levelAwards"].is_array())
                for (const auto& a : o["levelAwards"])
                    d.levelAwards.push_back(
                        {static_cast<LevelAwardType>(a.value("levelAwardType", 0)), a.value("awardNum", 0)});
            if (!bands.emplace(band, std::move(d)).second) throw std::runtime_error("band key " + key + " repeated");
        }
        levelExpDatas = std::move(bands);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return false;
    }
}
