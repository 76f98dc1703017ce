/*
 * Keeps the custom themes of each character in a static map and converts them to and from nested
 * JSON text. LoadFile reads the resource and passes it to ParseText, which builds a fresh map
 * through CharacterTheme::Parse and swaps it in only when complete. The look-ups return pointers
 * into that map, so they are valid only until the next successful parse. ToText and SaveFile go
 * the other way through ToJson.
 */
#include "progression/CharacterThemes.h"

#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

std::map<std::string, std::vector<CharacterTheme>> CharacterThemes::characterCustomThemes;

namespace {
using nlohmann::json;

// The caller must have checked that the key exists, since operator[] on a const JSON object does
// not allow a missing one. A value that is not a string, or names no LanguageKey, gives the
// fallback.
LanguageKey keyOr(const json& o, const char* key, LanguageKey fallback) {
    LanguageKey k = fallback;
    if (!o[key].is_string() || !engine::TryParseEnum(o[key].get<std::string>(), k)) return fallback;
    return k;
}
} // namespace

// Never rejects a theme outright: unreadable text gives a default theme, and a missing member
// keeps its default. Members are checked one by one, so one bad value does not spoil the others.
CharacterTheme CharacterTheme::Parse(const std::string& text) {
    CharacterTheme t;
    const json o = json::parse(text, nullptr, false);
    if (!o.is_object()) return t;
    // Any JSON number is accepted and a fraction is cut off, so 9.9 becomes 9.
    if (o.contains("price") && o["price"].is_number()) t.price = static_cast<int>(o["price"].get<int64_t>());
    // Only a member that is present but unreadable is forced to coins; an absent one keeps the
    // type's default.
    if (o.contains("unlockType") &&
        (!o["unlockType"].is_string() || !engine::TryParseEnum(o["unlockType"].get<std::string>(), t.unlockType)))
        t.unlockType = Characters::UnlockType::coins;
    if (o.contains("buttonBgSpriteName") && o["buttonBgSpriteName"].is_string())
        t.buttonBgSpriteName = o["buttonBgSpriteName"].get<std::string>();
    if (o.contains("buttonIconSpriteName") && o["buttonIconSpriteName"].is_string())
        t.buttonIconSpriteName = o["buttonIconSpriteName"].get<std::string>();
    if (o.contains("description") && o["description"].is_string()) t.description = o["description"].get<std::string>();
    if (o.contains("unlockDescription"))
        t.unlockDescription = keyOr(o, "unlockDescription", LanguageKey::TAG_THEME_UNLOCK_DESCRIPTION);
    if (o.contains("title")) t.title = keyOr(o, "title", LanguageKey::TAG_SMOOTH_THEME_TITLE);
    if (o.contains("uiPriority") && o["uiPriority"].is_number())
        t.uiPriority = static_cast<int>(o["uiPriority"].get<int64_t>());
    return t;
}

std::string CharacterTheme::ToJson(const CharacterTheme& t) {
    // Enumerations are stored by name, so renumbering their members does not change saved text,
    // but renaming one does.
    auto name = [](auto v) { return std::string(engine::EnumToString(v)); };
    return json{{"price", t.price},
                {"unlockType", name(t.unlockType)},
                {"buttonBgSpriteName", t.buttonBgSpriteName},
                {"buttonIconSpriteName", t.buttonIconSpriteName},
                {"description", t.description},
                {"unlockDescription", name(t.unlockDescription)},
                {"title", name(t.title)},
                {"uiPriority", t.uiPriority}}
        .dump();
}

std::string CharacterTheme::Color32ToString(const unsigned char c[4]) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

