#pragma once
// Language texts with a placeholder: "{0}" in the text is replaced by the argument.

#include <string>
#include <string_view>

inline std::string FormatText(std::string_view pattern, std::string_view arg0) {
    std::string out;
    out.reserve(pattern.size() + arg0.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 3, "{0}") == 0) {
            out += arg0;
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
