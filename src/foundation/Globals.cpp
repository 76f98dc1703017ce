/*
 * Turns lists and flat texts into each other for the profile. The dictionary readers cut the text
 * at commas through Split, take the pieces two at a time and parse numbers with TryParseInt. The
 * list readers instead take texts already separated, and one bad element makes the whole
 * conversion raise.
 */
#include "foundation/Globals.h"

#include "engine/Files.h"

#include <cctype>
#include <charconv>

// The pieces are views into text, so its storage must outlive them. Empty pieces are kept: "a,,b"
// gives "a", "" and "b", and "a," ends with an empty piece.
std::vector<std::string_view> Globals::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> Globals::TryParseInt(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so one leading plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflow shows in ec and leftover characters show in end, so "2147483648" and "12x" both
    // give no value.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool Globals::TryParseBool(std::string_view text, bool& out) {
    // Only the text is lowered, so the word compared against must be given in lower case.
    auto is = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (is("true")) {
        out = true;
        return true;
    }
    if (is("false")) {
        out = false;
        return true;
    }
    return false;
}

std::vector<std::string> Globals::convertAllBoolToString(const std::vector<bool>& values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (bool v : values)
        out.push_back(boolText(v));
    return out;
}

std::vector<std::string> Globals::convertAllIntToString(const std::vector<int32_t>& values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (int32_t v : values)
        out.push_back(std::to_string(v));
    return out;
}

std::vector<bool> Globals::convertAllStringToBool(const std::vector<std::string>& texts) {
    std::vector<bool> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) {
        bool v = false;
        if (!TryParseBool(t, v)) throw FormatError("String '" + t + "' was not recognized as a valid Boolean.");
        out.push_back(v);
    }
    return out;
}

std::vector<int32_t> Globals::convertAllStringToInt(const std::vector<std::string>& texts) {
    std::vector<int32_t> out;
    out.reserve(texts.size());
    for (const std::string& t : texts) {
        auto v = TryParseInt(t);
        if (!v) throw FormatError("The input string '" + t + "' was not in a correct format.");
        out.push_back(*v);
    }
    return out;
}

std::map<std::string, std::string> Globals::convertStringToStringStringDictionary(std::string_view text) {
    std::map<std::string, std::string> out;
    // A repeated key keeps its last value: "a,1,a,2" gives a = "2".
    forEachPair(text, [&](std::string_view k, std::string_view v) { out[std::string(k)] = std::string(v); });
    return out;
}

std::map<std::string, int32_t> Globals::convertStringToStringIntDictionary(std::string_view text) {
    std::map<std::string, int32_t> out;
    forEachPair(text, [&](std::string_view k, std::string_view v) {
        // A pair whose value does not parse is dropped without a default, so "a,1,a,x" leaves a at
        // 1.
        if (auto value = TryParseInt(v)) out[std::string(k)] = *value;
    });
    return out;
}

std::string Globals::GetUserDataPath() {
    return engine::Files::UserDataPath();
}
