#pragma once
// The player-level table (bands of levels with their experience coefficient and task rewards) and the
// cool-down before the next mission set.

#include "foundation/TimeCoolDown.h"

#include <map>
#include <string>
#include <vector>

class LevelExpManager {
public:
    static constexpr const char* CoolDownKey = "GetNextTaskCoolingDown";
    static constexpr int CoolDownSeconds = 14400;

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
        // How many of levelAwards count.
        int levelAwardAmount = 0;
        std::vector<LevelAwardStruct> levelAwards;

        LevelExpData& Parse(const std::string& json);
        std::string ToJson() const;
    };

    static LevelExpManager& Instance();

    // Bands by key, walked in key order.
    static inline std::map<int, LevelExpData> levelExpDatas;

    // Replaces the bands with "Characters/levelExp" (band key -> band text). A missing table gives the default
    // bands in memory, logs an error and answers false; one that is not an object, or empty, is left out.
    static bool LoadFile();
    // The bands used when the table is missing.
    static void InitlevelExpFile();
    // Authoring only: writes "levelExp.txt" under dir; false for an empty table.
    static bool SaveFile(const std::string& dir);
    static std::string ToText();

    bool IsCoolingDownOver() const { return _freeCoolDown.IsCoolingDownOver(); }
    std::string GetCoolingDownTime() const { return _freeCoolDown.GetCoolingDownTime3(); }
    void SetNewTime() { _freeCoolDown.SetFreeTime(); }
    void ForceCoolingDownOver() { _freeCoolDown.ForceCoolingDownOver(); }

    LevelExpManager() : _freeCoolDown(CoolDownKey, CoolDownSeconds) {}

private:
    TimeCoolDown _freeCoolDown;
};
