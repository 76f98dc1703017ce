/*
 * Reads, looks up and writes the table of daily awards. LoadFile fetches the text and hands it to
 * ParseText, which builds each day through DailyLandingAward::Parse and then replaces the shared
 * static list; ToText goes the other way. Malformed JSON throws out of both parsing methods and is
 * caught only in LoadFile, so a direct caller of ParseText or Parse has to handle the exception.
 */
#include "progression/DailyLandingAwards.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>

std::vector<DailyLandingAward> DailyLandingAwards::awards;

DailyLandingAward& DailyLandingAward::Parse(const std::string& text) {
    const nlohmann::json o = nlohmann::json::parse(text);
    // Valid JSON that is not an object leaves the fields as they were, so in ParseText such an
    // entry still takes up its day, with the default award.
    if (!o.is_object()) return *this;
    if (o.contains("Amount") && o["Amount"].is_number()) Amount = static_cast<int>(o["Amount"].get<int64_t>());
    auto name = [&](const char* key, auto& field) {
        if (!o.contains(key)) return;
        // The name is parsed into a copy, so a rejected one cannot disturb the field.
        auto v = field;
        if (!o[key].is_string() || !engine::TryParseEnum(o[key].get<std::string>(), v))
            engine::Log::Warning(text + "Parse Error.");
        else
            field = v;
    };
    name("type", type);
    name("chestType", chestType);
    return *this;
}

std::string DailyLandingAward::ToJson() const {
    return nlohmann::json{{"type", std::string(engine::EnumToString(type))},
                          {"Amount", Amount},
                          {"chestType", std::string(engine::EnumToString(chestType))}}
        .dump();
}

bool DailyLandingAwards::ParseText(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_array() || j.empty()) {
        engine::Log::Error(std::string(path) + ": expected a list of daily rewards, found " +
                           (j.is_array() ? std::string("an empty list") : std::string(j.type_name())));
        return false;
    }
    // Built aside, so an exception in a later entry leaves the current cycle whole.
    std::vector<DailyLandingAward> cycle;
    for (const auto& entry : j) {
        DailyLandingAward award;
        // An entry may be a string holding JSON, as ToText writes it, or a plain object, which is
        // dumped back to text for Parse.
        award.Parse(entry.is_string() ? entry.get<std::string>() : entry.dump());
        cycle.push_back(award);
    }
    awards = std::move(cycle);
    return true;
}

bool DailyLandingAwards::LoadFile() {
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text || text->empty()) return false;
    try {
        return ParseText(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(path) + ": " + e.what());
        return false;
    }
}

std::string DailyLandingAwards::ToText() {
    nlohmann::json out = nlohmann::json::array();
    for (const DailyLandingAward& a : awards)
        out.push_back(a.ToJson());
    return out.dump();
}

bool DailyLandingAwards::SaveFile(const std::string& dir) {
    std::ofstream f(dir + "/dailyLanding.txt", std::ios::binary | std::ios::trunc);
    f << ToText();
    return static_cast<bool>(f);
}

const DailyLandingAward* DailyLandingAwards::GetDailyLandingAwardByID(int dayId) {
    if (dayId <= 0 || dayId > static_cast<int>(awards.size())) return nullptr;
    // With 7 awards, day 7 gives index 6 and day 8 null. The pointer goes into the list, so a
    // later successful load invalidates it.
    return &awards[static_cast<size_t>(dayId - 1)];
}
