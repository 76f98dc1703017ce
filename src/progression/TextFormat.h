#pragma once
// Fills the "{0}", "{1}" ... places of a language text.

#include <string>
#include <string_view>
#include <vector>

inline std::string FormatText(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + args[i].size()))
            text.replace(at, place.size(), args[i]);
    }
    return text;
}

// The same for one argument, appended to out (a kept text, so a mission's notice reaches no heap).
inline void AppendFormattedText(std::string& out, std::string_view text, std::string_view arg0) {
    constexpr std::string_view place = "{0}";
    for (size_t at = 0;;) {
        const size_t found = text.find(place, at);
        out.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos) return;
        out.append(arg0);
        at = found + place.size();
    }
}
