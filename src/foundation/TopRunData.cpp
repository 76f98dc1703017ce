/*
 * Makes a record with a random player name and converts it to and from JSON. ToJson and Parse
 * share the same six member names, so a renamed member must change in both. Parse works on the
 * existing record, and a member absent from the text keeps its former value.
 */
#include "foundation/TopRunData.h"

#include "engine/Random.h"
#include "foundation/Errors.h"

#include <nlohmann/json.hpp>

TopRunData::TopRunData() {
    engine::RandomGenerator random;
    // The lower bounds keep the parts at four and two digits without padding: 4821 and 37 give
    // "Player482137".
    const int first = random.Next(1000, 9999);
    const int second = random.Next(10, 99);
    playerName = "Player" + std::to_string(first) + std::to_string(second);
}

std::string TopRunData::ToJson() const {
    // The ordered type keeps the order of insertion; the plain json type would sort the names.
    nlohmann::ordered_json j;
    j["playerName"] = playerName;
    j["country"] = country;
    j["weekstring"] = weekstring;
    j["hasGoldMedal"] = hasGoldMedal;
    j["hasSliverMedal"] = hasSliverMedal;
    j["hasBronzeMedal"] = hasBronzeMedal;
    return j.dump();
}

TopRunData& TopRunData::Parse(std::string_view json) {
    // With exceptions turned off, malformed text yields a discarded value. That is not an object,
    // so it ends in the same FormatError as a JSON array would.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) throw FormatError("The top-run record is not a JSON object");
    auto text = [&](const char* name, std::string& field) {
        auto it = j.find(name);
        if (it == j.end()) return;
        if (!it->is_string()) throw FormatError(std::string("Top-run member is not a text: ") + name);
        field = it->get<std::string>();
    };
    auto number = [&](const char* name, int& field) {
        auto it = j.find(name);
        if (it == j.end()) return;
        if (!it->is_number_integer()) throw FormatError(std::string("Top-run member is not an integer: ") + name);
        // Read as 64 bits so that the range test sees what an int could not hold: 2147483648
        // raises FormatError here.
        const int64_t v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) throw FormatError(std::string("Top-run member out of range: ") + name);
        field = static_cast<int>(v);
    };
    text("playerName", playerName);
    text("country", country);
    text("weekstring", weekstring);
    number("hasGoldMedal", hasGoldMedal);
    number("hasSliverMedal", hasSliverMedal);
    number("hasBronzeMedal", hasBronzeMedal);
    return *this;
}
