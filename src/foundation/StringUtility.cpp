/*
 * Trims text and reads "[key] value" pairs one by one: the caller passes each returned index back
 * in until it gets -1.
 */
#include "foundation/StringUtility.h"

std::string_view StringUtility::Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

int StringUtility::NonEscapedIndexOf(std::string_view text, int startIndex, char ch) {
    if (startIndex < 0 || static_cast<size_t>(startIndex) > text.size()) return -1;
    const size_t i = text.find(ch, static_cast<size_t>(startIndex));
    if (i == std::string_view::npos) return -1;
    if (i == 0 || text[i - 1] != '\\') return static_cast<int>(i);
    return -1;
}

int StringUtility::GetNextKeyValuePair(std::string_view text, int startIndex, std::string& key, std::string& value) {
    key.clear();
    value.clear();
    const int a = NonEscapedIndexOf(text, startIndex, '[');
    if (a < 0) return -1;
    const int b = NonEscapedIndexOf(text, a + 1, ']');
    if (b < 0) return -1;
    int next = NonEscapedIndexOf(text, b + 1, '[');
    // The last value runs to the end of the text. For "[a] 1 [b] 2" from 0 the pair is "a", "1"
    // and the result 6; from 6 it is "b", "2" and 11, and from 11 the result is -1.
    if (next < 0) next = static_cast<int>(text.size());
    key = Trim(text.substr(a + 1, b - a - 1));
    value = Trim(text.substr(b + 1, next - b - 1));
    return next;
}
