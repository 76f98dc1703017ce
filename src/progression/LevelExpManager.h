#pragma once
// The player-level table: bands of levels with their experience coefficient and level-up awards.

#include <map>
#include <vector>

// Static table, filled by the loader from "Characters/levelExp".
class LevelExpManager {
public:
    enum class LevelAwardType { Coin = 0, Exp = 1, Gem = 2 };

    struct LevelAwardStruct {
        LevelAwardType levelAwardType = LevelAwardType::Coin;
        int awardNum = 0;
    };

    // One band: minLevel <= level < maxLevel.
    struct LevelExpData {
        int minLevel = 0;
        int maxLevel = 0;
        int expCoefficient = 0;
        int levelAwardAmount = 0;
        std::vector<LevelAwardStruct> levelAwards;
    };

    // Bands by key (keys counted from 1), walked in key order.
    static std::map<int, LevelExpData> levelExpDatas;

    // Replaces the bands with "Characters/levelExp" (band key -> band text). A missing table gives the default
    // bands, logs an error and answers false; one that is not an object, or empty, is left out (false).
    static bool LoadFile();
    // The bands used when the table is missing.
    static void InitlevelExpFile();
};
