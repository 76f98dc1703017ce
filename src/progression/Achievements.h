#pragma once
// The twenty achievements beside the missions: their goals, rewards and the claim of a reward.

#include "progression/RewardType.h"
#include "progression/TasksData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The picture and reward of one achievement.
struct AchievementInfo {
    std::string icon;
    // keys pays keys; every other kind pays coins.
    RewardType rewardType = RewardType::coins;
    int rewardAmount = 0;
    bool operator==(const AchievementInfo&) const = default;
};

// Static achievement table ("Text/Task/Achievements").
class Achievements {
public:
    static constexpr int NUMBER_OF_ACHIEVEMENTS = 20;

    // What the achievement screen shows for one entry.
    enum State { Missing = -1, Claimable = 1, Unfinished = 2, Claimed = 3 };

    // Unset until a table was loaded.
    static inline std::optional<std::vector<MissionTask>> achievementArray;
    static inline std::optional<std::vector<AchievementInfo>> achievementInfos;

    // Fills the 20 slots (empty tasks and infos past the table's end, entries past 20 ignored). A missing
    // table logs "The file is not exist.", an empty one "Error, the file is empty.", and the slots stay unset.
    static void LoadFile();
    // The table's form: per slot the task JSON, "-", the info JSON (rewardType as its number).
    static std::string ToText();
    static void ParseText(const std::string& text);
    // Authoring only: writes "Achievements.txt" under dir.
    static bool SaveFile(const std::string& dir);

    // The first slot whose task has that kind, -1 when none.
    static int getAchievementIndexInArray(TaskType type);
    static const AchievementInfo* GetInfo(int index);

    static State GetState(int index);
    // The indices the screen lists: claimable first, then unfinished, then claimed, each by index.
    static std::vector<int> ListOrder();
    // Pays a complete, unclaimed achievement's reward and records the claim in the same step (the profile is
    // marked changed); the free-reward popup then only shows what was paid and calls back when closed.
    // False (nothing paid) for an unfinished, claimed or missing entry.
    static bool ClaimReward(int index, std::function<void()> callback = {});
};
