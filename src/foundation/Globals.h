#pragma once
// Converters between the profile's arrays and dictionaries and the flat texts it saves, and the save folder.
//
// Pair lists are "key,value,key,value"; array maps are "key-1,2;key-5". Keys and values are written unchanged,
// so one holding a separator does not read back. Enumeration keys are written by member name.

#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "foundation/Errors.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Globals {
public:
    static std::vector<std::string> convertAllBoolToString(const std::vector<bool>& values);
    static std::vector<std::string> convertAllIntToString(const std::vector<int32_t>& values);
    // Raise FormatError on an element that does not parse (an empty one included).
    static std::vector<bool> convertAllStringToBool(const std::vector<std::string>& texts);
    static std::vector<int32_t> convertAllStringToInt(const std::vector<std::string>& texts);

    // Writers take any container of (key, value) pairs and keep its order.
    template <class Map> static std::string convertStringStringDictionaryToString(const Map& dict) {
        return pairList(
            dict, [](const auto& k) { return std::string(k); }, [](const auto& v) { return std::string(v); });
    }
    template <class Map> static std::string convertStringIntDictionaryToString(const Map& dict) {
        std::string out;
        appendStringIntDictionary(out, dict);
        return out;
    }
    template <class Map> static std::string convertEnumBoolDictionaryToString(const Map& dict) {
        std::string out;
        appendEnumBoolDictionary(out, dict);
        return out;
    }
    // The same texts appended to out, whose storage the caller keeps (the profile's save at a run start).
    template <class Map> static void appendStringIntDictionary(std::string& out, const Map& dict) {
        appendPairs(
            out, dict, [](std::string& o, std::string_view k) { o += k; },
            [](std::string& o, int32_t v) { appendInt(o, v); });
    }
    template <class Map> static void appendEnumBoolDictionary(std::string& out, const Map& dict) {
        appendPairs(
            out, dict, [](std::string& o, const auto& k) { o += engine::EnumToString(k); },
            [](std::string& o, bool v) { o += v ? "True" : "False"; });
    }
    // Decimal, as std::to_string writes it.
    static void appendInt(std::string& out, int64_t v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, end);
    }
    // "key,value,key,value" appended to out: key(out, k) and value(out, v) append one each.
    template <class Map, class K, class V> static void appendPairs(std::string& out, const Map& dict, K key, V value) {
        const size_t start = out.size();
        for (const auto& [k, v] : dict) {
            key(out, k);
            out += ',';
            value(out, v);
            out += ',';
        }
        if (out.size() > start) out.pop_back();
    }
    template <class Map> static std::string convertEnumIntDictionaryToString(const Map& dict) {
        return pairList(
            dict, [](const auto& k) { return enumName(k); }, [](int32_t v) { return std::to_string(v); });
    }
    template <class Map> static std::string convertEnumIntArrayDictionaryToString(const Map& dict) {
        std::string out;
        for (const auto& [key, values] : dict) {
            out += enumName(key);
            out += '-';
            for (size_t i = 0; i < values.size(); ++i) {
                if (i) out += ',';
                out += std::to_string(values[i]);
            }
            out += ';';
        }
        if (!out.empty()) out.pop_back();
        return out;
    }

    // Readers skip what they cannot read and never raise.
    static std::map<std::string, std::string> convertStringToStringStringDictionary(std::string_view text);
    static std::map<std::string, int32_t> convertStringToStringIntDictionary(std::string_view text);
    template <class E> static std::map<E, bool> convertStringToEnumBoolDictionary(std::string_view text) {
        std::map<E, bool> out;
        forEachPair(text, [&](std::string_view k, std::string_view v) {
            E key{};
            bool value = false;
            if (exactMember(k, key) && TryParseBool(v, value)) out[key] = value;
        });
        return out;
    }
    template <class E> static std::map<E, int32_t> convertStringToEnumIntDictionary(std::string_view text) {
        std::map<E, int32_t> out;
        forEachPair(text, [&](std::string_view k, std::string_view v) {
            E key{};
            if (!exactMember(k, key)) return;
            if (auto value = TryParseInt(v))
                out[key] = *value;
            else
                engine::Log::Error("Source string could not parse int");
        });
        return out;
    }
    template <class E>
    static std::map<E, std::vector<int32_t>> convertStringToEnumIntArrayDictionary(std::string_view text) {
        std::map<E, std::vector<int32_t>> out;
        for (std::string_view piece : Split(text, ';')) {
            if (piece.empty()) continue;
            const std::vector<std::string_view> parts = Split(piece, '-');
            E key{};
            if (parts.size() != 2 || !exactMember(parts[0], key)) continue;
            std::vector<int32_t> values;
            for (std::string_view element : Split(parts[1], ','))
                values.push_back(TryParseInt(element).value_or(0));
            out[key] = std::move(values);
        }
        return out;
    }

    // The folder the save file lives in (the engine's user-data folder).
    static std::string GetUserDataPath();

    // Helpers shared with the profile: split at every separator (an empty text gives one empty piece), parse a
    // decimal int32 (optional sign, nothing else) and "true"/"false" in any letter case.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    static std::optional<int32_t> TryParseInt(std::string_view text);
    static bool TryParseBool(std::string_view text, bool& out);
    static std::string boolText(bool v) { return v ? "True" : "False"; }

private:
    template <class E> static std::string enumName(const E& key) { return std::string(engine::EnumToString(key)); }
    template <class E> static bool exactMember(std::string_view name, E& out) {
        for (const auto& e : engine::EnumNames<E>::entries)
            if (e.name == name) {
                out = e.value;
                return true;
            }
        return false;
    }
    template <class Map, class K, class V> static std::string pairList(const Map& dict, K keyText, V valueText) {
        std::string out;
        for (const auto& [key, value] : dict) {
            out += keyText(key);
            out += ',';
            out += valueText(value);
            out += ',';
        }
        if (!out.empty()) out.pop_back();
        return out;
    }
    // Calls f(key, value) for each whole pair; a single piece left at the end is ignored.
    template <class F> static void forEachPair(std::string_view text, F f) {
        const std::vector<std::string_view> pieces = Split(text, ',');
        for (size_t i = 0; i + 1 < pieces.size(); i += 2)
            f(pieces[i], pieces[i + 1]);
    }
};
