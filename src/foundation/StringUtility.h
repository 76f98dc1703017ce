#pragma once
// The scanner of the bracketed language format: "[KEY] text [KEY] text ...".

#include <string>
#include <string_view>

class StringUtility {
public:
    // Finds the next "[key] value" block at or after startIndex; key and value are trimmed. Returns the index
    // where the following block starts (the text length after the last one), or -1 with key and value empty
    // when no block is found.
    static int GetNextKeyValuePair(std::string_view text, int startIndex, std::string& key, std::string& value);
    // Index of the first ch at or after startIndex when no backslash stands before it, else -1 (an escaped
    // occurrence ends the search).
    static int NonEscapedIndexOf(std::string_view text, int startIndex, char ch);
    static std::string_view Trim(std::string_view s);
};
