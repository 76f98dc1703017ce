/*
 * Converts loosely typed values between native types, text and JSON, and keeps them in a small
 * keyed list that preserves insertion order. Text is the common ground: most Extension conversions
 * return a value of the right type directly and otherwise go through ToString and the strict
 * parsers. The TryParse functions report failure by their result, whereas the Extension
 * conversions throw std::invalid_argument.
 */
#include "services/QuorvelRecords.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Quorvel {

namespace {
// Whole numbers below 1e15 in size print without a fraction, so 3.0 gives "3"; the limit also
// keeps the cast within int64_t. Everything else gets nine significant digits, enough to restore a
// float: 0.1f gives "0.100000001". NaN and infinity take this second path too.
std::string shortest(double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}
// Strips spaces and tabs only; a line break stays and makes the number parsers reject the text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
} // namespace

bool TryParseInt64(std::string_view text, int64_t& out) {
    text = trimmed(text);
    // std::from_chars doesn't accept a leading plus, so it is removed first. A lone "+" then
    // counts as empty.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Demanding that parsing stops at the very end rejects "12a", and the error code catches
    // overflow. out is written only on success, so a caller's default survives a failure.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool TryParseDouble(std::string_view text, double& out) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars accepts "inf" and "nan", so the finite test is needed to keep them out.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The bool case must stand before the final branch, where std::to_string would turn true into "1".
std::string KVValue::ToString() const {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "True" : "False";
            else if constexpr (std::is_floating_point_v<T>)
                return shortest(x);
            else
                return std::to_string(x);
        },
        v_);
}

nlohmann::json KVValue::ToJson() const {
    return std::visit(
        [](const auto& x) -> nlohmann::json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return x;
        },
        v_);
}

// Integers take the narrowest fit: 5 becomes an int32_t, 2147483648 an int64_t. They are tested
// before is_number, which is also true for integers and would turn them into doubles.
KVValue KVValue::FromJson(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
        return v;
    }
    if (j.is_number()) return j.get<double>();
    if (j.is_null()) return {};
    return j.dump(); // nested objects and arrays stay as their JSON text
}

void to_json(nlohmann::json& j, const KVValue& v) {
    j = v.ToJson();
}

void to_json(nlohmann::json& j, const KVItems& items) {
    // Starting from an object makes an empty list serialize as {} instead of null.
    j = nlohmann::json::object();
    for (const auto& [k, v] : items)
        j[k] = v.ToJson();
}

// Copies the text, so the result doesn't depend on the entries' memory. For a repeated key the
// last value wins, in the place of the first.
KVItems ItemsOf(std::span<const KVText> entries) {
    KVItems items;
    for (const KVText& e : entries)
        items[std::string(e.key)] = std::string(e.value);
    return items;
}

KVItems::KVItems(std::initializer_list<Entry> entries) {
    for (const auto& e : entries)
        (*this)[e.first] = e.second;
}

// Searches from the front and appends a null value if the key is missing, so even a read through
// it adds an entry. Use Find to look without changing anything.
KVValue& KVItems::operator[](const std::string& key) {
    for (auto& e : entries_)
        if (e.first == key) return e.second;
    entries_.emplace_back(key, KVValue());
    return entries_.back().second;
}

// Unlike operator[], leaves an existing value untouched and returns false.
bool KVItems::TryAdd(const std::string& key, KVValue value) {
    if (ContainsKey(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
}

bool KVItems::ContainsKey(const std::string& key) const {
    return Find(key) != nullptr;
}

// A null pointer means the key is missing; a key holding a null value still gives a valid pointer.
const KVValue* KVItems::Find(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::string XJsonObject::ToJson() const {
    return nlohmann::json(static_cast<const KVItems&>(*this)).dump();
}

// Malformed text throws from the parser, and valid JSON of another kind, such as an array, throws
// here.
XJsonObject XJsonObject::FromJson(const std::string& json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    XJsonObject o;
    for (auto it = j.begin(); it != j.end(); ++it)
        o[it.key()] = KVValue::FromJson(it.value());
    return o;
}

// Other types go through their text: " +42 " gives 42 and 3.0 gives 3 by way of "3", while 3.5,
// true and null throw.
int64_t Extension::ToXLong(const KVValue& v) {
    if (v.is<int64_t>()) return v.get<int64_t>();
    int64_t out = 0;
    if (!TryParseInt64(v.ToString(), out)) throw std::invalid_argument("not a 64-bit integer: " + v.ToString());
    return out;
}

int32_t Extension::ToXInt(const KVValue& v) {
    if (v.is<int32_t>()) return v.get<int32_t>();
    int64_t out = 0;
    // Parsing in 64 bits first lets the range be checked before narrowing, so 2147483648 throws
    // instead of wrapping.
    if (!TryParseInt64(v.ToString(), out) || out < INT32_MIN || out > INT32_MAX)
        throw std::invalid_argument("not a 32-bit integer: " + v.ToString());
    return static_cast<int32_t>(out);
}

float Extension::ToXFloat(const KVValue& v) {
    if (v.is<float>()) return v.get<float>();
    double out = 0;
    if (!TryParseDouble(v.ToString(), out)) throw std::invalid_argument("not a number: " + v.ToString());
    return static_cast<float>(out);
}

double Extension::ToXDouble(const KVValue& v) {
    if (v.is<double>()) return v.get<double>();
    double out = 0;
    if (!TryParseDouble(v.ToString(), out)) throw std::invalid_argument("not a number: " + v.ToString());
    return out;
}

// Accepts real booleans only; the text "true" and the number 1 both throw.
bool Extension::ToXBool(const KVValue& v) {
    if (!v.is<bool>()) throw std::invalid_argument("not a boolean: " + v.ToString());
    return v.get<bool>();
}

// Leaves numbers as they are and turns the rest into text, except null, which becomes the number
// 1. Booleans are written in lower case here, whereas ToString gives "True" and "False".
KVItems KVItemsExtension::ToTrackDictionaryData(const KVItems& items) {
    KVItems out;
    for (const auto& [k, v] : items) {
        if (v.isNull())
            out[k] = int32_t(1);
        else if (v.isNumber())
            out[k] = v;
        else if (v.is<bool>())
            out[k] = v.get<bool>() ? "true" : "false";
        else
            out[k] = v.ToString();
    }
    return out;
}

} // namespace Quorvel
