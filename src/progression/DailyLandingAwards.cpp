#include "progression/DailyLandingAwards.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

std::vector<DailyLandingAward> DailyLandingAwards::awards;

namespace {
bool parseRewardType(const std::string& name, DailyLandingAward::DailyLandingRewardType& out) {
    using T = DailyLandingAward::DailyLandingRewardType;
    if (name == "Coins")
        out = T::Coins;
    else if (name == "Chest")
        out = T::Chest;
    else if (name == "Keys")
        out = T::Keys;
    else
        return false;
    return true;
}
} // namespace

bool DailyLandingAwards::LoadFile() {
    const std::string path = "Text/dailyLanding";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text || text->empty()) return false;
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_array() || j.empty()) {
            engine::Log::Error(path + ": expected a list of daily rewards, found " +
                               (j.is_array() ? std::string("an empty list") : std::string(j.type_name())));
            return false;
        }
        std::vector<DailyLandingAward> cycle;
        for (const auto& entry : j) {
            const std::string dayText = entry.is_string() ? entry.get<std::string>() : entry.dump();
            const nlohmann::json o = nlohmann::json::parse(dayText);
            DailyLandingAward award;
            if (o.contains("Amount") && o["Amount"].is_number())
                award.Amount = static_cast<int>(o["Amount"].get<int64_t>());
            if (o.contains("type") &&
                (!o["type"].is_string() || !parseRewardType(o["type"].get<std::string>(), award.type)))
                engine::Log::Warning(dayText + "Parse Error.");
            cycle.push_back(award);
        }
        awards = std::move(cycle);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return false;
    }
}