// Every channel starts at 0 and is replaced only by a whole number from 0 to 255, so
// "255,300,12a,7" gives 255, 0, 0, 7. With fewer than four parts all stay 0, and parts past the
// fourth are ignored.
void CharacterTheme::StringToColor32(const std::string& text, unsigned char c[4]) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    for (int i = 0; i < 4; ++i)
        c[i] = 0;
    if (parts.size() < 4) return;
    for (int i = 0; i < 4; ++i) {
        try {
            size_t used = 0;
            const int v = std::stoi(parts[i], &used);
            // stoi stops at the first character that is not a digit, so the used count is what
            // rejects "12a". Text without a leading number, or too large for an int, throws and
            // leaves the channel at 0.
            if (used == parts[i].size() && v >= 0 && v <= 255) c[i] = static_cast<unsigned char>(v);
        } catch (const std::exception&) {
        }
    }
}

const std::vector<CharacterTheme>* CharacterThemes::TryGetCustomThemesForChar(const std::string& characterID) {
    auto it = characterCustomThemes.find(characterID);
    return it == characterCustomThemes.end() ? nullptr : &it->second;
}

// Custom themes are numbered from 1: index 1 is the first element of the list, and with two themes
// index 3 gives null. Index 0 or less has no custom theme and also gives null, as does an unknown
// character.
const CharacterTheme* CharacterThemes::GetThemeForCharacter(const std::string& charType, int index) {
    if (index <= 0) return nullptr;
    const std::vector<CharacterTheme>* themes = TryGetCustomThemesForChar(charType);
    if (!themes || static_cast<int>(themes->size()) < index) return nullptr;
    return &(*themes)[static_cast<size_t>(index - 1)];
}

bool CharacterThemes::ParseText(const std::string& text) {
    std::set<std::string> seen;
    std::string repeated;
    // Sees each key as it is parsed, because the finished JSON object would hold a repeated key
    // only once and hide the repetition. Depth 1 limits the check to character ids, so member
    // names inside the themes may recur. Returning true keeps every value.
    json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 1 && event == json::parse_event_t::key && !seen.insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        return true;
    };
    const json j = json::parse(text, watch);
    // Leaves by exception, as malformed JSON does; LoadFile logs both, and the old table stays in
    // place.
    if (!repeated.empty()) throw std::runtime_error("character " + repeated + " repeated");
    if (!j.is_object()) return false;
    std::map<std::string, std::vector<CharacterTheme>> table;
    for (const auto& [id, value] : j.items()) {
        // Creates the entry before the list is checked, so a character with an unreadable list is
        // still present, with no themes.
        std::vector<CharacterTheme>& themes = table[id];
        // A list may be a JSON array or a string holding one, and each entry likewise an object or
        // a string, so both nested and plain tables load. A bad inner string parses to a discarded
        // value, which the array test then skips.
        const json list = value.is_string() ? json::parse(value.get<std::string>(), nullptr, false) : value;
        if (!list.is_array()) continue;
        for (const auto& entry : list)
            themes.push_back(CharacterTheme::Parse(entry.is_string() ? entry.get<std::string>() : entry.dump()));
    }
    characterCustomThemes = std::move(table);
    return true;
}

bool CharacterThemes::LoadFile() {
    const std::string path = "Text/CharacterThemes";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    // A missing or empty resource returns false without logging; malformed text is logged below.
    // In either case the current table is kept.
    if (!text || text->empty()) return false;
    try {
        return ParseText(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return false;
    }
}

// Encodes twice, as ParseText expects: each theme becomes a string in a list, and the dumped list
// becomes a string under the character's id. Only the outer object is indented.
std::string CharacterThemes::ToText() {
    json j = json::object();
    for (const auto& [id, themes] : characterCustomThemes) {
        json list = json::array();
        for (const CharacterTheme& t : themes)
            list.push_back(CharacterTheme::ToJson(t));
        j[id] = list.dump();
    }
    return j.dump(1);
}

bool CharacterThemes::SaveFile(const std::string& dir) {
    const std::string text = ToText();
    if (text.empty()) return false;
    // Replaces an existing file, and binary mode keeps line ends as they are on every platform.
    // The directory must already exist, because opening the stream does not create it.
    std::ofstream f(dir + "/CharacterThemes.txt", std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}
