/*
 * Groups values as static members, so code reads them through the type without creating an object.
 * The strings are inline, which lets a header define them while every source that includes it
 * shares one copy.
 */
#pragma once
// Fixed keys and numbers of the ranking service and of the daily-reward popup.

#include <string>

struct Constants {
    static inline const std::string StartWeekString = "2013_201917_week";
    static inline const std::string weekRankSuffix = "_week";
    static inline const std::string vipRankSuffix = "_vip";
    static inline const std::string globalRankKey = "2213_facebook";
    // The same text begins globalRankKey and is repeated in DateManager::APP_ID, the prefix of
    // week keys. The three are separate literals, so changing one leaves the others as they were.
    static inline const std::string pid = "2213";
    static constexpr int topIndex_global = 100;
    static constexpr int topIndex_vip = 50;
    static inline const std::string playerLevelKey = "playerLevel";
    static inline const std::string playerNameKey = "playerName";
    static inline const std::string facebookIDKey = "facebookID";
    static inline const std::string countryCodeKey = "countryCode";
    static inline const std::string medals = "medals";
    static inline const std::string pictureUrlKey = "pictureUrl";
    static constexpr int pullInterval = 60;
    static constexpr int pullingDuration = 30;
    static inline const std::string c_DailyRewardsPopupName = "DailyRewardsPopup";
    static inline const std::string c_NewPlayBackMainTimes = "NewPlayBackMainTimes";
    static inline const std::string c_ShowDailyRewardsCount = "ShowDailyRewardsCount";
    static inline const std::string c_NewPlayerShowDailyReward = "NewPlayerShowDailyReward";
};
