#pragma once
// The display data of a ranked player, filled by the ranking service.

#include <optional>
#include <string>

struct TopRunInfo {
    std::string playerName = "----";
    std::string facebookName = "----";
    std::string countryCode = "NotSet";
    std::string playerLevel = "1";
    std::optional<std::string> pictureUrl;
};
