#include "progression/Upgrades.h"

#include "foundation/PlayerInfo.h"
#include "progression/TasksData.h"

#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

std::map<PropType, Upgrade> Upgrades::upgrades;

int Upgrade::getPrice(int tier) const {
    if (tier < 0 || static_cast<size_t>(tier) >= pricesRaw.size()) return -1;
    const int storyCount = static_cast<int>(TasksData::singleuseTasks.size());
    const int reached = std::clamp(PlayerInfo::Instance().currentTaskSet(), 0, storyCount);
    const int64_t price = int64_t{pricesRaw[tier]} + int64_t{reached} * levelPriceMultiplyer;
    return static_cast<int>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

namespace {

// "10-15-20" as numbers; an empty text gives none.
template <class T> std::vector<T> dashList(const std::string& text) {
    std::vector<T> out;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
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

int intOf(const nlohmann::json& o, const char* key) {
    return o.contains(key) && o[key].is_number() ? static_cast<int>(o[key].get<int64_t>()) : 0;
}

float floatOf(const nlohmann::json& o, const char* key) {
    if (!o.contains(key)) return 0;
    if (o[key].is_number()) return o[key].get<float>();
    return o[key].is_string() && !o[key].get<std::string>().empty() ? std::stof(o[key].get<std::string>()) : 0.0f;
}

Upgrade parseUpgrade(const nlohmann::json& value) {
    Upgrade u;
    const nlohmann::json o = value.is_string() ? nlohmann::json::parse(value.get<std::string>()) : value;
    if (!o.is_object()) return u;
    u.numberOfTiers = intOf(o, "numberOfTiers");
    u.spawnProbability = intOf(o, "spawnProbability");
    u.minimumMeters = intOf(o, "minimumMeters");
    u.levelPriceMultiplyer = intOf(o, "levelPriceMultiplyer");
    if (o.contains("durations") && o["durations"].is_string()) u.durations = dashList<float>(o["durations"]);
    if (o.contains("pricesRaw") && o["pricesRaw"].is_string()) u.pricesRaw = dashList<int>(o["pricesRaw"]);
    u.speed = floatOf(o, "speed");
    u.landSpeed = floatOf(o, "landSpeed");
    return u;
}

} // namespace

void Upgrades::LoadFile() {
    const std::string path = "Text/Upgrades";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("expected an object of upgrades");
        std::map<PropType, Upgrade> table;
        for (const auto& [name, value] : j.items()) {
            PropType type{};
            if (!engine::TryParseEnum(name, type, false)) throw std::runtime_error("unknown PropType " + name);
            table[type] = parseUpgrade(value);
        }
        upgrades = std::move(table);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
}
