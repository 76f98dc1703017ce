#pragma once
// Fills the "{0}", "{1}" ... places of a language text.

#include <string>
#include <vector>

inline std::string FormatText(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + args[i].size()))
            text.replace(at, place.size(), args[i]);
    }
    return text;
}
