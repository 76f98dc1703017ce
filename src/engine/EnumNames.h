#pragma once
// Name tables for enumerations that are stored or read by name.
//
// After the enumeration, in the namespace that holds it (for a member enumeration: the class's namespace):
//     ENGINE_ENUM_NAMES(Character::CriticalHitType, {Character::CriticalHitType::None, "None"}, ...)
// The macro defines a function found by argument-dependent lookup, so it works in any namespace.

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

// The table of E, in declaration order. Filled by ENGINE_ENUM_NAMES (or specialise it directly with a
// static constexpr array `entries` of EnumEntry<E>).
template <class E> struct EnumNames { static constexpr auto entries = engineEnumNames(static_cast<E*>(nullptr)); };

namespace detail {
constexpr char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool namesEqual(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ignoreCase ? asciiLower(a[i]) != asciiLower(b[i]) : a[i] != b[i]) return false;
    return true;
}
constexpr std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
} // namespace detail

// The name of v, or "" when v has none.
template <class E> constexpr std::string_view EnumToString(E v) {
    for (const auto& e : EnumNames<E>::entries)
        if (e.value == v) return e.name;
    return {};
}

// Parses a name (surrounding white space ignored); out is left unchanged on failure.
template <class E> constexpr bool TryParseEnum(std::string_view text, E& out, bool ignoreCase = false) {
    text = detail::trim(text);
    // An exact match wins over a case-insensitive one ("Ab" and "AB" may both exist).
    for (const auto& e : EnumNames<E>::entries)
        if (detail::namesEqual(e.name, text, false)) {
            out = e.value;
            return true;
        }
    if (ignoreCase)
        for (const auto& e : EnumNames<E>::entries)
            if (detail::namesEqual(e.name, text, true)) {
                out = e.value;
                return true;
            }
    return false;
}

template <class E> constexpr size_t EnumCount() {
    return std::size(EnumNames<E>::entries);
}

template <class E> constexpr std::array<E, EnumCount<E>()> EnumValues() {
    std::array<E, EnumCount<E>()> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = EnumNames<E>::entries[i].value;
    return values;
}

template <class E> constexpr bool IsEnumDefined(E v) {
    for (const auto& e : EnumNames<E>::entries)
        if (e.value == v) return true;
    return false;
}

} // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                                                                      \
    [[maybe_unused]] constexpr auto engineEnumNames(E*) {                                                              \
        return std::to_array<::engine::EnumEntry<E>>({__VA_ARGS__});                                                   \
    }
